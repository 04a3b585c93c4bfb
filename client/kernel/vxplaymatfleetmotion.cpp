/*
 * Plays a fleet's journey across the board leg by leg, and loops a dot that previews how far its
 * next jump reaches. A move call picks the first leg, startLeg() resets the clock and
 * computeLegEnds() turns the state into two board points. advance() places the sprite between
 * those points on each tick, and nextLeg() changes the state when the keys run out. mEdgeLocation
 * holds a lane's element ID in x and a waypoint index in y; moveToWaypoint() reads it as the goal,
 * so it must be set before that call.
 */
#include "client/kernel/vxplaymatfleet.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatedge.h"
#include "client/kernel/vxplaymatnode.h"
#include "common/widgets/hvcanvassprite.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "rules/game/vxgame.h"

#include <QPixmap>

namespace {

QPoint alongLeg(const QPoint& start, const QPoint& end, float progress)
{
    return QPoint(static_cast<int>(start.x() + (end.x() - start.x()) * progress),
                  static_cast<int>(start.y() + (end.y() - start.y()) * progress));
}

} // namespace

// Shifts keep fleets of different sides apart on one waypoint: the player's own go 5 left, neutral
// ones 5 up and the rest 5 right. Without a data source a fleet takes the last shift.
QPoint VXPlaymatFleet::laneOffset() const
{
    if (mDataSource && mOwnerID == mDataSource->getMyPlayerID())
        return QPoint(-5, 0);
    if (mDataSource && mOwnerID == mDataSource->getNeutralPlayerID())
        return QPoint(0, -5);
    return QPoint(5, 0);
}

QPoint VXPlaymatFleet::slotOf(VXPlaymatNode* system) const
{
    return system->getSlotPosition(system->getSlotForPlayer(mOwnerID));
}

// Scans the lanes of the first system and accepts the pair in either direction, with a missing end
// node counted as -1. The result is 0 when the first system is not found or no lane joins the two.
int VXPlaymatFleet::laneBetween(int firstID, int secondID) const
{
    VXPlaymatNode* first = starSystem(firstID);
    if (!first)
        return 0;
    for (VXPlaymatEdge* lane : first->getEdges()) {
        const int start = lane->getStartNode() ? lane->getStartNode()->getElementID() : -1;
        const int end = lane->getEndNode() ? lane->getEndNode()->getElementID() : -1;
        if ((start == firstID && end == secondID) || (start == secondID && end == firstID))
            return lane->getElementID();
    }
    return 0;
}

// Goes by the state alone. mMoving is set separately by the ticks in advance(), so the two can
// differ between a move call and the next tick.
bool VXPlaymatFleet::isInMotion() const
{
    return mMotionState != kAtRestInSystem && mMotionState != kAtRestOnLane;
}

// Progress runs from 0 at the start to 1 when the leg's time is up. While turns are being skipped,
// kSkippingLegSeconds replaces the requested length. The old keys are cleared first so that the
// previous leg's timing cannot mix with this one.
void VXPlaymatFleet::startLeg(float seconds)
{
    const bool skipping = mDataSource && mDataSource->isSkippingToNextTurn();
    mMotionKeys.clear();
    mMotionKeys.addKey(0.0f, 0.0f);
    mMotionKeys.addKey(skipping ? kSkippingLegSeconds : seconds, 1.0f);
    mTime = 0.0;
}

// Relies on mPreviousLocation still holding the last resting place while mEdgeLocation already
// holds the goal. A fleet in a system first plays the short leg to the exit; mLegSeconds keeps the
// requested time for the lane leg that nextLeg() starts.
void VXPlaymatFleet::moveToWaypoint(double seconds)
{
    if ((!mSprite || !mMarker) && !createSprite())
        return;
    mSprite->setZValue(kMovingZOrder);
    mLegSeconds = static_cast<float>(seconds);
    mMoveEdgeID = mEdgeLocation.x();
    if (mMotionState == kAtRestInSystem && mMoveOriginID != -1) {
        mMotionState = kLeavingSystem;
        startLeg(mSystemLegSeconds);
    } else if (mMotionState == kAtRestInSystem) {
        // With no origin system there is no path to play, so the fleet counts as resting at the
        // waypoint at once.
        mMotionState = kAtRestOnLane;
        startLeg(mLegSeconds);
        mPreviousLocation = mEdgeLocation;
    } else {
        mMotionState = kAlongLane;
        startLeg(mLegSeconds);
    }
    // The ends follow from the state and the move IDs, so both must be set before this call.
    computeLegEnds();
    updateAnimationRegistration();
    clearSelection();
}

// From rest in a system the route is exit, lane, entry; otherwise it begins on the lane. After the
// exit, nextLeg() heads straight for the other system only if mEdgeLocation.x() resolves to no
// lane.
void VXPlaymatFleet::moveToStarSystem(int systemID, double seconds)
{
    if ((!mSprite || !mMarker) && !createSprite())
        return;
    mSprite->setZValue(kMovingZOrder);
    mLegSeconds = static_cast<float>(seconds);
    // A fleet on a lane keeps to that lane. If mEdgeLocation names none, the lane is found from
    // the origin and destination systems, and is 0 when they are not joined.
    mMoveEdgeID = jumpLane(mEdgeLocation.x()) ? mEdgeLocation.x() : laneBetween(systemID, mMoveOriginID);
    mMoveDestinationID = systemID;
    if (mMotionState == kAtRestInSystem) {
        mMotionState = kLeavingSystem;
        startLeg(mSystemLegSeconds);
    } else {
        mMotionState = kLaneToSystem;
        startLeg(mLegSeconds);
    }
    computeLegEnds();
    updateAnimationRegistration();
    clearSelection();
}

// Leaves mTime alone, so it can also be called in the middle of a leg. If a needed system or lane
// is not found, both ends keep their former values and a message is logged.
void VXPlaymatFleet::computeLegEnds()
{
    VXPlaymatEdge* lane = jumpLane(mMoveEdgeID);
    VXPlaymatNode* origin = starSystem(mMoveOriginID);
    VXPlaymatNode* destination = starSystem(mMoveDestinationID);
    // Uses only the waypoint index of the location; the lane is the one named by mMoveEdgeID,
    // whatever location.x() says. It dereferences lane, so each case has to check lane before
    // calling it.
    auto waypoint = [this, lane](const QPoint& location) {
        return lane->getWaypointPosition(location.y()) + laneOffset();
    };
    auto exitOf = [this, lane](VXPlaymatNode* system) { return system->getLaneExitPoint(lane, this); };
    switch (mMotionState) {
    case kAtRestInSystem:
        if (VXPlaymatNode* here = starSystem(mStarSystemID)) {
            mPosition = slotOf(here);
            mSegmentEnd = mPosition;
        } else {
            qDebug("couldn't get system");
        }
        break;
    case kLeavingSystem:
        if (origin && lane) {
            mPosition = slotOf(origin);
            mSegmentEnd = exitOf(origin);
        } else {
            qDebug("couldn't get origin system or edge");
        }
        break;
    case kAlongLane:
        if (lane) {
            mPosition = waypoint(mPreviousLocation);
            mSegmentEnd = waypoint(mEdgeLocation);
        } else {
            qDebug("couldn't get edge");
        }
        break;
    case kExitToWaypoint:
        if (lane && origin) {
            mPosition = exitOf(origin);
            mSegmentEnd = waypoint(mEdgeLocation);
        } else {
            qDebug("couldn't get edge or system");
        }
        break;
    case kAtRestOnLane:
        if (lane) {
            mPosition = waypoint(mEdgeLocation);
            mSegmentEnd = mPosition;
        } else {
            qDebug("couldn't get edge");
        }
        break;
    case kLaneToSystem:
        if (lane && destination) {
            // This leg stops at the destination's exit point. The way from there to the fleet's
            // slot is the separate kEnteringSystem leg.
            mPosition = waypoint(mPreviousLocation);
            mSegmentEnd = exitOf(destination);
        } else {
            qDebug("couldn't get destination system or edge");
        }
        break;
    case kSystemToSystem:
        if (lane && origin && destination) {
            mPosition = exitOf(origin);
            mSegmentEnd = exitOf(destination);
        } else {
            qDebug("couldn't get edge or origin or destination system");
        }
        break;
    case kEnteringSystem:
        if (lane && destination) {
            mPosition = exitOf(destination);
            mSegmentEnd = slotOf(destination);
        } else {
            qDebug("couldn't get destination system or edge");
        }
        break;
    default: break;
    }
}

void VXPlaymatFleet::advance()
{
    if (isInMotion()) {
        mTime += kAdvanceSeconds;
        float progress = 0.0f;
        bool finished = false;
        if (mMotionKeys.getValue(static_cast<float>(mTime), progress, kIPolPlayOnceMode, finished)) {
            mMoving = true;
            // The sprite is placed before nextLeg() replaces the ends, so the last tick of a leg
            // still draws on that leg.
            moveSprite(alongLeg(mPosition, mSegmentEnd, progress), true);
            if (finished)
                nextLeg();
        } else {
            mMoving = false;
        }
    }
    // Runs for resting fleets too, since the dot is mostly of use while the fleet waits.
    advanceMotionIndicator();
}

// A trip between systems passes through kLeavingSystem, kSystemToSystem, kEnteringSystem and
// kAtRestInSystem; one from a system to a waypoint through kLeavingSystem, kExitToWaypoint and
// kAtRestOnLane. Time left over from a finished leg is dropped, as mTime restarts at zero.
void VXPlaymatFleet::nextLeg()
{
    bool ended = false;
    switch (mMotionState) {
    case kLeavingSystem:
        mMotionState = jumpLane(mEdgeLocation.x()) ? kExitToWaypoint : kSystemToSystem;
        startLeg(mLegSeconds);
        break;
    case kLaneToSystem:
    case kSystemToSystem:
        mMotionState = kEnteringSystem;
        startLeg(mSystemLegSeconds);
        break;
    case kAlongLane:
    case kExitToWaypoint:
        mMotionState = kAtRestOnLane;
        ended = true;
        break;
    case kEnteringSystem:
        mMotionState = kAtRestInSystem;
        ended = true;
        break;
    default: break;
    }
    mTime = 0.0;
    if (!ended) {
        computeLegEnds();
        return;
    }
    mMoving = false;
    handleMotionEnded();
    // The system the fleet arrived at has filed it by now.
    computeLegEnds();
}

void VXPlaymatFleet::handleMotionEnded()
{
    // Arrival in a system ends the journey: the lane and destination are cleared and this system
    // becomes the origin of the next departure. A stop on a lane keeps those IDs.
    if (mMotionState == kAtRestInSystem) {
        mMoveDestinationID = -1;
        mMoveEdgeID = -1;
        mMoveOriginID = mStarSystemID;
        hideMotionIndicator();
        emit fleetMotionEnded(mElementID);
    }
    // The next lane leg starts from here, so the stop just reached has to be remembered before
    // mEdgeLocation gets a new goal.
    mPreviousLocation = mEdgeLocation;
    refreshMotionIndicator();
    if (mSprite)
        mSprite->setZValue(getZOrder());
    updateAnimationRegistration();
}

// Follows a change of the board's layout. A leg under way keeps its mTime, so a fleet halfway
// along stays halfway between the new points. A fleet resting in a system is left where it is.
void VXPlaymatFleet::updatePosition()
{
    if (mStarSystemID != -1 && !mMoving)
        return;
    computeLegEnds();
    if (!mMoving) {
        VXPlaymatAgent::layoutSprites();
        return;
    }
    float progress = 0.0f;
    bool finished = false;
    if (mMotionKeys.getValue(static_cast<float>(mTime), progress, kIPolPlayOnceMode, finished))
        moveSprite(alongLeg(mPosition, mSegmentEnd, progress), true);
}

// The board's first design registered a fleet for animation on its first
// move and never took it off. A fleet at rest without its dot has nothing to
// advance, and with every fleet of a long match registered each tick walks
// all of them: it leaves the register here, for the tick's sake, and comes
// back on its next move or dot. Nothing shows otherwise.
void VXPlaymatFleet::updateAnimationRegistration()
{
    if (isInMotion() || (mShowMotionIndicator && mMotionIndicator))
        startAnimation();
    else
        stopAnimation();
}

// The motion indicator.

QPoint VXPlaymatFleet::getIndicatorStart() const
{
    const QPoint* start = mIndicatorKeys.firstValue();
    return start ? *start : QPoint();
}

QPoint VXPlaymatFleet::getIndicatorTarget() const
{
    const QPoint* target = mIndicatorKeys.lastValue();
    return target ? *target : QPoint();
}

// Leaves mShowMotionIndicator as it is, so refreshMotionIndicator() still knows that a dot is
// wanted.
void VXPlaymatFleet::removeMotionIndicator()
{
    delete mMotionIndicator;
    mMotionIndicator = nullptr;
    mIndicatorKeys.clear();
}

// Rebuilds the dot from nothing. The early returns below leave no dot and do not touch
// mShowMotionIndicator; only a complete build sets it.
void VXPlaymatFleet::showMotionIndicator()
{
    removeMotionIndicator();
    mIndicatorTime = 0.0;
    VXPlaymatNode* here = starSystem(mStarSystemID);
    VXPlaymatEdge* standingLane = here ? nullptr : jumpLane(mEdgeLocation.x());
    QPoint start;
    if (here) {
        start = here->getPosition();
    } else if (standingLane) {
        start = standingLane->getWaypointPosition(mEdgeLocation.y());
    } else {
        start = getPosition();
        qDebug("could not get edge %d, waypoint %d", mEdgeLocation.x(), mEdgeLocation.y());
    }
    if (mDestinationSystemID == -1)
        return;
    VXPlaymatEdge* lane = standingLane;
    VXPlaymatNode* destination = starSystem(mDestinationSystemID);
    if (!lane && destination) {
        for (VXPlaymatEdge* each : destination->getEdges()) {
            // For a fleet in a system, the lane wanted is the destination's lane whose other end
            // is that system.
            if ((each->getStartNode() && each->getStartNode()->getElementID() == mStarSystemID)
                || (each->getEndNode() && each->getEndNode()->getElementID() == mStarSystemID)) {
                lane = each;
                break;
            }
        }
    }
    if (!lane) {
        qDebug("VXPlaymatFleet::showMotionIndicator: could not find edge");
        return;
    }
    const bool towardEnd = !(lane->getStartNode() && lane->getStartNode()->getElementID() == mDestinationSystemID);
    const int count = lane->getLength();
    const int waypoint = mEdgeLocation.y();
    // Counts the jumps to the destination system, waypoints being numbered from 0 at the start
    // node. On a lane of 3 waypoints, a fleet at waypoint 1 has 3 - 1 = 2 steps toward the end and
    // 1 + 1 = 2 toward the start. From a system it takes 3 + 1 = 4.
    const int steps = standingLane ? (towardEnd ? count - waypoint : waypoint + 1) : count + 1;
    Game* game = mDataSource ? mDataSource->getGame() : nullptr;
    PlayElement* element = game ? game->getPlayElement(mElementID) : nullptr;
    if (!element) {
        qDebug("could not find playelement in VXPlaymatFleet::showMotionIndicator");
        return;
    }
    auto* fleet = dynamic_cast<VXFleet*>(element);
    if (!fleet) {
        qDebug("could not find vxfleet in VXPlaymatFleet::showMotionIndicator");
        return;
    }
    VXCard* location = fleet->getLocationCard();
    // A fleet whose location is a travel group card uses that card's jump factor in place of its
    // own.
    const int jump = location && location->isCardType(kTravelGroupCardType)
                         ? location->getAttributeValue(kJumpFactorKey, nullptr)
                         : fleet->getJumpFactor();
    QPoint target = start;
    // Short of the system, the dot stops at a waypoint. With 3 waypoints, 4 steps and a jump of 2,
    // the index is 3 - 4 + 2 = 1 toward the end and 4 - 2 - 1 = 1 toward the start. A jump of 4 or
    // more reaches the destination itself.
    if (jump < steps)
        target = lane->getWaypointPosition(towardEnd ? count - steps + jump : steps - jump - 1);
    else if (destination)
        target = destination->getPosition();
    mShowMotionIndicator = true;
    mIndicatorKeys.addKey(0.0f, start);
    mIndicatorKeys.addKey(kIndicatorSeconds, target);
    QPixmap dot(8, 8);
    dot.fill(Qt::blue);
    mMotionIndicator = new HVCanvasSprite(mContainer, mDataSource, mElementID);
    mMotionIndicator->setZValue(kIndicatorZOrder);
    mMotionIndicator->setPixmap(dot);
    // Stays hidden until advanceMotionIndicator() has given it a position and found the planning
    // phase current.
    mMotionIndicator->hide();
    // A resting fleet may be off the animation register, and without ticks the dot would never
    // move or appear.
    updateAnimationRegistration();
}

void VXPlaymatFleet::hideMotionIndicator()
{
    // Without clearing the flag, the next refreshMotionIndicator() would bring the dot back.
    mShowMotionIndicator = false;
    removeMotionIndicator();
    updateAnimationRegistration();
}

void VXPlaymatFleet::refreshMotionIndicator()
{
    if (mShowMotionIndicator)
        showMotionIndicator();
}

void VXPlaymatFleet::advanceMotionIndicator()
{
    if (!mShowMotionIndicator || !mMotionIndicator)
        return;
    // This clock is separate from mTime, which restarts with every leg. It keeps growing, and loop
    // mode repeats the keys.
    mIndicatorTime += kAdvanceSeconds;
    QPoint at;
    bool finished = false;
    if (!mIndicatorKeys.getValue(static_cast<float>(mIndicatorTime), at, kIPolLoopMode, finished))
        return;
    mMotionIndicator->setPos(at);
    if (mDataSource && mDataSource->getCurrentPhase() == VXGameDataSource::kPlanningPhase)
        mMotionIndicator->show();
}

// Only the visibility changes; the dot's clock keeps running while it is hidden.
void VXPlaymatFleet::handlePhaseTurnChange(ePhaseID phase, int turn)
{
    if (mMotionIndicator)
        mMotionIndicator->setVisible(phase == VXGameDataSource::kPlanningPhase);
}
