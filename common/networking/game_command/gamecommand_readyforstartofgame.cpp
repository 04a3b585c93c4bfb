/*
 * Builds, streams and copies the message by which a client says it is ready for the game to start.
 * The sender is fixed at construction from the game's own player, and the common game command part
 * carries it over the stream. Executing the command has no effect.
 */
#include "common/networking/game_command/gamecommand_readyforstartofgame.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"

GameCommand_ReadyForStartOfGame::GameCommand_ReadyForStartOfGame(Game* game) : GameCommand(game)
{
    // The id is read once, at construction, so the game must be real and must already know its own
    // player; a later change there does not reach this command.
    setPlayerID(game->getMyPlayerID());
}

bool GameCommand_ReadyForStartOfGame::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream) && endReading(stream);
}

BinaryStream& GameCommand_ReadyForStartOfGame::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_ReadyForStartOfGame\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Ending GameCommand_ReadyForStartOfGame\n");
    return endWriting(stream);
}

NetworkCommand* GameCommand_ReadyForStartOfGame::clone() const
{
    return cloneOnGame<GameCommand_ReadyForStartOfGame>();
}

void GameCommand_ReadyForStartOfGame::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_ReadyForStartOfGame*>(&target);
    // The cast gives null for a target of another command type, which the assertion catches.
    hv_assert(clone);
    GameCommand::copyFrom(target);
}

void GameCommand_ReadyForStartOfGame::describe(std::string& text) const
{
    text += "Ready For Start Of Game Game Command\n";
    GameCommand::describe(text);
}
