/*
 * Has the game suppress the text of one card, and lift that again on undo. The target card is
 * fixed when the command is built, so run and undo address the same card. The class writes no
 * fields of its own to the stream.
 */
#include "common/command/commandobject_suppressgametext.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/game.h"

CommandObject_SuppressGameText::CommandObject_SuppressGameText(EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_SuppressGameText";
    Card* target = environment->getTargetCard();
    // A command for no target card must not be built, so this is checked before the target is
    // stored.
    hv_assert(target);
    mTarget = target;
    mOriginatingCard = environment->getOriginCard();
}

bool CommandObject_SuppressGameText::doCommand(CommandResult& result)
{
    getGame()->suppressGameText(dynamic_cast<Card*>(mTarget));
    return true;
}

bool CommandObject_SuppressGameText::undoCommand()
{
    getGame()->unsuppressGameText(dynamic_cast<Card*>(mTarget));
    return true;
}

BinaryStream& CommandObject_SuppressGameText::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool CommandObject_SuppressGameText::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    // Earlier builds stored version 3 with what the run changed itself; the
    // flag is read and dropped, so that their saved games still load.
    bool suppressedHere = false;
    // A version 2 stream has nothing between the base data and the end, so the flag is read for
    // higher versions only.
    if (version > 2)
        hv_require_read(stream.readFlag(suppressedHere));
    hv_require_read(endReading(stream));
    return true;
}
