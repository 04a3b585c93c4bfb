#pragma once

#include "client/widgets/vxelementdisplay.h"

// The side panel of a player.
class VXPlayerDisplay : public VXElementDisplay
{
    Q_OBJECT

public:
    using VXElementDisplay::VXElementDisplay;
};
