/*
 * Turns a jump lane round by flipping the direction on its card and swapping the ends of its key
 * in the game's edge map. doCommand finds the lane by its two nodes and makes sure its card exists
 * before it changes either record, so a failed run leaves both alone. Then it rebuilds the
 * adjacency and queues the new direction for display.
 */
#include "rules/command/vxcommandobject_switchjumplane.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/command/travelsupport.h"
#include "rules/game/gamevalues.h"

VXCommandObject_SwitchJumpLane::VXCommandObject_SwitchJumpLane()
{
    mCommandTypeName = "VXCommandObject_SwitchJumpLane";
}

VXCommandObject_SwitchJumpLane::VXCommandObject_SwitchJumpLane(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_SwitchJumpLane";
}

BinaryStream& VXCommandObject_SwitchJumpLane::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mNodeA);
    stream.writeInt(mNodeB);
    return endWriting(stream);
}

bool VXCommandObject_SwitchJumpLane::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mNodeA));
    hv_require_read(stream.readInt(mNodeB));
    hv_require_read(endReading(stream));
    return true;
}

namespace {

constexpr int32_t kLaneDirectionAction = 20018;

} // namespace

bool VXCommandObject_SwitchJumpLane::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_SwitchJumpLane::doCommand (%d, %d)", mNodeA, mNodeB);
    auto* game = dynamic_cast<VXGame*>(getGame());
    if (!game)
        return false;
    VXGame::EdgeMap& lanes = game->getEdgeMap();
    // The map is keyed by an ordered pair, while the nodes may be given in either order. For nodes
    // 7 and 9 it tries {7, 9} and then {9, 7}.
    auto found = lanes.find({mNodeA, mNodeB});
    if (found == lanes.end())
        found = lanes.find({mNodeB, mNodeA});
    if (found == lanes.end()) {
        mEnvironment.trace("Couldn't get edge!");
        return false;
    }
    const int32_t laneID = found->second;
    VXCard* lane = gameCardOf(game, laneID);
    if (!lane) {
        mEnvironment.trace("edge is null %d", laneID);
        return false;
    }
    // A direction of 1 becomes 2; anything else, 0 included, becomes 1.
    const int32_t direction = lane->getIntegerProperty(VXCard::kDirectionKey) == 1 ? 2 : 1;
    lane->setProperty(VXCard::kDirectionKey, integerValueOf(direction));
    // Copies the key before the erase, which makes found invalid. An entry {7, 9} is put back as
    // {9, 7} with the same lane ID.
    const auto [from, to] = found->first;
    lanes.erase(found);
    lanes[{to, from}] = laneID;
    // Must follow the change to the map, so that the rebuild sees the lane turned.
    game->rebuildAdjacency();
    game->queueIntegerAction(kLaneDirectionAction, {laneID, direction});
    return true;
}
