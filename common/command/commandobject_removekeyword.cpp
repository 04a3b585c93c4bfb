/*
 * Takes a keyword off a card and adds it again on undo. The constructor picks the target and
 * resolves the keyword, and run and undo then both work from these stored values. In the stream
 * the keyword follows the base command's data, and reading has to keep that order.
 */
#include "common/command/commandobject_removekeyword.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/command/commandtarget.h"
#include "common/game/card.h"
#include "common/game/game.h"

CommandObject_RemoveKeyword::CommandObject_RemoveKeyword(bool useTarget, const ValueData& keyword,
                                                         EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_RemoveKeyword";
    mTarget = commandTarget(useTarget, environment);
    mKeyword.copyFrom(keyword);
    // Resolving here, on the command's own copy, leaves the caller's keyword untouched and gives
    // run and undo the same result to work with.
    mKeyword.resolveExpression(environment);
    mOriginatingCard = environment->getOriginCard();
}

bool CommandObject_RemoveKeyword::doCommand(CommandResult& result)
{
    // The cast gives null for a missing target and also for a target that is not a card, so one
    // check covers both.
    Card* card = dynamic_cast<Card*>(mTarget);
    if (!card) {
        getGame()->log("CARD IS NULL IIN COMMANDOBJECT_REMOVEKEYWORD!!");
        return false;
    }
    card->removeKeyword(mKeyword);
    return true;
}

bool CommandObject_RemoveKeyword::undoCommand()
{
    Card* card = dynamic_cast<Card*>(mTarget);
    if (!card) {
        getGame()->log("Couldn't get card in CommandObject_RemoveKeyword.undo");
        return false;
    }
    card->addKeyword(mKeyword);
    return true;
}

BinaryStream& CommandObject_RemoveKeyword::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    mKeyword.convertComponentToData(stream);
    return endWriting(stream);
}

bool CommandObject_RemoveKeyword::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(mKeyword.reconstructComponentFromData(stream));
    // Earlier builds stored version 3 with what the run changed itself; the
    // flag is read and dropped, so that their saved games still load.
    bool removedEntry = false;
    // A version 2 stream ends right after the keyword, so reading the flag there would take data
    // that is not part of it.
    if (version > 2)
        hv_require_read(stream.readFlag(removedEntry));
    hv_require_read(endReading(stream));
    return true;
}
