#pragma once

#include "client/widgets/vxelementdisplay.h"

// The side panel of a fleet and the fleets stacked with it: the units, one
// of them selected; it reports the player's moves of units between fleets,
// waypoints and context-menu requests.
class VXFleetDisplay : public VXElementDisplay
{
    Q_OBJECT

public:
    using VXElementDisplay::VXElementDisplay;

    void setSelectedEntity(int entityID) { mSelectedEntity = entityID; }
    int getSelectedEntity() const { return mSelectedEntity; }

signals:
    void moveEntityToFleet(int entityID, int fleetID);
    void waypointSet(int fleetID, int waypointID);
    void elementRequestedContextMenu(int elementID, const QPoint& point);

private:
    int mSelectedEntity = 0;
};
