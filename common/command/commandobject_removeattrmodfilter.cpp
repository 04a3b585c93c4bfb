/*
 * Takes the attribute-modifier filters that came from one card off another card. Both cards are
 * looked up in the stored environment when the command runs, not when it is built. The class adds
 * no fields of its own to the stream, so the base command's data stands alone between header and
 * end.
 */
#include "common/command/commandobject_removeattrmodfilter.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"

CommandObject_RemoveAttrModFilter::CommandObject_RemoveAttrModFilter(EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_RemoveAttrModFilter";
    mOriginatingCard = environment->getOriginCard();
}

bool CommandObject_RemoveAttrModFilter::doCommand(CommandResult& result)
{
    Card* card = mEnvironment.getTargetCard();
    // Without a target card the command reports failure and changes nothing.
    if (!card)
        return false;
    card->removeAttrModFiltersFrom(mEnvironment.getOriginCard());
    return true;
}

BinaryStream& CommandObject_RemoveAttrModFilter::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool CommandObject_RemoveAttrModFilter::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
