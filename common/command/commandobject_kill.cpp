/*
 * Replaces a kill with a discard command built from this command's environment. The discard is
 * added to the result as a follow-up, so the card has not moved yet when doCommand returns.
 */
#include "common/command/commandobject_kill.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/command/commandobject_discard.h"
#include "common/command/commandresult.h"
#include "common/command/storedreferences.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/player.h"

CommandObject_Kill::CommandObject_Kill(EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_Kill";
    mTarget = environment->getTarget();
    mOriginatingCard = environment->getOriginCard();
    mPlayer = environment->getPlayer();
    // undoCommand takes nothing back, so the command is marked as one that does not expire.
    mWillExpire = false;
}

CommandObject_Kill::~CommandObject_Kill()
{
    delete mDiscardCommand;
}

bool CommandObject_Kill::doCommand(CommandResult& result)
{
    const Card* killedCard = dynamic_cast<Card*>(mTarget);
    // A missing target, or one that is not a card, fails here before a discard is built.
    hv_assert(killedCard);
    mDiscardCommand = new CommandObject_Discard(&mEnvironment, CommandObject_Discard::kKillDiscard);
    result.addFollowUpCommand(mDiscardCommand);
    // The discard now belongs to the result; a pointer kept here would make the destructor delete
    // it a second time.
    mDiscardCommand = nullptr;
    return true;
}

BinaryStream& CommandObject_Kill::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(storedElementID(mDiscardCommand));
    stream.writeInt(storedPlayerID(mPlayer));
    return endWriting(stream);
}

bool CommandObject_Kill::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    int32_t discardID = 0;
    // The id has to be read even though the discard is not kept, because the player's id follows
    // it in the stream.
    hv_require_read(stream.readInt(discardID));
    // The discard is only ever held inside doCommand; one stored by another
    // writer belongs to whoever runs it, not to this command.
    CommandObject_Discard* discard = nullptr;
    hv_require_read(findStoredElement(getGame(), discardID, discard));
    hv_require_read(readStoredPlayer(stream, getGame(), mPlayer));
    hv_require_read(endReading(stream));
    return true;
}
