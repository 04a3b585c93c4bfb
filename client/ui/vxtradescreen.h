#pragma once

#include "common/ui/hvtradescreen.h"

// The game's trade screen: the platform's screen with the game's binder, its
// card pictures and tables in the collections, larger offers, smaller
// buttons and black panels.
class VXTradeScreen : public HVTradeScreen
{
    Q_OBJECT

public:
    // The trade lobby is the session's chat.
    VXTradeScreen(QWidget* parent, const char* name, int tradeLobbyId);

    // The platform's filter panel, until the game has its own.
    void createFilterPanel() override;
    HVBinderCanvasContainer* createBinderContainer() override;
    void setupMozDataSource(HVCardDataSource* source) override;
    void setupTradeDataSource(HVCardDataSource* source) override;
    // The platform's layout on the game's black drop box and chat panel.
    void buildLayout() override;
    // The four sources, with the game's tables for the two collections.
    void createTradeDataSources() override;
    void adjustTradeContainers() override;
    void styleTradeButton(HVPushButton* button) override;
    void updateBinderGrid() override;
};
