/*
 * Decides whether an attribute modifier may apply to a card, by evaluating a stored expression in
 * a private copy of the environment. The key and the suppression of the parent card's game text
 * are tested first, and either can let the modifier through without an evaluation. Archives hold
 * the two cards as element ids, resolved again through the game.
 */
#include "common/game/validattrmodfilter.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/attributemodifier.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/rules/evaluationenvironment.h"

namespace {

// A stored card id: 0 for none, otherwise it must name a card of the game.
bool readFilterCard(BinaryStream& stream, const Game* game, Card*& card)
{
    int32_t cardID = 0;
    if (!stream.readInt(cardID))
        return false;
    if (cardID == 0) {
        card = nullptr;
        return true;
    }
    // An id that names no card, or a nonzero id without a game, fails the read instead of passing
    // as "no card".
    card = game ? dynamic_cast<Card*>(game->getPlayElement(cardID)) : nullptr;
    return card != nullptr;
}

} // namespace

ValidAttrModFilter::ValidAttrModFilter()
{
    mFilterExpression.setType(0);
}

void ValidAttrModFilter::setFilterExpression(const ValueData* valueData)
{
    hv_assert(valueData->isExpressionTreeValue());
    mFilterExpression.copyFrom(*valueData);
}

bool ValidAttrModFilter::accepts(const AttributeModifier* modifier, Card* targetCard,
                                 EvaluationEnvironment* environment) const
{
    if (modifier->getPropertyKey() != mKey)
        return true;
    if (mParentCard && getGame()->isGameTextSuppressed(mParentCard))
        return true;
    // Working on a copy keeps the target and card changes away from the caller, so nothing needs
    // restoring on return.
    EvaluationEnvironment filtering;
    filtering.copyFrom(environment);
    filtering.setTarget(targetCard);
    filtering.setWithEnterState(false);
    filtering.setOriginCard(mParentCard);
    filtering.setDynamicCard(mDynamicCard);
    ValueData result;
    // Success alone refuses the modifier, even when the result is the boolean false.
    if (mFilterExpression.evaluate(result, &filtering))
        return false;
    // Reached only after a failed evaluation, which may still have left a value in result.
    return !(result.isBooleanValue() && result.getValueAsBoolean());
}

BinaryStream& ValidAttrModFilter::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    PlayElement::convertComponentToData(stream);
    stream.writeInt(mKey);
    mFilterExpression.convertComponentToData(stream);
    stream.writeInt(mParentCard ? mParentCard->getElementID() : 0);
    stream.writeInt(mDynamicCard ? mDynamicCard->getElementID() : 0);
    return endWriting(stream);
}

bool ValidAttrModFilter::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The fields are read in the order they were written, and the chain stops at the first
    // failure, leaving earlier fields already replaced.
    return readHeader(stream, version) && PlayElement::reconstructComponentFromData(stream)
        && stream.readInt(mKey) && mFilterExpression.reconstructComponentFromData(stream)
        && readFilterCard(stream, getGame(), mParentCard) && readFilterCard(stream, getGame(), mDynamicCard)
        && endReading(stream);
}
