/*
 * Gives the environment's player control of the target card by adding a static modifier to its
 * controller attribute, and ends that control by removing the modifier. doCommand records the
 * modifier's element ID, which is streamed, and undoCommand finds the modifier through it. Both
 * compare the controller before and after, queue a controller for display, and call changeHands
 * only if control really moved. Control is compared by holder card ID, while the display and the
 * fleets work with player IDs.
 */
#include "rules/command/vxcommandobject_takecontrol.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/command/controlchange.h"
#include "rules/command/travelsupport.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxattributemodifier.h"

VXCommandObject_TakeControl::VXCommandObject_TakeControl()
{
    mCommandTypeName = "VXCommandObject_TakeControl";
}

VXCommandObject_TakeControl::VXCommandObject_TakeControl(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_TakeControl";
}

BinaryStream& VXCommandObject_TakeControl::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    // Only the modifier's ID is written, so a loaded command can be undone as long as the game
    // still has that element.
    stream.writeInt(mModifierID);
    return endWriting(stream);
}

bool VXCommandObject_TakeControl::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mModifierID));
    hv_require_read(endReading(stream));
    return true;
}

namespace {

constexpr int32_t kControllerShownAction = 20024;

} // namespace

bool VXCommandObject_TakeControl::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_TakeControl::doCommand ");
    VXCard* target = takenCard();
    if (!target)
        return false;
    Player* player = mEnvironment.getPlayer();
    // Read before the modifier is added, as the old controller decides below whether the card
    // changes hands.
    const int32_t oldControllerCard = controllerCardOf(*target);
    const int32_t newController = player->getPlayerID();
    // The attribute's value is the ID of the player's holder card, not the player's own ID, so the
    // player must have such a card.
    const int32_t newControllerCard = player->getHolderCard()->getElementID();
    mEnvironment.trace("oldControllerID: %d, newControllerID: %d, newControllerCardID: %d", oldControllerCard,
                       newController, newControllerCard);
    auto* modifier = new VXAttributeModifier;
    modifier->setGame(getGame());
    // Static also where no action names a kind, as for the change of a
    // system's type.
    modifier->setModifierType(kStaticAttributeModifierType);
    const ValueData value = integerValueOf(newControllerCard);
    modifier->setup(mEnvironment.getOriginCard(), mEnvironment.getCurrentAction(), VXCard::kControllerKey, &value,
                    nullptr, &mEnvironment);
    // Set a second time so that the type is static whatever setup has made of it.
    modifier->setModifierType(kStaticAttributeModifierType);
    target->addModifier(VXCard::kControllerKey, modifier, &mEnvironment);
    // The take counts at once, on every seat alike: the controller that the
    // card cached before it for this change is worked out again.
    controllerCardOf(*target);
    // Kept for undoCommand, which has no other way to tell this modifier from others on the same
    // attribute.
    mModifierID = modifier->getElementID();
    auto* game = static_cast<VXGame*>(getGame());
    // Sent even when the player already controlled the card; only the step after it depends on a
    // real change.
    game->queueIntegerAction(kControllerShownAction, {target->getElementID(), newController});
    if (oldControllerCard != newControllerCard)
        changeHands(*game, *target, newController);
    return true;
}

bool VXCommandObject_TakeControl::undoCommand()
{
    mEnvironment.trace("VXCommandObject_TakeControl::undoCommand ");
    VXCard* target = takenCard();
    if (!target)
        return false;
    // An ID that leads to no element, or to one of another type, ends the undo before anything has
    // changed.
    auto* modifier = dynamic_cast<VXAttributeModifier*>(getGame()->getPlayElement(mModifierID));
    if (!modifier) {
        mEnvironment.trace("couldn't get modifier to undo!");
        return false;
    }
    Game* game = getGame();
    // Taken while the modifier is still in force; the same call after its removal gives the
    // controller to go back to.
    const int32_t takenCardID = controllerCardOf(*target);
    const int32_t takingPlayer = playerOfHolderCard(*game, takenCardID);
    target->removeModifier(VXCard::kControllerKey, modifier, &mEnvironment);
    mModifierID = 0;
    const int32_t restoredCardID = controllerCardOf(*target);
    const int32_t restoredPlayer = playerOfHolderCard(*game, restoredCardID);
    std::vector<AttributeModifier*>* remaining = nullptr;
    // True when other modifiers still bear on the controller once this one is gone.
    const bool stillTaken = target->getModifierList(VXCard::kControllerKey, remaining) && remaining &&
                            !remaining->empty();
    // The restored player is announced only if that is the taking player and another modifier
    // remains. If player 2 took the card and it returns to player 1, the neutral player is
    // announced; if player 2 still holds it through a second modifier, player 2 is.
    const bool announceNeutral = !(restoredPlayer == takingPlayer && stillTaken);
    mEnvironment.trace("oldControllerID: %d, newControllerID: %d, oldControllerCardID: %d, sendNeutralController: %d",
                       restoredPlayer, takingPlayer, restoredCardID, announceNeutral ? 1 : 0);
    auto* vxGame = static_cast<VXGame*>(game);
    vxGame->queueIntegerAction(kControllerShownAction, {target->getElementID(), announceNeutral
                                                                                     ? vxGame->getNeutralPlayerID()
                                                                                     : restoredPlayer});
    // Passes on the restored player even where the display was told of the neutral one.
    if (restoredCardID != takenCardID)
        changeHands(*vxGame, *target, restoredPlayer);
    return true;
}

// The shared entry check of do and undo. It requires a player, which doCommand dereferences, and
// then a target that is a VXCard; if either is missing it traces the reason and returns null.
VXCard* VXCommandObject_TakeControl::takenCard()
{
    if (!mEnvironment.getPlayer()) {
        mEnvironment.trace("couldn't get player.");
        return nullptr;
    }
    auto* target = dynamic_cast<VXCard*>(mEnvironment.getTargetCard());
    if (!target)
        mEnvironment.trace("couldn't get target.");
    return target;
}

// Settles what follows from a new controller: an entity moves to a new fleet for the given player,
// and a system has its holdings cleared, for which playerID is not used. Cards of other types need
// nothing more.
void VXCommandObject_TakeControl::changeHands(VXGame& game, VXCard& target, int32_t playerID)
{
    if (target.isCardType(VXCard::kEntityType)) {
        moveToNewFleet(game, target, playerID);
    } else if (target.isCardType(VXCard::kNodeType)) {
        mEnvironment.trace("Card is node type.");
        clearSystemHoldings(game, target);
    }
}
