#pragma once

#include "common/widgets/hvtooltip.h"

class HVLabel;

// The tool tip of a label with links; it shows nothing of its own.
class HVLabelToolTip : public HVToolTip
{
public:
    explicit HVLabelToolTip(HVLabel* label);

    void maybeTip(const QPoint& point) override {}

    HVLabel* label() const { return mLabel; }

private:
    HVLabel* mLabel;
};
