#include "common/networking/game_command/gamecommand_fatalerror.h"

#include "common/all/binarystream.h"
#include "common/game/game.h"

bool GameCommand_FatalError::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !GameCommand::reconstructComponentFromData(stream)
        || !mException.reconstructComponentFromData(stream))
        return false;
    mSerializedGame = SerializedGameBlob();
    if (version > 2 && !mSerializedGame.read(stream))
        return false;
    return endReading(stream);
}

BinaryStream& GameCommand_FatalError::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    GameCommand::convertComponentToData(stream);
    mException.convertComponentToData(stream);
    mSerializedGame.write(stream);
    return endWriting(stream);
}

bool GameCommand_FatalError::execute()
{
    GameCommand::execute();
    // The record stays the command's: the handlers do not take it.
    if (getGame()->isServerMode())
        getGame()->handleServerError(&mException);
    else
        getGame()->handleClientError(&mException);
    return true;
}

NetworkCommand* GameCommand_FatalError::clone() const
{
    return cloneOnGame<GameCommand_FatalError>();
}

void GameCommand_FatalError::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_FatalError*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mException.copyFrom(mException);
    clone->mSerializedGame = mSerializedGame;
}

void GameCommand_FatalError::describe(std::string& text) const
{
    text += "Fatal Error Game Command\n";
    GameCommand::describe(text);
    text += "Error Message: " + mException.getErrorMsg() + "\n";
}
