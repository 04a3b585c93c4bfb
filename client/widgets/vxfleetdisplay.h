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
    // The rules of the unit canvases of the panel: the viewer's units and
    // fleets may be dragged (a unit dragged is selected), and units and
    // fleets may be dropped on another canvas, never while the board locks
    // interaction.
    bool canDragElement(int elementID);
    bool acceptsDrop(int elementID, const QObject* destination, const QObject* source) const;

signals:
    void moveEntityToFleet(int entityID, int fleetID);
    void waypointSet(int fleetID, int waypointID);
    void elementRequestedContextMenu(int elementID, const QPoint& point);

private:
    int mSelectedEntity = 0;
};
