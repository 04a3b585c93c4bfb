#pragma once

#include "client/kernel/vxplaymatagent.h"

#include <QPoint>

// A fleet on the galaxy map: the units it holds, where it stands (a star
// system, or a waypoint of a jump lane) and its moves between them. This
// holds the fleet's place and unit list and moves it along a timed path to
// its target; its icon, unit marks and the legs of a move through a system's
// exit points are drawn by the fleet display.
class VXPlaymatFleet : public VXPlaymatAgent
{
    Q_OBJECT

public:
    VXPlaymatFleet(QObject* parent, const char* name);

    // While the fleet stands at a star system its system places it.
    bool isAnimating() const override { return mStarSystemID != -1; }
    void afterAdvance() override;

    int getStarSystemID() const { return mStarSystemID; }
    // Standing at a system takes the fleet off the lane it stood on.
    void setStarSystemID(int systemID);
    QPoint getEdgeLocation() const { return mEdgeLocation; }
    void setEdgeLocation(int laneID, int waypoint);
    void addEntity(int entityID);
    void removeEntity(int entityID);
    void appendEntityIDs(IntegerList& ids) const;
    // The fleets standing with this one whose display player is the owner.
    void collectFleetsAtLocation(IntegerList& ids, int ownerID) const;
    int getMoveOriginID() const { return mMoveOriginID; }
    void setMoveOriginID(int systemID) { mMoveOriginID = systemID; }
    int getMoveDestinationID() const { return mMoveDestinationID; }
    // Starts a move into the system, or onto the waypoint the fleet now
    // stands at, taking the seconds.
    void moveToStarSystem(int systemID, double seconds);
    void moveToWaypoint(double seconds);
    // Shows a fleet that is not at a system at its place.
    void updatePosition();

signals:
    void fleetMotionEnded(int fleetID);

private:
    // Moves the sprite to the point over the seconds; without a sprite the
    // move ends at once.
    void travelTo(const QPoint& target, double seconds);
    void handleMotionEnded();

    int mStarSystemID = -1;
    QPoint mEdgeLocation{0, 0};
    IntegerList mEntityIDs;
    int mMoveOriginID = -1;
    int mMoveDestinationID = -1;
};
