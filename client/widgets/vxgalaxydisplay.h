#pragma once

#include "client/widgets/vxelementdisplay.h"

// The side panel of the whole galaxy.
class VXGalaxyDisplay : public VXElementDisplay
{
    Q_OBJECT

public:
    using VXElementDisplay::VXElementDisplay;
};
