/*
 * Sends a fleet from its present location onto the jump lane towards a destination. doCommand
 * takes the fleet from the environment's second target and the destination from its target, and
 * checks everything before it changes anything. It then constructs the creation command, which
 * yields the group card's id at once, so that the fleet and the card can be filled in directly.
 * The boarding of the members, the events and the first step are left to follow-up commands.
 */
#include "rules/command/vxcommandobject_createtravelgroup.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/command/commandobject_move.h"
#include "rules/command/travelsupport.h"
#include "rules/command/vxcommandobject_createcard.h"
#include "rules/command/vxcommandobject_movetravelgroup.h"
#include "rules/game/gamevalues.h"

VXCommandObject_CreateTravelGroup::VXCommandObject_CreateTravelGroup()
{
    mCommandTypeName = "VXCommandObject_CreateTravelGroup";
}

VXCommandObject_CreateTravelGroup::VXCommandObject_CreateTravelGroup(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_CreateTravelGroup";
}

BinaryStream& VXCommandObject_CreateTravelGroup::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_CreateTravelGroup::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}

namespace {

constexpr int32_t kTravelGroupArchetypeID = 100000022;
// Raised once for each member found, after its boarding move has been added.
constexpr int32_t kEntersGroupEvent = 20101;
constexpr int32_t kGroupSetsOffEvent = 20130;

} // namespace

bool VXCommandObject_CreateTravelGroup::doCommand(CommandResult& result)
{
    // The casts give null for an absent target as well as for one of another type, so both cases
    // end here. None of the early returns has touched the fleet or the result yet.
    auto* fleet = dynamic_cast<VXFleet*>(mEnvironment.getTarget2());
    if (!fleet || !fleet->hasShip())
        return false;
    const int32_t jumpFactor = fleet->getJumpFactor();
    if (jumpFactor <= 0)
        return false;
    VXCard* location = fleet->getLocationCard();
    auto* destination = dynamic_cast<VXCard*>(mEnvironment.getTarget());
    if (!location || !destination)
        return false;
    VXCard* lane = laneCardBetween(getGame(), location->getElementID(), destination->getElementID(), false);
    if (!lane)
        return false;

    // A copy, because the creation needs the old location as origin and the lane as target, while
    // the members' copies below still start from the command's own environment.
    EvaluationEnvironment creation;
    creation.copyFrom(&mEnvironment);
    creation.setOriginCard(location);
    creation.setTarget(lane);
    result.addFollowUpCommand(new VXCommandObject_CreateCard(kTravelGroupArchetypeID, &creation));
    // Must follow the construction above, which writes the new id into this copy.
    const int32_t groupID = creation.getInt(VXCommandObject_CreateCard::kNewCardKey);
    // The fleet now points at the group. The location card was fetched before this, so it still
    // supplies the origin property below.
    fleet->setLocationID(groupID);

    if (VXCard* group = gameCardOf(getGame(), groupID)) {
        group->setProperty(VXCard::kOriginKey, integerValueOf(location->getElementID()));
        group->setProperty(VXCard::kDestinationKey, integerValueOf(destination->getElementID()));
        group->setProperty(VXCard::kDistanceKey, integerValueOf(0));
        group->setProperty(VXCard::kJumpFactorKey, integerValueOf(jumpFactor));
        group->setProperty(VXCard::kFleetKey, integerValueOf(fleet->getElementID()));
        std::vector<int32_t> memberIDs;
        fleet->getEntityIDs(memberIDs);
        // Each member gets its own environment with itself as origin and the group as target. For
        // two members the calls run create, move, event, move, event, set-off event, first step.
        for (int32_t memberID : memberIDs) {
            VXCard* member = gameCardOf(getGame(), memberID);
            if (!member)
                continue;
            EvaluationEnvironment boarding;
            boarding.copyFrom(&mEnvironment);
            boarding.setOriginCard(member);
            boarding.setTarget(group);
            result.addFollowUpCommand(new CommandObject_Move(&boarding, CommandObject_Move::kExpiringMove));
            // These keys are overwritten on each pass, so they must be set before the member's
            // event is added.
            mEnvironment.setInt(20003, memberID);
            mEnvironment.setInt(20004, groupID);
            addEventFollowUp(mEnvironment, kEntersGroupEvent, result);
        }
        // Changed after the loop, so that the boarding copies do not start from these values. The
        // copy for the first step is taken later and does carry the group as origin and the
        // destination as target.
        mEnvironment.setOriginCard(group);
        mEnvironment.setInt(51, groupID);
        mEnvironment.setTarget(destination);
        mEnvironment.setInt(52, destination->getElementID());
        addEventFollowUp(mEnvironment, kGroupSetsOffEvent, result);
    }

    EvaluationEnvironment firstStep;
    firstStep.copyFrom(&mEnvironment);
    auto* move = new VXCommandObject_MoveTravelGroup(&firstStep);
    move->setTravelGroupID(groupID);
    result.addFollowUpCommand(move);
    return true;
}
