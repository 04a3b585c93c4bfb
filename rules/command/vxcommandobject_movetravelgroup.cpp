/*
 * Carries a travel group one step along the lane between its origin and destination. doCommand
 * reads the group's progress from its card properties, finds the lane and compares the distance
 * after this step with the lane's length. It then hands over either to arrive, which lands the
 * fleet's members and has the group destroyed, or to advance, which stores the new distance. Game
 * state changes directly or through follow-up commands, while queued actions and pauses go out
 * beside them. The group ID has to be set before the command runs.
 */
#include "rules/command/vxcommandobject_movetravelgroup.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/command/commandobject_move.h"
#include "rules/command/travelsupport.h"
#include "rules/command/vxcommandobject_destroy.h"
#include "rules/game/gamevalues.h"

#include <algorithm>

VXCommandObject_MoveTravelGroup::VXCommandObject_MoveTravelGroup()
{
    mCommandTypeName = "VXCommandObject_MoveTravelGroup";
}

VXCommandObject_MoveTravelGroup::VXCommandObject_MoveTravelGroup(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_MoveTravelGroup";
}

BinaryStream& VXCommandObject_MoveTravelGroup::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mTravelGroupID);
    return endWriting(stream);
}

bool VXCommandObject_MoveTravelGroup::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    // The group ID follows the base data, as convertComponentToData writes it.
    hv_require_read(stream.readInt(mTravelGroupID));
    hv_require_read(endReading(stream));
    return true;
}

namespace {

constexpr int32_t kArrivesEvent = 20145;
constexpr int32_t kUnitArrivesEvent = 20141;
constexpr int32_t kUnitEntersEvent = 20101;
constexpr int32_t kArrivedShipsKey = 24039;
constexpr int32_t kLaneWaypointAction = 20011;
constexpr int32_t kTripTurnsAction = 20012;
constexpr int32_t kDestinationAction = 20013;
// Faster groups than this travel no faster on the board.
constexpr int32_t kMaxShownJumpFactor = 7;
constexpr int32_t kArrivalPause = 1000;

} // namespace

bool VXCommandObject_MoveTravelGroup::doCommand(CommandResult& result)
{
    Game* game = getGame();
    game->log("MoveTravelGroup::doCommand %d", mTravelGroupID);
    // May be null. The group still advances or is removed in that case, but the steps that concern
    // the fleet and its members are skipped.
    auto* fleet = dynamic_cast<VXFleet*>(mEnvironment.getTarget2());
    VXCard* group = gameCardOf(game, mTravelGroupID);
    if (!group)
        return false;
    const int32_t jumpFactor = attributeOf(*group, VXCard::kJumpFactorKey);
    const int32_t travelled = attributeOf(*group, VXCard::kDistanceKey);
    const int32_t originID = attributeOf(*group, VXCard::kOriginKey);
    const int32_t destinationID = attributeOf(*group, VXCard::kDestinationKey);
    VXCard* lane = laneCardBetween(game, originID, destinationID, true);
    const int32_t laneID = lane ? lane->getElementID() : 0;
    game->log("originID: %d destID: %d, edgeID: %d", originID, destinationID, laneID);
    if (!lane)
        return false;
    const int32_t total = attributeOf(*lane, VXCard::kDistanceKey);
    game->log("jumpFactor: %d, distTraveled: %d, originID: %d, destID: %d, edgeID: %d, totalDist %d", jumpFactor,
              travelled, originID, destinationID, laneID, total);
    // Reaching the exact length counts as arrival: with 4 travelled and a jump factor of 3, a lane
    // of 7 is finished, while on a lane of 8 the group advances to 7. Because this test comes
    // before the one for a missing jump, a group already at the end still arrives with a factor of
    // 0.
    if (travelled + jumpFactor >= total) {
        arrive(*group, fleet, destinationID, result);
        return true;
    }
    // A group without a jump makes no progress on its lane, and the turns
    // left of a group on its way are the distance left divided by the jump
    // factor, a division by zero for such a group: its step is refused and
    // the group stays where it is.
    if (jumpFactor <= 0) {
        game->log("The group cannot jump; it stays where it is.");
        return false;
    }
    // From here the jump factor is at least 1 and the distance reached is below the total; advance
    // relies on both.
    advance(*group, fleet, *lane, travelled + jumpFactor, total);
    return true;
}

void VXCommandObject_MoveTravelGroup::arrive(VXCard& group, VXFleet* fleet, int32_t destinationID,
                                             CommandResult& result)
{
    auto* game = static_cast<VXGame*>(getGame());
    game->log("Arrived at destination!");
    VXCard* destination = gameCardOf(game, destinationID);
    if (fleet) {
        fleet->setLocationID(destinationID);
        fleet->setDestination(0);
        // Each follow-up gets its own copy of the command's environment, so changing origin and
        // target here does not affect the later ones.
        EvaluationEnvironment arrival;
        arrival.copyFrom(&mEnvironment);
        arrival.setOriginCard(&group);
        arrival.setTarget(destination);
        arrival.setInt(51, group.getElementID());
        arrival.setInt(52, destinationID);
        addEventFollowUp(arrival, kArrivesEvent, result);

        // The IDs are copied into a local list that serves all three loops below.
        std::vector<int32_t> memberIDs;
        fleet->getEntityIDs(memberIDs);
        // Filled completely before the next loop, since every persona among the members receives
        // the whole list. With no ships aboard they receive an empty one, which replaces any list
        // from an earlier trip.
        ValueData ships;
        ships.ensureIntegerList();
        for (int32_t memberID : memberIDs) {
            VXCard* member = gameCardOf(game, memberID);
            if (member && member->isCardType(VXCard::kShipType))
                ships.getValueAsIntegerList().push_back(memberID);
        }
        for (int32_t memberID : memberIDs) {
            if (VXCard* member = gameCardOf(game, memberID)) {
                EvaluationEnvironment landing;
                copyLandingEnvironment(landing, member, destination, destinationID);
                result.addFollowUpCommand(new CommandObject_Move(&landing, CommandObject_Move::kExpiringMove));
                if (member->isCardType(VXCard::kPersonaType))
                    member->setProperty(kArrivedShipsKey, ships);
            }
        }
        // A second pass, so that the moves of all members are added to the result before the first
        // unit event. For members A and B the order is move A, move B, then A's two events, then
        // B's two events.
        for (int32_t memberID : memberIDs) {
            if (VXCard* member = gameCardOf(game, memberID)) {
                EvaluationEnvironment landing;
                copyLandingEnvironment(landing, member, destination, destinationID);
                landing.setInt(20003, memberID);
                landing.setInt(20004, destinationID);
                addEventFollowUp(landing, kUnitArrivesEvent, result);
                addEventFollowUp(landing, kUnitEntersEvent, result);
            }
        }
        game->queueIntegerAction(kDestinationAction, {fleet->getElementID(), -1});
        game->queueIntegerAction(kTripTurnsAction, {fleet->getElementID(), 0});
    }
    // Outside the fleet branch, so the group card is destroyed even without a fleet. The command
    // is added last, behind the landing moves and events that were created from this group's trip.
    EvaluationEnvironment removal;
    removal.copyFrom(&mEnvironment);
    removal.setOriginCard(&group);
    removal.setTarget(&group);
    result.addFollowUpCommand(new VXCommandObject_Destroy(&removal));
    game->queuePause(kArrivalPause);
}

void VXCommandObject_MoveTravelGroup::copyLandingEnvironment(EvaluationEnvironment& landing, VXCard* member,
                                                             VXCard* destination, int32_t destinationID)
{
    // Starts afresh from the command's environment, so nothing set for one member carries over to
    // the next.
    landing.copyFrom(&mEnvironment);
    landing.setOriginCard(member);
    landing.setTarget(destination);
    landing.setInt(51, member->getElementID());
    landing.setInt(52, destinationID);
}

void VXCommandObject_MoveTravelGroup::advance(VXCard& group, VXFleet* fleet, VXCard& lane, int32_t reached,
                                              int32_t total)
{
    auto* game = static_cast<VXGame*>(getGame());
    const int32_t jumpFactor = attributeOf(group, VXCard::kJumpFactorKey);
    int32_t waypoint = 0;
    // Waypoints are counted from the lane card's own origin, so a group travelling the other way
    // needs the mirrored number. On a lane of 10 with 4 reached, a group going with the lane gets
    // 4 - 1 = 3; one going against it stands 6 from the lane's origin and gets 9 - 4 = 5.
    if (attributeOf(lane, VXCard::kOriginKey) == attributeOf(group, VXCard::kOriginKey)) {
        waypoint = reached - 1;
        game->log("edgeOriginID == originID, sending waypoint distTraveld + jumpFactor %d", waypoint);
    } else {
        waypoint = (total - 1) - reached;
        game->log("edgeOriginID != originID, sending waypoint totalDist - distTraveld + jumpFactor %d", waypoint);
    }
    // The time per waypoint shrinks as the jump factor grows: factor 2 gives 600, so waypoint 3
    // takes 1800. The cap keeps it at 100 or more; without it a factor of 8 would give 0 and 9 a
    // negative duration.
    const int32_t duration = waypoint * (800 - 100 * std::min(jumpFactor, kMaxShownJumpFactor));
    if (fleet) {
        game->queueIntegerAction(kLaneWaypointAction, {fleet->getElementID(), lane.getElementID(), waypoint, duration});
        // Rounded up, because a partly used last jump still costs a turn: 6 left with a jump
        // factor of 4 makes 2 turns.
        game->queueIntegerAction(kTripTurnsAction, {fleet->getElementID(), ceilDivide(total - reached, jumpFactor)});
    }
    // The next run of the command reads this as the distance travelled, so it must be stored with
    // or without a fleet.
    group.setProperty(VXCard::kDistanceKey, integerValueOf(reached));
    // Slightly longer than the movement itself, so the pause outlasts it.
    game->queuePause(duration + 100);
}
