/*
 * Puts a keyword value, settled at construction, onto a card and takes it off again through the
 * same target, keyword and origin card. Doing and undoing both need the target to be a card and
 * return false otherwise, and both touch the id pair under the same condition, so that one mirrors
 * the other. The stream holds the base command's part first and the keyword after it.
 */
#include "common/command/commandobject_addkeyword.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/command/commandtarget.h"
#include "common/game/card.h"
#include "common/game/game.h"

CommandObject_AddKeyword::CommandObject_AddKeyword(bool useTarget, const ValueData& keyword,
                                                   EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_AddKeyword";
    mTarget = commandTarget(useTarget, environment);
    // The command's own copy is resolved once, against the environment given here, so that doing,
    // undoing and saving later work on one value.
    mKeyword.copyFrom(keyword);
    mKeyword.resolveExpression(environment);
    mOriginatingCard = environment->getOriginCard();
}

bool CommandObject_AddKeyword::doCommand(CommandResult& result)
{
    Card* card = dynamic_cast<Card*>(mTarget);
    if (!card) {
        getGame()->log("CARD IS NULL IN COMMANDOBJECT_ADDKEYWORD");
        return false;
    }
    card->addKeyword(mKeyword);
    // The pair joins the granting card's element id with the keyword's integer. Without an origin
    // card, or with a keyword that isn't an integer, only the keyword list changes.
    if (mKeyword.isIntegerValue() && mOriginatingCard)
        card->addPair(mOriginatingCard->getElementID(), mKeyword.getValueAsInteger());
    return true;
}

bool CommandObject_AddKeyword::undoCommand()
{
    getGame()->log("CommandObject_AddKeyword::undoCommand");
    Card* card = dynamic_cast<Card*>(mTarget);
    if (!card) {
        getGame()->log("couldn't get card!");
        return false;
    }
    card->removeKeyword(mKeyword);
    if (mKeyword.isIntegerValue() && mOriginatingCard)
        card->removePair(mOriginatingCard->getElementID(), mKeyword.getValueAsInteger());
    return true;
}

BinaryStream& CommandObject_AddKeyword::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    mKeyword.convertComponentToData(stream);
    return endWriting(stream);
}

bool CommandObject_AddKeyword::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(mKeyword.reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
