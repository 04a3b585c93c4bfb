#pragma once

#include "common/ui/hvcollectionmanagerscreen.h"

// The game's collection: the account's collection alone, in the game's
// binder and table, laid out with margins, the summary under the title.
class VXCollectionManagerScreen : public HVCollectionManagerScreen
{
    Q_OBJECT

public:
    VXCollectionManagerScreen(QWidget* parent, const char* name);

    void layoutScreen() override;
    void setupCollectionPanel() override;
    HVBinderCanvasContainer* createBinderContainer() override;
    // The platform's filter panel, until the game has its own.
    void createFilterPanel() override;
    void createDataSources() override;
    void createCollectionTabs() override;
    void setupMozDataSource(HVCMCardDataSource* source) override;
    void updateBinderGrid() override;

public slots:
    void handleSummaryTextChanged(const QString& text) override;
};
