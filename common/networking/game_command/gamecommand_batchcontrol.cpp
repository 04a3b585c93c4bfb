/*
 * Brings a batch-control status to a game, which stores it. The status is one integer behind the
 * base command's fields and is passed on as it was read, without a range check. Execution refuses
 * the command at the authority before anything else happens; elsewhere the base runs first and the
 * status is set after it.
 */
#include "common/networking/game_command/gamecommand_batchcontrol.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"

bool GameCommand_BatchControl::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && stream.readInt(mStatus) && endReading(stream);
}

BinaryStream& GameCommand_BatchControl::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_BatchControl\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Batch control status: ");
    stream.writeInt(mStatus);
    annotateStream(stream, "Ending GameCommand_BatchControl\n");
    return endWriting(stream);
}

bool GameCommand_BatchControl::execute()
{
    // The refusal is the one path that returns false. It leaves the game's stored status
    // untouched.
    if (refusedAtAuthority())
        return false;
    Game* game = requireGame();
    GameCommand::execute();
    game->setBatchControlStatus(mStatus);
    return true;
}

NetworkCommand* GameCommand_BatchControl::clone() const
{
    return cloneOnGame<GameCommand_BatchControl>();
}

void GameCommand_BatchControl::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_BatchControl*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    // The base copies only the common fields, so without this line the clone would keep kNoStatus,
    // -1.
    clone->mStatus = mStatus;
}

void GameCommand_BatchControl::describe(std::string& text) const
{
    text += "Batch Control Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "Batch Control Status: %d\n", mStatus);
}
