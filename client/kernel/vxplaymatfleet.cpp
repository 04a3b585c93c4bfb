#include "client/kernel/vxplaymatfleet.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatedge.h"
#include "client/kernel/vxplaymatnode.h"
#include "common/all/hverror.h"

#include <algorithm>

VXPlaymatFleet::VXPlaymatFleet(QObject* parent, const char* name) : VXPlaymatAgent(parent, name) {}

void VXPlaymatFleet::setStarSystemID(int systemID)
{
    mStarSystemID = systemID;
    VXPlaymatEdge* lane = mDataSource ? mDataSource->getJumpLane(mEdgeLocation.x()) : nullptr;
    if (systemID != -1 && lane)
        lane->removeFleet(mEdgeLocation.y(), mElementID);
}

void VXPlaymatFleet::setEdgeLocation(int laneID, int waypoint)
{
    hv_assert(QPoint(laneID, waypoint) == QPoint(0, 0) || -1 == mStarSystemID);
    mEdgeLocation = QPoint(laneID, waypoint);
}

void VXPlaymatFleet::addEntity(int entityID)
{
    if (std::find(mEntityIDs.begin(), mEntityIDs.end(), entityID) == mEntityIDs.end())
        mEntityIDs.push_back(entityID);
}

void VXPlaymatFleet::removeEntity(int entityID)
{
    const auto found = std::find(mEntityIDs.begin(), mEntityIDs.end(), entityID);
    if (found != mEntityIDs.end())
        mEntityIDs.erase(found);
}

void VXPlaymatFleet::appendEntityIDs(IntegerList& ids) const
{
    ids.insert(ids.end(), mEntityIDs.begin(), mEntityIDs.end());
}

void VXPlaymatFleet::collectFleetsAtLocation(IntegerList& ids, int ownerID) const
{
    if (!mDataSource)
        return;
    if (VXPlaymatNode* system = mDataSource->getStarSystem(mStarSystemID)) {
        const auto& fleetSlots = system->getFleetsBySlot();
        const auto slot = fleetSlots.find(VXPlaymatNode::getSlotForPlayer(ownerID, mDataSource->getNeutralPlayerID()));
        if (slot == fleetSlots.end())
            return;
        for (int fleetID : slot->second) {
            VXPlaymatFleet* fleet = mDataSource->getFleet(fleetID);
            if (fleet && fleet->getDisplayPlayerID() == ownerID)
                ids.push_back(fleetID);
        }
    } else if (VXPlaymatEdge* lane = mDataSource->getJumpLane(mEdgeLocation.x())) {
        lane->getFleetsAt(mEdgeLocation.y(), ids);
    }
}

void VXPlaymatFleet::travelTo(const QPoint& target, double seconds)
{
    // A fleet that stood at a system shows itself where it sets out.
    if (!mSprite) {
        VXPlaymatNode* origin = mDataSource ? mDataSource->getStarSystem(mMoveOriginID) : nullptr;
        moveSprite(origin ? origin->getPosition() : target, true);
    }
    if (!addPathPoint(static_cast<float>(seconds), target))
        handleMotionEnded();
}

void VXPlaymatFleet::moveToStarSystem(int systemID, double seconds)
{
    mMoveDestinationID = systemID;
    VXPlaymatNode* system = mDataSource ? mDataSource->getStarSystem(systemID) : nullptr;
    if (!system) {
        handleMotionEnded();
        return;
    }
    mPosition = system->getPosition();
    travelTo(mPosition, seconds);
}

void VXPlaymatFleet::moveToWaypoint(double seconds)
{
    VXPlaymatEdge* lane = mDataSource ? mDataSource->getJumpLane(mEdgeLocation.x()) : nullptr;
    if (!lane)
        return;
    mPosition = lane->getWaypointPosition(mEdgeLocation.y());
    travelTo(mPosition, seconds);
}

void VXPlaymatFleet::afterAdvance()
{
    handleMotionEnded();
}

void VXPlaymatFleet::handleMotionEnded()
{
    if (mMoveDestinationID == -1)
        return;
    mMoveDestinationID = -1;
    emit fleetMotionEnded(mElementID);
}

void VXPlaymatFleet::updatePosition()
{
    if (!mMoving)
        VXPlaymatAgent::layoutSprites();
}
