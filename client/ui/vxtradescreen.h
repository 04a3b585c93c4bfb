#pragma once

#include "common/ui/hvtradescreen.h"

// The game's trade screen: the platform's screen with the game's binder and
// its card pictures in the collections, the offers and the magnified card.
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
};
