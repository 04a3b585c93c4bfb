/*
 * Puts a travel-group card on the lane between two given elements, without a fleet to fill it.
 * doCommand looks up the lane, constructs the creation command and reads the new card's id back
 * from the environment copy. It can publish that id as a game option, then writes the route and
 * travel values onto the card. Its inputs are fields, so they must be set, or read from a stream,
 * before it runs.
 */
#include "rules/command/vxcommandobject_createtravelgroupcard.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/command/travelsupport.h"
#include "rules/command/vxcommandobject_createcard.h"
#include "rules/game/gamevalues.h"

VXCommandObject_CreateTravelGroupCard::VXCommandObject_CreateTravelGroupCard()
{
    mCommandTypeName = "VXCommandObject_CreateTravelGroupCard";
}

VXCommandObject_CreateTravelGroupCard::VXCommandObject_CreateTravelGroupCard(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_CreateTravelGroupCard";
}

void VXCommandObject_CreateTravelGroupCard::setResultName(const std::string& resultName)
{
    mResultName = resultName;
}

BinaryStream& VXCommandObject_CreateTravelGroupCard::convertComponentToData(BinaryStream& stream) const
{
    // The five fields follow the base command's in the same order as the reader expects them.
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mOriginID);
    stream.writeInt(mDestinationID);
    stream.writeInt(mDistance);
    stream.writeInt(mJumpFactor);
    stream.writeString(mResultName);
    return endWriting(stream);
}

bool VXCommandObject_CreateTravelGroupCard::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mOriginID));
    hv_require_read(stream.readInt(mDestinationID));
    hv_require_read(stream.readInt(mDistance));
    hv_require_read(stream.readInt(mJumpFactor));
    hv_require_read(stream.readString(mResultName));
    hv_require_read(endReading(stream));
    return true;
}

namespace {

// The same archetype as the group that VXCommandObject_CreateTravelGroup makes for a fleet.
constexpr int32_t kPlacedGroupArchetypeID = 100000022;

} // namespace

bool VXCommandObject_CreateTravelGroupCard::doCommand(CommandResult& result)
{
    mEnvironment.trace("CreateTravelGroupCard::doCommand (%d, %d, %d, %d, %s)", mOriginID, mDestinationID, mDistance,
                       mJumpFactor, mResultName.c_str());
    VXCard* lane = laneCardBetween(getGame(), mOriginID, mDestinationID, false);
    // The lane is checked first, so a failure leaves neither a card nor a game option behind.
    if (!lane) {
        mEnvironment.trace("Couldn't get edge.");
        return false;
    }
    EvaluationEnvironment creation;
    // The origin and target below are set on the copy, so the command's own environment keeps its
    // values.
    creation.copyFrom(&mEnvironment);
    creation.setOriginCard(getGame()->getPlayElement(mOriginID));
    creation.setTarget(lane);
    result.addFollowUpCommand(new VXCommandObject_CreateCard(kPlacedGroupArchetypeID, &creation));
    const int32_t groupID = creation.getInt(VXCommandObject_CreateCard::kNewCardKey);
    // With a result name, the id is stored as a game option, through which the card can be found
    // later. An empty name skips this.
    if (!mResultName.empty()) {
        getGame()->setGameOption(mResultName, groupID);
        mEnvironment.trace("Setting %s = %d", mResultName.c_str(), groupID);
    }
    if (VXCard* group = gameCardOf(getGame(), groupID)) {
        // The distance is taken as given: 3 is stored as 3, while a group made from a fleet starts
        // at 0. The fleet property is not set here.
        group->setProperty(VXCard::kOriginKey, integerValueOf(mOriginID));
        group->setProperty(VXCard::kDestinationKey, integerValueOf(mDestinationID));
        group->setProperty(VXCard::kDistanceKey, integerValueOf(mDistance));
        group->setProperty(VXCard::kJumpFactorKey, integerValueOf(mJumpFactor));
    }
    return true;
}
