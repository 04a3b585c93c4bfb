/*
 * Runs by building a filter from the stored expression and property key and giving it to the
 * target card; undoes by telling that card to drop the filters of the origin card. Both look the
 * cards up in the command's own environment at the time of the call, and both return false without
 * a change when there is no target card. The stored form is the base command's fields, then the
 * expression, then the key.
 */
#include "common/command/commandobject_addattrmodfilter.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/validattrmodfilter.h"

#include <memory>
#include <vector>

CommandObject_AddAttrModFilter::CommandObject_AddAttrModFilter(int32_t propertyKey, const ValueData& expression,
                                                               EvaluationEnvironment* environment)
    : CommandObject(environment), mPropertyKey(propertyKey)
{
    mCommandTypeName = "CommandObject_AddAttrModFilter";
    mValue.copyFrom(expression);
    mOriginatingCard = environment->getOriginCard();
}

bool CommandObject_AddAttrModFilter::doCommand(CommandResult& result)
{
    Card* card = mEnvironment.getTargetCard();
    if (!card)
        return false;
    auto filter = std::make_unique<ValidAttrModFilter>();
    filter->setFilterExpression(&mValue);
    filter->setKey(mPropertyKey);
    filter->setParentCard(mEnvironment.getOriginCard());
    filter->setDynamicCard(mEnvironment.getDynamicCard());
    filter->addToGame(getGame());
    // The filter is fully set up and in the game before the card takes it; release() ends this
    // function's ownership.
    card->addAttrModFilter(filter.release());
    return true;
}

bool CommandObject_AddAttrModFilter::undoCommand()
{
    Card* card = mEnvironment.getTargetCard();
    if (!card)
        return false;
    // The origin card is the only key, so two runs for the same origin are undone together.
    card->removeAttrModFiltersFrom(mEnvironment.getOriginCard());
    return true;
}

BinaryStream& CommandObject_AddAttrModFilter::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    mValue.convertComponentToData(stream);
    stream.writeInt(mPropertyKey);
    return endWriting(stream);
}

bool CommandObject_AddAttrModFilter::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(mValue.reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mPropertyKey));
    // The two old fields must still be consumed so that endReading() finds the stream at the end
    // of this record.
    if (version > 2) {
        bool known = false;
        std::vector<int32_t> filterIDs;
        hv_require_read(stream.readFlag(known));
        hv_require_read(readElement(stream, filterIDs));
    }
    hv_require_read(endReading(stream));
    return true;
}
