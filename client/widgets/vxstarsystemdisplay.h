#pragma once

#include "client/widgets/vxelementdisplay.h"

// The side panel of a star system; its build editor reports the player's
// change of a production order.
class VXStarSystemDisplay : public VXElementDisplay
{
    Q_OBJECT

public:
    using VXElementDisplay::VXElementDisplay;

signals:
    // (star system, production type, number)
    void buildChanged(int systemID, int type, int number);
};
