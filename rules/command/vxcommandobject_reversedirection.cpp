/*
 * Turns a travel group round on its lane. doCommand takes the group from the environment's target,
 * reads its trip into locals and refuses if the lane is missing or one-way. Otherwise it swaps
 * origin and destination, converts the distance so that it counts from the new origin, and queues
 * a course action for the fleet. The properties written here are the ones MoveTravelGroup reads
 * for its next step.
 */
#include "rules/command/vxcommandobject_reversedirection.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/command/travelsupport.h"
#include "rules/game/gamevalues.h"

VXCommandObject_ReverseDirection::VXCommandObject_ReverseDirection()
{
    mCommandTypeName = "VXCommandObject_ReverseDirection";
}

VXCommandObject_ReverseDirection::VXCommandObject_ReverseDirection(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_ReverseDirection";
}

BinaryStream& VXCommandObject_ReverseDirection::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_ReverseDirection::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}

namespace {

constexpr int32_t kCourseAction = 20013;

} // namespace

bool VXCommandObject_ReverseDirection::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_ReverseDirection::doCommand ");
    auto* group = dynamic_cast<VXCard*>(mEnvironment.getTargetCard());
    if (!group) {
        mEnvironment.trace("Couldn't get target");
        return false;
    }
    // Checked before the trip properties are read, as they are meaningful here only for a travel
    // group.
    if (!group->isCardType(VXCard::kTravelGroupType)) {
        mEnvironment.trace("Target is not a travelgroup.");
        return false;
    }
    // All values are read before anything is written, because the swap below overwrites the
    // properties they come from.
    const int32_t originID = attributeOf(*group, VXCard::kOriginKey);
    const int32_t destinationID = attributeOf(*group, VXCard::kDestinationKey);
    const int32_t fleetID = group->getIntegerProperty(VXCard::kFleetKey);
    const int32_t jumpFactor = attributeOf(*group, VXCard::kJumpFactorKey);
    const int32_t travelled = attributeOf(*group, VXCard::kDistanceKey);
    VXCard* lane = laneCardBetween(getGame(), originID, destinationID, false);
    // The zeros serve only the trace, which runs before the refusals so that refused attempts are
    // logged with their numbers too; without a lane the command ends below.
    const int32_t total = lane ? attributeOf(*lane, VXCard::kDistanceKey) : 0;
    const int32_t oneWay = lane ? attributeOf(*lane, VXCard::kOneWayKey) : 0;
    mEnvironment.trace("groupID: %d, originID: %d, destID: %d, fleetID: %d, edgeID: %d, jumpFactor: %d, "
                       "distTraveled: %d, distance: %d, oneway: %d",
                       group->getElementID(), originID, destinationID, fleetID, lane ? lane->getElementID() : 0,
                       jumpFactor, travelled, total, oneWay);
    // A group whose lane is gone has no way back: its distance would turn
    // negative and its course on the board would name no lane.
    if (!lane) {
        mEnvironment.trace("Couldn't get edge.");
        return false;
    }
    if (oneWay == 1) {
        mEnvironment.trace("Can't reverse direction on one way!");
        return false;
    }
    group->setProperty(VXCard::kOriginKey, integerValueOf(destinationID));
    group->setProperty(VXCard::kDestinationKey, integerValueOf(originID));
    // What was still ahead is now behind the group: on a lane of 10 with 3 travelled, the distance
    // becomes 7, leaving 3 to go to the old origin.
    group->setProperty(VXCard::kDistanceKey, integerValueOf(total - travelled));
    auto* game = static_cast<VXGame*>(getGame());
    // With travelled no greater than the jump factor, the next step reaches the old origin, so the
    // course needs no lane position. This agrees with the arrival test in MoveTravelGroup: on a
    // lane of 10 with 3 travelled and a factor of 3, the new distance of 7 plus 3 meets the total.
    // With 5 travelled and a factor of 2 the lane is sent as well.
    if (jumpFactor < travelled) {
        // originID still holds the old origin, although the group's property now names the other
        // end, so this tells how the group was travelling before the turn. Going with the lane, 5
        // travelled and a jump factor of 2 give position 3.
        const bool forward = attributeOf(*lane, VXCard::kOriginKey) == originID;
        game->queueIntegerAction(kCourseAction, {fleetID, originID, lane->getElementID(),
                                                 forward ? travelled - jumpFactor : travelled + jumpFactor});
    } else {
        game->queueIntegerAction(kCourseAction, {fleetID, originID});
    }
    return true;
}
