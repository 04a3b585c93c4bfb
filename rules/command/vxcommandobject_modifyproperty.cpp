/*
 * Attaches an attribute modifier to a card and detaches it again on undo. The constructor builds
 * the modifier and keeps just its element ID; doCommand and undoCommand look it up when they run.
 * If the mapped value names a player card, the modifier is attached through that holder, otherwise
 * directly to the target. Both methods ask mappedHolder for the route, so the mapped value must
 * not change between them.
 */
#include "rules/command/vxcommandobject_modifyproperty.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "rules/command/timedeffect.h"
#include "rules/game/vxattributemodifier.h"

VXCommandObject_ModifyProperty::VXCommandObject_ModifyProperty()
{
    mCommandTypeName = "VXCommandObject_ModifyProperty";
}

namespace {

// Lets the null check run inside the constructor's initializer list, ahead of the dereference that
// the base constructor's argument needs.
const ValueData& requiredValue(const ValueData* value)
{
    hv_assert_quoted(value, "valueData");
    return *value;
}

} // namespace

VXCommandObject_ModifyProperty::VXCommandObject_ModifyProperty(bool useTarget, int32_t key, const ValueData* value,
                                                               const ValueData* mappedMod,
                                                               EvaluationEnvironment* environment)
    : CommandObject_ModifyProperty(useTarget, key, requiredValue(value), environment, false)
{
    mCommandTypeName = "VXCommandObject_ModifyProperty";
    if (mappedMod) {
        mMappedMod.copyFrom(*mappedMod);
        // Resolved on the command's own copy, so the caller's value keeps its expression.
        // mappedHolder accepts only an integer, so an expression has to be resolved before it can
        // name a holder.
        mMappedMod.resolveExpression(environment);
    }
    auto* modifier = new VXAttributeModifier;
    modifier->setGame(getGame());
    // A separate copy lets the target card become the origin for the modifier's setup without
    // altering the caller's environment. The origin card passed as the first argument of setup is
    // still the caller's.
    EvaluationEnvironment local;
    local.copyFrom(environment);
    if (Card* card = dynamic_cast<Card*>(mTarget))
        local.setOriginCard(card);
    modifier->setup(environment->getOriginCard(), environment->getCurrentAction(), key, &getValue(), mappedMod,
                    &local);
    setAttributeModifierID(modifier->getElementID());
    getGame()->log("finished setting up vxattributemodifier.");
}

Card* VXCommandObject_ModifyProperty::mappedHolder() const
{
    // Returns null unless the value is an integer that is the element ID of a player card; callers
    // take null to mean the direct route.
    if (!mMappedMod.isIntegerValue())
        return nullptr;
    auto* holder = dynamic_cast<Card*>(getGame()->getPlayElement(mMappedMod.getValueAsInteger()));
    return holder && holder->isPlayerCard() ? holder : nullptr;
}

bool VXCommandObject_ModifyProperty::doCommand(CommandResult& result)
{
    getGame()->log("VXCommandObject_ModifyProperty::doCommand");
    auto* card = dynamic_cast<Card*>(mTarget);
    if (!card) {
        getGame()->log("Couldn't get card!!");
        return false;
    }
    mEnvironment.traceCard("adding Attribute mod to card: ", card);
    // If the modifier cannot be found, only the attaching is skipped: the timed effect is still
    // registered and the command succeeds.
    if (AttributeModifier* modifier = findModifier()) {
        if (Card* holder = mappedHolder()) {
            mEnvironment.traceCard("Adding Mapped Modifier to card ", holder);
            holder->addMappedModifier(card->getElementID(), getPropertyKey(), modifier, &mEnvironment);
        } else {
            card->addModifier(getPropertyKey(), modifier, &mEnvironment);
        }
    }
    registerTimedEffect(*this, mEnvironment);
    return true;
}

bool VXCommandObject_ModifyProperty::undoCommand()
{
    getGame()->log("VXCommandObject_ModifyProperty::undoCommand");
    auto* card = dynamic_cast<Card*>(mTarget);
    mEnvironment.traceCard("removing Mod from card: ", card);
    AttributeModifier* modifier = findModifier();
    // With no modifier left there is nothing to detach, which counts as a successful undo.
    if (!modifier)
        return true;
    if (Card* holder = mappedHolder()) {
        mEnvironment.traceCard("Removing Mapped Modifier from card ", holder);
        // The holder files the modifier under the target's element ID and the property key, so
        // removal passes the same pair that doCommand used.
        holder->removeMappedModifier(mTarget ? mTarget->getElementID() : 0, getPropertyKey(), modifier, &mEnvironment);
    } else if (card) {
        card->removeModifier(getPropertyKey(), modifier, &mEnvironment);
    }
    return true;
}

void VXCommandObject_ModifyProperty::setMappedMod(const ValueData& mappedMod)
{
    // Copies only. Unlike the constructor it resolves no expression, so the value must already be
    // an integer to select a holder.
    mMappedMod.copyFrom(mappedMod);
}

BinaryStream& VXCommandObject_ModifyProperty::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject_ModifyProperty::convertComponentToData(stream);
    mMappedMod.convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_ModifyProperty::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject_ModifyProperty::reconstructComponentFromData(stream));
    // Follows the base data, matching the order in which it was written.
    hv_require_read(mMappedMod.reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
