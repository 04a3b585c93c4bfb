/*
 * Takes one planning order to the game, together with the turn number and the state it was given
 * in. The constructor with a game records that stamp, and the stream and the copies carry it
 * along. On execution the stamp is compared with the game's present input, and a matching order is
 * cloned, bound to the game and passed on under the sender's player id.
 */
#include "rules/networking/game_command/vxgamecommand_queuedcommand.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/all/textutilities.h"
#include "common/game/game.h"
#include "rules/game/vxgame.h"
#include "rules/queuedcommands/queuedcommand.h"

// Defined here, like the destructor, because the header only declares QueuedCommand and the
// unique_ptr needs the full type to delete it.
VXGameCommand_QueuedCommand::VXGameCommand_QueuedCommand() = default;

VXGameCommand_QueuedCommand::VXGameCommand_QueuedCommand(Game* game) : GameCommand(game)
{
    // The game is dereferenced at once, so it must not be null.
    mTurnNumber = game->getTurnNumber();
    mState = currentStateClassID(game);
}

VXGameCommand_QueuedCommand::~VXGameCommand_QueuedCommand() = default;

bool VXGameCommand_QueuedCommand::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !GameCommand::reconstructComponentFromData(stream))
        return false;
    // The old order goes first, so a message without one, or a failed read, does not leave it
    // behind.
    mQueuedCommand.reset();
    int32_t absent = 0;
    // The flag is inverted: 0 means an order follows, while a nonzero value is taken as no order
    // and nothing more is read for it.
    if (!stream.readInt(absent) || (absent == 0 && !readKnownComponent(stream, mQueuedCommand)))
        return false;
    mTurnNumber = 0;
    mState = 0;
    // A version 8 message has no stamp, so both fields keep the 0 set above; a version 9 message
    // must supply both.
    if (version > 8 && (!stream.readInt(mTurnNumber) || !stream.readInt(mState)))
        return false;
    return endReading(stream);
}

BinaryStream& VXGameCommand_QueuedCommand::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    GameCommand::convertComponentToData(stream);
    writeOwnedPointer(stream, mQueuedCommand.get());
    stream.writeInt(mTurnNumber);
    stream.writeInt(mState);
    return endWriting(stream);
}

bool VXGameCommand_QueuedCommand::execute()
{
    auto* game = dynamic_cast<VXGame*>(requireGame());
    hv_assert_quoted(game, "mGame");
    GameCommand::execute();
    // Without an order there is nothing to queue.
    if (isCurrentInput("queueCommand", mTurnNumber, mState) && mQueuedCommand) {
        // The game receives a clone, so the command keeps its own order and can still be copied or
        // written afterwards.
        QueuedCommand* copy = mQueuedCommand->clone();
        copy->setGame(game);
        game->receiveQueuedCommand(getPlayerID(), copy);
    }
    return true;
}

NetworkCommand* VXGameCommand_QueuedCommand::clone() const
{
    return cloneOnGame<VXGameCommand_QueuedCommand>();
}

void VXGameCommand_QueuedCommand::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<VXGameCommand_QueuedCommand*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mQueuedCommand.reset(mQueuedCommand ? mQueuedCommand->clone() : nullptr);
    clone->mTurnNumber = mTurnNumber;
    clone->mState = mState;
}

void VXGameCommand_QueuedCommand::describe(std::string& text) const
{
    text += "VXGame Command Queued Command\n";
    GameCommand::describe(text);
    text += formatText("TurnNumber: %d\n", mTurnNumber);
    text += formatText("State: %d\n", mState);
}

void VXGameCommand_QueuedCommand::setQueuedCommand(QueuedCommand* command)
{
    hv_assert(command);
    // The command now owns the order and deletes it, so the caller must not.
    mQueuedCommand.reset(command);
}
