#pragma once

#include "common/ui/hvdraftscreen.h"

// The game's booster draft: larger cards on black, the game's table of
// eight seats and the game's card helpers.
class VXDraftScreen : public HVDraftScreen
{
    Q_OBJECT

public:
    VXDraftScreen(QWidget* parent, const char* name, int draftId);

    void buildScreen() override;
    void setupCanvas() override;
    int defaultCardSize() const override { return 3; }
    void setupMozDataSource(HVDBCardDataSource* dataSource) override;
    void setupPoolDataSource(HVDBCardDataSource* dataSource) override;
    void createDraftOrder(QWidget* parent) override;
    void setupPassingOrderLabel(HVLabel* label) override;
    void setupFrameBox(HVFrameBox* box) override;
};
