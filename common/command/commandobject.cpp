/*
 * Carries what concrete commands share: a private copy of the environment they were built in,
 * membership in a game, the duration key and the stored form. The constructor copies the
 * environment first and takes the game from that copy; the destructor ends the membership and
 * frees the return-value map if it is still held. Running and undoing are left to derived classes.
 * In the stream, cards, targets and actions stand as ids with 0 for none, so a read needs the
 * game's elements in place before it can turn the ids back into pointers.
 */
#include "common/command/commandobject.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/property/action.h"
#include "common/rules/returnvaluemap.h"

#include <memory>

namespace {

int32_t commandObjectElementID(const PlayElement* element)
{
    return element ? element->getElementID() : 0;
}

} // namespace

CommandObject::CommandObject() = default;

CommandObject::CommandObject(EvaluationEnvironment* environment)
{
    mEnvironment.copyFrom(environment);
    addToGame(mEnvironment.getGame());
}

CommandObject::~CommandObject()
{
    removeFromGame();
    if (Game* game = getGame())
        game->forgetCommand(this);
    if (!mStatePushed)
        delete mReturnValueMap;
}

int32_t CommandObject::newElementID(Game* game)
{
    return game->nextCommandElementID();
}

void CommandObject::detachEnvironment()
{
    mEnvironment.detachFromParent();
}

// With an alternate duration of 3 and an action duration of 5 the answer is 3; an alternate of 0
// counts as not set and gives 5.
int32_t CommandObject::getDuration()
{
    if (!mWillExpire)
        return 0;
    if (const int32_t alternateDuration = mEnvironment.getAlternateDuration())
        return alternateDuration;
    const Action* action = mEnvironment.getCurrentAction();
    return action ? action->getDuration() : 0;
}

// Every concrete command runs and undoes its own effect.
bool CommandObject::doCommand(CommandResult& result)
{
    hvAssertFailed("false", __FILE__, __LINE__);
}

bool CommandObject::undoCommand()
{
    hvAssertFailed("false", __FILE__, __LINE__);
}

void CommandObject::copyEnvironmentTo(EvaluationEnvironment* environment)
{
    environment->copyFrom(&mEnvironment);
}

void CommandObject::copyEventEnvironmentTo(EvaluationEnvironment* environment)
{
    environment->copyFrom(&mEnvironment);
}

// A null origin card is not remembered, so the environment is asked again at the next call.
Card* CommandObject::getOriginatingCard()
{
    if (!mOriginatingCard)
        mOriginatingCard = mEnvironment.getOriginCard();
    return mOriginatingCard;
}

ReturnValueMap* CommandObject::takeReturnValueMap()
{
    if (!mReturnValueMap)
        return nullptr;
    // The pointer stays in place, but the flag now keeps the destructor from deleting the map and
    // the stream from storing it.
    mStatePushed = true;
    return mReturnValueMap;
}

BinaryStream& CommandObject::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    PlayElement::convertComponentToData(stream);
    stream.writeString(mCommandTypeName);
    // Writes the field itself, not getOriginatingCard(), so a card that was never set or asked for
    // is stored as 0.
    stream.writeInt(commandObjectElementID(mOriginatingCard));
    stream.writeInt(commandObjectElementID(mTarget));
    stream.writeInt(mAction ? mAction->getActionID() : 0);
    stream.writeInt(mEmittedPreEvent);
    stream.writeInt(mEmittedEvent);
    stream.writeFlag(mWillExpire);
    stream.writeFlag(mIsOwned);
    mEnvironment.convertComponentToData(stream);
    stream.writeFlag(mPushesState);
    stream.writeInt(mStateToPush);
    stream.writeInt(mNumEmittedEvents);
    stream.writeFlag(mStatePushed);
    writeOwnedPointer(stream, mStatePushed ? nullptr : mReturnValueMap);
    return endWriting(stream);
}

bool CommandObject::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version))
        return false;
    hv_require_read(PlayElement::reconstructComponentFromData(stream));
    hv_require_read(stream.readString(mCommandTypeName));
    Game* game = getGame();
    int32_t originatingCardID = 0;
    hv_require_read(stream.readInt(originatingCardID));
    if (originatingCardID != 0) {
        // The cast also turns an element that is not a card into null, which fails the read like
        // an unknown id.
        mOriginatingCard = dynamic_cast<Card*>(game ? game->getPlayElement(originatingCardID) : nullptr);
        hv_require_read(mOriginatingCard != nullptr);
    }
    int32_t targetID = 0;
    hv_require_read(stream.readInt(targetID));
    if (targetID != 0) {
        mTarget = game ? game->getPlayElement(targetID) : nullptr;
        hv_require_read(mTarget != nullptr);
    }
    int32_t actionID = 0;
    hv_require_read(stream.readInt(actionID));
    // Action ids are resolved through the originating card; without one the id is read and
    // dropped.
    if (actionID != 0 && mOriginatingCard) {
        mAction = mOriginatingCard->getActionByID(actionID);
        hv_require_read(mAction != nullptr);
    }
    hv_require_read(stream.readInt(mEmittedPreEvent));
    hv_require_read(stream.readInt(mEmittedEvent));
    hv_require_read(stream.readFlag(mWillExpire));
    hv_require_read(stream.readFlag(mIsOwned));
    hv_require_read(mEnvironment.reconstructComponentFromData(stream));
    hv_require_read(stream.readFlag(mPushesState));
    hv_require_read(stream.readInt(mStateToPush));
    // A version 1 stream has no count, and a fresh object keeps its initial 1.
    if (version > 1)
        hv_require_read(stream.readInt(mNumEmittedEvents));
    // A map that a state took before belongs to the state machine.
    const bool ownsMap = !mStatePushed;
    hv_require_read(stream.readFlag(mStatePushed));
    // The pointer is read even after a push, when it is stored as missing,
    // so that whatever follows the command reads from its own start.
    std::unique_ptr<ReturnValueMap> returnValues;
    hv_require_read(readOwnedPointer(stream, returnValues));
    // The old map is freed only after the new one was read, so a failed read of the map leaves it
    // in place.
    if (ownsMap)
        delete mReturnValueMap;
    mReturnValueMap = mStatePushed ? nullptr : returnValues.release();
    hv_require_read(endReading(stream));
    return true;
}
