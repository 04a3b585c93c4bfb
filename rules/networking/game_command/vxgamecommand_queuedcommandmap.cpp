/*
 * Distributes the players' queued orders and fleet members and installs them in the game's current
 * turn. The orders are held as raw pointers in lists per player, so the command deletes them
 * itself and clones them wherever they are taken in or given out as a map. In the stream each of
 * the two maps is a list of player ids followed by the values in the same sequence. Execution
 * applies the fleets, then sets the orders, then reports the synch point.
 */
#include "rules/networking/game_command/vxgamecommand_queuedcommandmap.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/all/streamelements.h"
#include "common/all/textutilities.h"
#include "common/game/game.h"
#include "rules/queuedcommands/queuedcommand.h"

#include <memory>
#include <vector>

namespace {

using QueuedCommandListMap = VXGameCommand_QueuedCommandMap::QueuedCommandListMap;

// Clones order by order, because copying the map alone would leave two owners deleting the same
// pointers. A player with an empty list still gets an entry, since the lookup in the copy creates
// it.
QueuedCommandListMap cloneOrders(const QueuedCommandListMap& orders)
{
    QueuedCommandListMap copy;
    for (const auto& [playerID, list] : orders) {
        VXGameTurn::QueuedCommandList& copied = copy[playerID];
        for (const QueuedCommand* order : list)
            copied.push_back(order->clone());
    }
    return copy;
}

// Gives the keys in the map's own iteration order, which the writer relies on when it puts out the
// values without repeating the ids.
template <class Map>
std::vector<int32_t> playerIDsOf(const Map& map)
{
    std::vector<int32_t> playerIDs;
    for (const auto& entry : map)
        playerIDs.push_back(entry.first);
    return playerIDs;
}

} // namespace

VXGameCommand_QueuedCommandMap::~VXGameCommand_QueuedCommandMap()
{
    // The lists hold plain pointers, so destroying the map would not delete the orders.
    deleteQueuedCommands();
}

void VXGameCommand_QueuedCommandMap::deleteQueuedCommands()
{
    VXGameTurn::deleteQueuedCommands(mQueuedCommands);
}

bool VXGameCommand_QueuedCommandMap::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !GameCommand::reconstructComponentFromData(stream))
        return false;
    // The command may already hold data, so the orders are deleted and the fleets cleared before
    // new ones are added.
    deleteQueuedCommands();
    mFleetEntityMap.clear();
    std::vector<int32_t> playerIDs;
    if (!readElement(stream, playerIDs))
        return false;
    for (const int32_t playerID : playerIDs) {
        int32_t count = 0;
        // A negative count is refused; 0 is valid and leaves the player with an empty list.
        if (!stream.readInt(count) || count < 0)
            return false;
        VXGameTurn::QueuedCommandList& list = mQueuedCommands[playerID];
        for (int32_t index = 0; index < count; ++index) {
            std::unique_ptr<QueuedCommand> order;
            const bool read = readKnownComponent(stream, order);
            // An order that exists goes into the list even if its read failed, so it is then owned
            // and deleted like the others.
            if (order)
                list.push_back(order.release());
            if (!read)
                return false;
        }
    }
    // A version 8 message ends after the orders, and the fleet map then stays empty from the clear
    // above.
    if (version > 8) {
        std::vector<int32_t> fleetPlayerIDs;
        hv_require_read(readElement(stream, fleetPlayerIDs));
        for (const int32_t playerID : fleetPlayerIDs)
            hv_require_read(readElement(stream, mFleetEntityMap[playerID]));
    }
    return endReading(stream);
}

BinaryStream& VXGameCommand_QueuedCommandMap::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    GameCommand::convertComponentToData(stream);
    // With players 3 and 7 holding two orders and none, the ids 3 and 7 are written first, then
    // the count 2 with its two orders, then the count 0.
    writeElement(stream, playerIDsOf(mQueuedCommands));
    for (const auto& [playerID, list] : mQueuedCommands) {
        stream.writeInt(static_cast<int32_t>(list.size()));
        for (const QueuedCommand* order : list)
            writeComponent(stream, *order);
    }
    writeElement(stream, playerIDsOf(mFleetEntityMap));
    for (const auto& [playerID, fleets] : mFleetEntityMap)
        writeElement(stream, fleets);
    return endWriting(stream);
}

bool VXGameCommand_QueuedCommandMap::execute()
{
    if (refusedAtAuthority())
        return false;
    auto* game = dynamic_cast<VXGame*>(requireGame());
    hv_assert_quoted(game, "mGame");
    GameCommand::execute();
    auto* turn = dynamic_cast<VXGameTurn*>(game->getCurrentTurn());
    hv_assert(turn);
    // The turn is given clones, so the command's own orders remain its property and are deleted
    // with it.
    QueuedCommandListMap orders = cloneOrders(mQueuedCommands);
    for (auto& [playerID, list] : orders) {
        // The orders are bound to this game before the turn receives them.
        for (QueuedCommand* order : list)
            order->setGame(game);
    }
    game->applyFleetMembership(mFleetEntityMap);
    turn->setQueuedCommandListMap(orders);
    // Reported last, when the fleets and the orders are both in place.
    game->synchPointReached(getPlayerID());
    return true;
}

NetworkCommand* VXGameCommand_QueuedCommandMap::clone() const
{
    return cloneOnGame<VXGameCommand_QueuedCommandMap>();
}

void VXGameCommand_QueuedCommandMap::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<VXGameCommand_QueuedCommandMap*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->setQueuedCommands(mQueuedCommands);
    clone->mFleetEntityMap = mFleetEntityMap;
}

void VXGameCommand_QueuedCommandMap::describe(std::string& text) const
{
    text += "VXGame Command Queued Command Map\n";
    GameCommand::describe(text);
    text += formatText("Map Size: %d\n", static_cast<int32_t>(mQueuedCommands.size()));
    text += formatText("fleetEntityMap Size: %d\n", static_cast<int32_t>(mFleetEntityMap.size()));
}

void VXGameCommand_QueuedCommandMap::setQueuedCommands(const QueuedCommandListMap& commands)
{
    // The old orders are deleted before the copying starts, so the argument must not be the
    // command's own map.
    deleteQueuedCommands();
    mQueuedCommands = cloneOrders(commands);
}
