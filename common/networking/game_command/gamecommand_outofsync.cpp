/*
 * Flags a game as out of sync with the authority, and leaves a trace in the log when such a
 * command is built for a game. The flag itself is set when the command is executed, after the
 * common part. Nothing is streamed or copied beyond that common part.
 */
#include "common/networking/game_command/gamecommand_outofsync.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"

GameCommand_OutOfSync::GameCommand_OutOfSync(Game* game) : GameCommand(game)
{
    // The game is dereferenced here, so this constructor needs a real one; the default constructor
    // logs nothing.
    game->log("Pushing OUT OF SYNC.");
}

bool GameCommand_OutOfSync::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The chain stops at the first part that fails to read, and the end mark is checked last.
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream) && endReading(stream);
}

BinaryStream& GameCommand_OutOfSync::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_OutOfSync\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Ending GameCommand_OutOfSync\n");
    return endWriting(stream);
}

bool GameCommand_OutOfSync::execute()
{
    GameCommand::execute();
    getGame()->setOutOfSync(true);
    return true;
}

NetworkCommand* GameCommand_OutOfSync::clone() const
{
    return cloneOnGame<GameCommand_OutOfSync>();
}

void GameCommand_OutOfSync::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_OutOfSync*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
}

void GameCommand_OutOfSync::describe(std::string& text) const
{
    text += "Out Of Sync Game Command\n";
    GameCommand::describe(text);
}
