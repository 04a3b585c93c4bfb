#pragma once

#include "client/widgets/vxelementdisplay.h"

// The side panel of the black hole, whose swallowed cards a double-click lists.
class VXBlackHoleDisplay : public VXElementDisplay
{
    Q_OBJECT

public:
    using VXElementDisplay::VXElementDisplay;
};
