/*
 * Brings a galaxy map to the state that starts the game. The command holds a map of its own,
 * cloned in setMap or built from the stream, and writes it after the base command's part. On
 * execution it lends that map to the current state and stays its owner.
 */
#include "rules/networking/game_command/vxgamecommand_map.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/game/game.h"
#include "rules/state/vxstartofgamestate.h"

bool VXGameCommand_Map::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && readOwnedPointer(stream, mMap) && endReading(stream);
}

BinaryStream& VXGameCommand_Map::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    GameCommand::convertComponentToData(stream);
    writeOwnedPointer(stream, mMap.get());
    return endWriting(stream);
}

bool VXGameCommand_Map::execute()
{
    // A refused command returns false before the base execute runs and before the state sees the
    // map.
    if (refusedAtAuthority())
        return false;
    Game* game = requireGame();
    GameCommand::execute();
    // A message without a map is the sender's error, which the game handles.
    if (auto* start = dynamic_cast<VXStartOfGameState*>(currentState(game)))
        game->runGuarded([&] { start->receiveMap(mMap.get()); });
    return true;
}

NetworkCommand* VXGameCommand_Map::clone() const
{
    return cloneOnGame<VXGameCommand_Map>();
}

void VXGameCommand_Map::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<VXGameCommand_Map*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    // The clone gets a separate map, or loses the one it held when this command has none.
    clone->mMap = mMap ? mMap->clone() : nullptr;
}

void VXGameCommand_Map::describe(std::string& text) const
{
    text += "VX Game Command Map\n";
    GameCommand::describe(text);
    if (mMap)
        text += "Map ID: " + std::to_string(mMap->getID()) + "\n";
}

void VXGameCommand_Map::setMap(const Map* map)
{
    // The map is dereferenced next, so null is not accepted here, although a command read from a
    // stream may have no map.
    hv_assert(map);
    mMap = map->clone();
}
