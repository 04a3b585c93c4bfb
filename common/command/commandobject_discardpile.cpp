/*
 * Builds a request to discard from a pile and carries it through a stream as plain integers and
 * flags. The building constructor resolves the count, copies the parameters into a return value
 * map and marks the command to push the discard-card state. The stream pair writes and reads the
 * same five fields behind the base class's data. The default constructor sets only the type name
 * and the state settings, leaving the parameters for a stream to fill.
 */
#include "common/command/commandobject_discardpile.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/command/storedreferences.h"
#include "common/game/card.h"
#include "common/game/player.h"
#include "common/node/eplayarea.h"
#include "common/rules/evaluationstate.h"
#include "common/rules/returnvaluemap.h"

CommandObject_DiscardPile::CommandObject_DiscardPile()
{
    mCommandTypeName = "CommandObject_DiscardPile";
    mPushesState = true;
    mStateToPush = kDiscardCardStateClassID;
    mWillExpire = false;
}

CommandObject_DiscardPile::CommandObject_DiscardPile(EvaluationEnvironment* environment, int32_t discardReason,
    const ValueData& numCards, int32_t pile, bool random)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_DiscardPile";
    hv_assert(mEnvironment.getOriginCard());
    mDiscardReason = discardReason;
    ValueData numcards;
    // Resolution works on a copy, since the caller's value is const.
    numcards.copyFrom(numCards);
    numcards.resolveExpression(environment);
    hv_assert(numcards.isIntegerValue());
    mNumCards = numcards.getValueAsInteger();
    mPile = pile;
    // Only the two hand areas mark the environment as discarding; another pile leaves the flag as
    // it was.
    if (pile == kHandPlayArea || pile == kOpponentHandPlayArea)
        mEnvironment.setDiscarding(true);
    mRandom = random;
    mWillExpire = false;
    // Asked now, while the command is built, because costs may no longer be under evaluation when
    // it runs.
    mCostEffect = environment->getCurrentEvaluationState() == kEvaluatingCosts;
    mOriginatingCard = environment->getOriginCard();
    mPushesState = true;
    mStateToPush = kDiscardCardStateClassID;
    mReturnValueMap = new ReturnValueMap;
    mReturnValueMap->setIntegerValue(kPlayerReturn, storedPlayerID(environment->getPlayer()));
    mReturnValueMap->setIntegerValue(kCardPlayedReturn, storedElementID(mOriginatingCard));
    mReturnValueMap->setIntegerValue(kDiscardReturn, mDiscardReason);
    mReturnValueMap->setIntegerValue(kNumShownReturn, mNumCards);
    mReturnValueMap->setIntegerValue(kPlayAreaReturn, mPile);
    mReturnValueMap->setBooleanValue(kRandomReturn, mRandom);
    mReturnValueMap->setBooleanValue(kCostModReturn, mCostEffect);
}

BinaryStream& CommandObject_DiscardPile::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mDiscardReason);
    stream.writeInt(mNumCards);
    stream.writeInt(mPile);
    stream.writeFlag(mRandom);
    stream.writeFlag(mCostEffect);
    return endWriting(stream);
}

bool CommandObject_DiscardPile::reconstructComponentFromData(BinaryStream& stream)
{
    // The read order must mirror the writing order, since the fields carry no names.
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mDiscardReason));
    hv_require_read(stream.readInt(mNumCards));
    hv_require_read(stream.readInt(mPile));
    hv_require_read(stream.readFlag(mRandom));
    hv_require_read(stream.readFlag(mCostEffect));
    hv_require_read(endReading(stream));
    return true;
}
