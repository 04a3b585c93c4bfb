#pragma once

#include "common/ui/hvlimiteddeckbuilderscreen.h"

// The deck builder of a tournament's card pool with the game's controller
// and filter panel.
class VXLimitedDeckBuilderScreen : public HVLimitedDeckBuilderScreen
{
    Q_OBJECT

public:
    VXLimitedDeckBuilderScreen(QWidget* parent, const char* name);

    int defaultCardSize() const override { return 3; }
    void createController() override;
    void createFilterPanel() override;
};
