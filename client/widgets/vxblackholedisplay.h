#pragma once

#include "client/widgets/vxelementdisplay.h"

// The side panel of the black hole, whose swallowed cards a double-click
// lists: a heading and the rule of discarding into it.
class VXBlackHoleDisplay : public VXElementDisplay
{
    Q_OBJECT

public:
    using VXElementDisplay::VXElementDisplay;

    static constexpr int kRuleTextWidth = 225;

protected:
    void buildContents() override;
    bool getBackgroundPixmap(QPixmap& pixmap) override;
};
