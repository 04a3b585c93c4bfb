#pragma once

#include "client/widgets/vxelementdisplay.h"

// The side panel of the whole galaxy: the heading and the galaxy's name.
class VXGalaxyDisplay : public VXElementDisplay
{
    Q_OBJECT

public:
    using VXElementDisplay::VXElementDisplay;

    static constexpr int kGalaxyNameKey = 4006;

protected:
    void buildContents() override;
    bool getBackgroundPixmap(QPixmap& pixmap) override;
};
