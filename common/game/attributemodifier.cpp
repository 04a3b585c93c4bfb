/*
 * Works out what one modifier contributes to an attribute and whether that contribution changed.
 * setup, or reading an archive, fills in the source card's id, the property key, the calculator
 * value and the type, which decides whether an expression is evaluated in setup or in calculate.
 * mLastValue carries the state between calls: calculate compares each new result with it. The two
 * archive methods must keep their fields in the same order.
 */
#include "common/game/attributemodifier.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"

#include <QScopeGuard>

namespace {

// Sets the environment's action-source key to the card for the time of a
// rule's work; the guard puts the previous value back on every way out.
auto actOnBehalfOf(EvaluationEnvironment* environment, const Card* card)
{
    // The guard keeps the environment by pointer, so the environment must outlive it. Callers hold
    // the result in a named local, because a discarded temporary would restore the key at once.
    const int32_t previous = environment->getInt(kOriginObjectKey);
    if (card)
        environment->setInt(kOriginObjectKey, card->getElementID());
    return qScopeGuard([environment, previous] { environment->setInt(kOriginObjectKey, previous); });
}

} // namespace

AttributeModifier::AttributeModifier()
{
    mCalculatorValue.setType(0);
}

bool AttributeModifier::setup(Card* card, Action* action, int32_t key, const ValueData* calculatorValue,
                              EvaluationEnvironment* environment)
{
    if (action && card && calculatorValue && getGame())
        getGame()->log("AttributeModifier::setup from card: %d, action: %d, propertykey: %d, value: %s",
                       card->getElementID(), action->getActionID(), key, calculatorValue->toString().c_str());
    hv_assert(card);
    hv_assert(calculatorValue);
    addToGame(environment->getGame());
    const auto restoreSource = actOnBehalfOf(environment, card);
    mCardID = card->getElementID();
    if (action)
        mActionID = action->getActionID();
    mProperty = key;
    mInheritedGameText = environment->getModifierFlag();
    mStaticNumber = environment->getCustomNumber2();
    mCalculatorValue.copyFrom(*calculatorValue);
    // Value 4 of the action picks the type, and 0 becomes static. Without an action the type from
    // setModifierType stands, and it must be set before setup, since a type still 0 fails the
    // assertion below.
    if (action) {
        mAttributeModifierType = action->getValue4();
        if (mAttributeModifierType == kInvalidAttributeModifierType)
            mAttributeModifierType = kStaticAttributeModifierType;
    }
    hv_assert(mAttributeModifierType != kInvalidAttributeModifierType);
    if (mAttributeModifierType == kStaticAttributeModifierType) {
        // The result replaces the expression, so calculate later returns the same number; a
        // dynamic modifier keeps its expression instead.
        mCalculatorValue.resolveExpression(environment);
        environment->trace("static modifier: %s", mCalculatorValue.toString().c_str());
    } else if (mAttributeModifierType == kDynamicAttributeModifierType) {
        environment->trace("dynamic modifier");
    }
    return true;
}

bool AttributeModifier::calculate(EvaluationEnvironment* environment, int32_t& value, bool& changed)
{
    value = 0;
    changed = false;
    const auto restoreSource = actOnBehalfOf(environment, getSourceCard());
    const GameTurn* turn = getGame() ? getGame()->getCurrentTurn() : nullptr;
    // An inactive modifier reports its loss once: with a last value of 3 the first call sets
    // changed and stores 0, and the next finds 0 and reports no change.
    if (!mEnabled || (turn && turn->isModifierSuspended(getElementID()))) {
        changed = mLastValue != 0;
        mLastValue = 0;
        return false;
    }
    // The number and flag kept by setup go into a child environment rather than the caller's. A
    // stored number of 0 counts as none and leaves the child as inherited.
    EvaluationEnvironment child;
    child.inheritFrom(environment);
    if (mStaticNumber != 0)
        child.setCustomNumber2(mStaticNumber);
    if (mInheritedGameText)
        child.setModifierFlag(true);
    ValueData result;
    result.copyFrom(mCalculatorValue);
    if (mAttributeModifierType == kStaticAttributeModifierType) {
        environment->trace("static value: %s", result.toString().c_str());
    } else if (mAttributeModifierType == kDynamicAttributeModifierType) {
        result.resolveExpression(&child);
        environment->trace("dynamic value: %s", result.toString().c_str());
    }
    // A boolean counts as active but without a number: the method returns true with value 0, and
    // isModifying then answers false.
    if (result.isBooleanValue()) {
        changed = mLastValue != 0;
        mLastValue = 0;
        mModifying = false;
        return true;
    }
    mModifying = true;
    if (!result.isIntegerValue())
        hvAssertFailed("false", __FILE__, __LINE__);
    value = result.getValueAsInteger();
    changed = value != mLastValue;
    mLastValue = value;
    return true;
}

Card* AttributeModifier::getSourceCard() const
{
    return getGame() ? dynamic_cast<Card*>(getGame()->getPlayElement(mCardID)) : nullptr;
}

Action* AttributeModifier::getAction() const
{
    return ActionDB::instance().getAction(mActionID);
}

void AttributeModifier::disable()
{
    mModifying = false;
    mEnabled = false;
    // Since -1 is not 0, the next calculate of the disabled modifier reports a change even if it
    // last contributed 0, and then stores 0.
    mLastValue = -1;
}

void AttributeModifier::enable()
{
    mModifying = true;
    mEnabled = true;
}

BinaryStream& AttributeModifier::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    PlayElement::convertComponentToData(stream);
    stream.writeInt(mCardID);
    stream.writeInt(mActionID);
    stream.writeInt(mProperty);
    stream.writeInt(mAttributeModifierType);
    mCalculatorValue.convertComponentToData(stream);
    stream.writeInt(mLastValue);
    stream.writeFlag(mEnabled);
    stream.writeFlag(mModifying);
    mLastEnvironment.setGame(getGame());
    mLastEnvironment.convertComponentToData(stream);
    // This second archive serves only to measure the environment's size for the log line; nothing
    // of it reaches the stream.
    BinaryStream scratch;
    mLastEnvironment.convertComponentToData(scratch);
    getGame()->log("AttributeModifier serializing LastEnvironment. peID: %d, size: %d", getElementID(),
                   scratch.getLength());
    stream.writeInt(mStaticNumber);
    stream.writeFlag(mInheritedGameText);
    return endWriting(stream);
}

bool AttributeModifier::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(PlayElement::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mCardID));
    hv_require_read(stream.readInt(mActionID));
    hv_require_read(stream.readInt(mProperty));
    hv_require_read(stream.readInt(mAttributeModifierType));
    hv_require_read(mCalculatorValue.reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mLastValue));
    hv_require_read(stream.readFlag(mEnabled));
    hv_require_read(stream.readFlag(mModifying));
    hv_require_read(mLastEnvironment.reconstructComponentFromData(stream));
    // An archive of version 1 holds neither of these fields, version 2 the number, version 3 and
    // later both. A field that is absent keeps the member's present value, which is 0 or false in
    // a new object.
    if (version > 1)
        hv_require_read(stream.readInt(mStaticNumber));
    if (version > 2)
        hv_require_read(stream.readFlag(mInheritedGameText));
    hv_require_read(endReading(stream));
    return true;
}
