/*
 * Changes a token count kept as a card property and tells the display about it. A derived command
 * calls changeCount with its own arithmetic, and the function reads the current count, computes
 * the new one, queues the display action and stores the result. The token fields are written and
 * read by a matching pair of helpers that derived stream methods can call.
 */
#include "common/command/tokencommand.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/displayaction.h"
#include "common/command/commandtarget.h"
#include "common/command/storedreferences.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/player.h"

TokenCommand::TokenCommand()
{
    mWillExpire = false;
}

TokenCommand::TokenCommand(bool useTarget, int32_t propertyKey, const ValueData& numTokens,
                           EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mTarget = commandTarget(useTarget, environment);
    mPropertyKey = propertyKey;
    mNumTokens.copyFrom(numTokens);
    // An expression for the number is settled now, against the environment at construction, not
    // when the command runs.
    mNumTokens.resolveExpression(environment);
    mPlayer = environment->getPlayer();
    hv_assert(mPlayer);
    mOriginatingCard = environment->getOriginCard();
    mWillExpire = false;
}

TokenCommand::TokenCommand(bool useTarget, eTokenTypeID tokenType, const ValueData& numTokens,
                           EvaluationEnvironment* environment)
    : TokenCommand(useTarget, 0, numTokens, environment)
{
    // Set after the delegated constructor has run; a type other than kNoTokenType keeps
    // changeCount from looking one up by property key.
    mTokenType = tokenType;
}

bool TokenCommand::changeCount(const char* commandLabel, const char* countFormat, int32_t displayActionType,
                               int32_t (*newCount)(int32_t current, int32_t tokens))
{
    hv_assert(mTarget);
    Card* card = dynamic_cast<Card*>(mTarget);
    // A target that is not a card fails here, before anything is shown or stored.
    if (!card)
        return false;
    mEnvironment.traceCard(commandLabel, card);
    mEnvironment.traceValue("numTokens: ", mNumTokens);
    mNumTokens.ensureInteger(1);
    if (mTokenType == kNoTokenType)
        mTokenType = getTokenTypeForProperty(mPropertyKey);
    mEnvironment.trace("TokenType: %d, property: %d", mTokenType, mPropertyKey);
    const int32_t current = card->getAttributeValue(mPropertyKey, &mEnvironment);
    const int32_t tokens = mNumTokens.getValueAsInteger();
    mEnvironment.trace(countFormat, current, tokens);
    // The callback alone decides the arithmetic and any limits. With 3 tokens present and 2 given,
    // one that adds returns 5, and 5 is both displayed and stored.
    const int32_t count = newCount(current, tokens);

    auto* displayAction = new DisplayAction(displayActionType);
    displayAction->addArg(getGame()->getGameID());
    displayAction->addArg(card->getElementID());
    displayAction->addArg(mTokenType);
    displayAction->addArg(count);
    // Queued before the property is set, so the display action is sent even if setProperty then
    // returns false.
    getGame()->queueDisplayAction(displayAction);

    ValueData stored;
    stored.setInteger(count);
    return card->setProperty(mPropertyKey, stored);
}

void TokenCommand::writeTokenFields(BinaryStream& stream) const
{
    // The order must match readTokenFields: number, property key, player id, token type. A change
    // to one needs the same change to the other.
    mNumTokens.convertComponentToData(stream);
    stream.writeInt(mPropertyKey);
    stream.writeInt(storedPlayerID(mPlayer));
    stream.writeInt(mTokenType);
}

void TokenCommand::readTokenFields(BinaryStream& stream)
{
    hv_require_read(mNumTokens.reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mPropertyKey));
    // Player id 0 reads back as null, while an id the game cannot resolve fails the read.
    hv_require_read(readStoredPlayer(stream, getGame(), mPlayer));
    hv_require_read(stream.readInt(mTokenType));
}
