/*
 * Moves an error record and, optionally, a compressed copy of a whole game between seats, and on
 * execution passes the record to the error handler that fits the receiving side. A sender fills
 * the record and may call setSerializedGame before the command is written; the receiver can
 * inflate the blob again through getSerializedGame. Execution itself never looks at the blob.
 */
#include "common/networking/game_command/gamecommand_fatalerror.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/game.h"

bool GameCommand_FatalError::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !GameCommand::reconstructComponentFromData(stream)
        || !mException.reconstructComponentFromData(stream))
        return false;
    // Emptied before the version check, so an object that is read into again does not keep an
    // earlier game: a version 2 stream ends after the record and leaves the blob empty, while
    // version 3 reads it from the stream.
    mSerializedGame = SerializedGameBlob();
    if (version > 2 && !mSerializedGame.read(stream))
        return false;
    return endReading(stream);
}

BinaryStream& GameCommand_FatalError::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_FatalError\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "ExceptionObj: ");
    mException.convertComponentToData(stream);
    mSerializedGame.write(stream);
    annotateStream(stream, "Ending GameCommand_FatalError\n");
    return endWriting(stream);
}

void GameCommand_FatalError::setSerializedGame(Game* game)
{
    hv_assert(game);
    // The switch goes off before archiving and on again right after, so it encloses just the one
    // call that writes the game.
    game->setSendFatalErrors(false);
    const std::unique_ptr<BinaryStream> saved = game->convertComponentToData();
    game->setSendFatalErrors(true);
    // Dropping the old blob first means a null archive leaves no game from an earlier call behind.
    mSerializedGame = SerializedGameBlob();
    if (saved)
        mSerializedGame.fill(*saved);
}

std::unique_ptr<BinaryStream> GameCommand_FatalError::getSerializedGame() const
{
    return mSerializedGame.inflate();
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
    // The record is copied through its own copyFrom and the blob by assignment; a new field has to
    // be added here too, or clones will lack it.
    clone->mException.copyFrom(mException);
    clone->mSerializedGame = mSerializedGame;
}

void GameCommand_FatalError::describe(std::string& text) const
{
    text += "Fatal Error Game Command\n";
    GameCommand::describe(text);
    text += "Error Message: " + mException.getErrorMsg() + "\n";
}
