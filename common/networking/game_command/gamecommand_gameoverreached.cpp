/*
 * Sends a bare notification: the stream holds only the header, the base command data and the
 * closing part, and copying and describing add no fields either. The command's type and its base
 * data are the whole message.
 */
#include "common/networking/game_command/gamecommand_gameoverreached.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"

bool GameCommand_GameOverReached::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream) && endReading(stream);
}

BinaryStream& GameCommand_GameOverReached::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_GameOverReached\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Ending GameCommand_GameOverReached\n");
    return endWriting(stream);
}

NetworkCommand* GameCommand_GameOverReached::clone() const
{
    return cloneOnGame<GameCommand_GameOverReached>();
}

void GameCommand_GameOverReached::copyFrom(NetworkCommand& target) const
{
    // The cast serves only the assertion that the target is of this same type, because there is no
    // field to copy after the base class.
    auto* clone = dynamic_cast<GameCommand_GameOverReached*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
}

void GameCommand_GameOverReached::describe(std::string& text) const
{
    text += "Game Over Reached Game Command\n";
    GameCommand::describe(text);
}
