/*
 * Builds an attribute modifier for a card's property in the constructor, attaches it in doCommand
 * and has the card remove it in undoCommand. Between these steps the command holds only the
 * modifier's element id, which findModifier turns back into an object. When the current action has
 * an effect limit, the value is capped before the modifier is set up, so the modifier works with
 * the reduced amount.
 */
#include "common/command/commandobject_modifyproperty.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/command/commandtarget.h"
#include "common/game/attributemodifier.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/property/action.h"

#include <vector>

CommandObject_ModifyProperty::CommandObject_ModifyProperty(bool useTarget, int32_t key, const ValueData& value,
                                                           EvaluationEnvironment* environment, bool createModifier)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_ModifyProperty";
    mTarget = commandTarget(useTarget, environment);
    mPropertyKey = key;
    mOriginatingCard = environment->getOriginCard();
    mValue.copyFrom(value);
    // Target, key and value are already stored, so a command without a modifier still reports
    // them; its modifier id stays 0.
    if (!createModifier)
        return;

    auto* modifier = new AttributeModifier;
    modifier->setGame(getGame());
    Action* action = environment->getCurrentAction();
    if (action && action->getEffectLimit() != 0)
        applyEffectLimit(action, value, environment);

    // The modifier is set up with a copy of the environment in which the changed card is the
    // origin card, leaving the rule's own environment untouched. The source card is still passed
    // separately as the first argument.
    EvaluationEnvironment local;
    local.copyFrom(environment);
    if (Card* card = dynamic_cast<Card*>(mTarget))
        local.setOriginCard(card);
    modifier->setup(environment->getOriginCard(), action, key, &mValue, &local);
    mAttributeModifierID = modifier->getElementID();
    getGame()->log("finished setting up attributemodifier.");
}

// Adds up what the source card's modifiers of this key already give the target and cuts the new
// value to what is left. With a limit of 3, an existing sum of 2 and a new value of 2, the total
// of 4 is too high and mValue becomes 1. With an existing sum of 1 the total is 3 and the value
// stays as given.
void CommandObject_ModifyProperty::applyEffectLimit(const Action* action, const ValueData& value,
                                                    EvaluationEnvironment* environment)
{
    const int32_t limit = action->getEffectLimit();
    environment->trace("Effect Limit Found: %d", limit);
    // Resolving is done on a copy, so a value within the limit stays an expression in mValue; only
    // a capped one becomes a fixed integer.
    ValueData resolved;
    resolved.copyFrom(value);
    resolved.resolveExpression(environment);

    int32_t sum = 0;
    if (Card* card = dynamic_cast<Card*>(mTarget)) {
        std::vector<AttributeModifier*> modifiers;
        card->collectModifiersFrom(mOriginatingCard, modifiers);
        for (const AttributeModifier* modifier : modifiers) {
            // The value the modifier yielded when it was last calculated.
            if (modifier->getPropertyKey() == mPropertyKey)
                sum += modifier->getLastValue();
        }
    }
    if (resolved.isIntegerValue() && sum + resolved.getValueAsInteger() > limit)
        mValue.setInteger(limit - sum);
}

AttributeModifier* CommandObject_ModifyProperty::findModifier() const
{
    if (mAttributeModifierID == 0)
        return nullptr;
    // Looking the modifier up by id each time gives null once it has left the game, where a kept
    // pointer would dangle.
    return dynamic_cast<AttributeModifier*>(getGame()->getPlayElement(mAttributeModifierID));
}

bool CommandObject_ModifyProperty::doCommand(CommandResult& result)
{
    Card* card = dynamic_cast<Card*>(mTarget);
    if (!card) {
        getGame()->log("Couldn't get card!!");
        return false;
    }
    if (AttributeModifier* modifier = findModifier())
        card->addModifier(mPropertyKey, modifier, &mEnvironment);
    // A command without a modifier still succeeds; only a target that is not a card makes it fail.
    return true;
}

bool CommandObject_ModifyProperty::undoCommand()
{
    Card* card = dynamic_cast<Card*>(mTarget);
    AttributeModifier* modifier = card ? findModifier() : nullptr;
    if (modifier)
        card->removeModifier(mPropertyKey, modifier, &mEnvironment);
    return true;
}

BinaryStream& CommandObject_ModifyProperty::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mPropertyKey);
    mValue.convertComponentToData(stream);
    stream.writeInt(mAttributeModifierID);
    return endWriting(stream);
}

bool CommandObject_ModifyProperty::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mPropertyKey));
    hv_require_read(mValue.reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mAttributeModifierID));
    hv_require_read(endReading(stream));
    return true;
}
