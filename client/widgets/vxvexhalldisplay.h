#pragma once

#include "client/widgets/vxelementdisplay.h"

// The side panel of the council's star system.
class VXVexhallDisplay : public VXElementDisplay
{
    Q_OBJECT

public:
    using VXElementDisplay::VXElementDisplay;
};
