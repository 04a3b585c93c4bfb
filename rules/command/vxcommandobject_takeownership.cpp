/*
 * Gives the environment's target card to the acting player, as owner and controller at once.
 * doCommand reads the old holders, writes both properties and queues a display action, then goes
 * by card type: an entity may move to another fleet, a node may lose its holdings and raises an
 * event, and other cards are finished at that point. Nothing beyond the base command's state is
 * archived, because player and target come from the environment when the command runs.
 */
#include "rules/command/vxcommandobject_takeownership.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/command/commandobject_emittextmessage.h"
#include "common/messages/message.h"
#include "rules/command/controlchange.h"
#include "rules/command/travelsupport.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxplayer.h"

VXCommandObject_TakeOwnership::VXCommandObject_TakeOwnership()
{
    mCommandTypeName = "VXCommandObject_TakeOwnership";
}

VXCommandObject_TakeOwnership::VXCommandObject_TakeOwnership(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_TakeOwnership";
}

BinaryStream& VXCommandObject_TakeOwnership::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

// Reads mirror the writes above: header, base command, end. A field added to one side has to go to
// the same place in the other.
bool VXCommandObject_TakeOwnership::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}

namespace {

constexpr int32_t kOwnerShownAction = 20023;
constexpr int32_t kSystemTakenMessage = 10094;
// The acting player reads "You", every other player the actor's name.
constexpr int32_t kActorAndOthersTarget = 3;

} // namespace

bool VXCommandObject_TakeOwnership::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_TakeOwnership::doCommand ");
    Player* player = mEnvironment.getPlayer();
    if (!player) {
        mEnvironment.trace("couldn't get player.");
        return false;
    }
    auto* target = dynamic_cast<VXCard*>(mEnvironment.getTargetCard());
    if (!target) {
        mEnvironment.trace("couldn't get target.");
        return false;
    }
    // Both old values have to be read before the properties are overwritten, since the comparisons
    // below decide from them whether anything changed.
    const int32_t oldController = target->getControllerPlayerID();
    const int32_t oldOwner = attributeOf(*target, VXCard::kOwnerKey);
    const int32_t newController = player->getPlayerID();
    // The two properties store the element ID of the player's holder card, not the player ID that
    // newController holds.
    const int32_t holderID = player->getHolderCard()->getElementID();
    target->setProperty(VXCard::kOwnerKey, integerValueOf(holderID));
    target->setProperty(VXCard::kControllerKey, integerValueOf(holderID));
    // Read back through the same call as oldOwner, so that the later comparison sets like against
    // like.
    const int32_t newOwner = attributeOf(*target, VXCard::kOwnerKey);
    const int32_t realController = realControllerOf(*target);
    mEnvironment.trace("oldControllerID: %d, newControllerID: %d, oldOwnerID: %d, newOwnerID: %d, realControllerID: %d",
                       oldController, newController, oldOwner, newOwner, realController);
    auto* game = static_cast<VXGame*>(getGame());
    game->queueIntegerAction(kOwnerShownAction, {target->getElementID(), newController});
    if (target->isCardType(VXCard::kEntityType)) {
        // An entity that the player already controlled stays in its fleet: from player 1 to player
        // 2 it moves, from 2 to 2 it does not.
        if (oldController != newController)
            moveToNewFleet(*game, *target, newController);
        return true;
    }
    if (!target->isCardType(VXCard::kNodeType))
        return true;
    mEnvironment.trace("Card is node type.");
    // realController was worked out after both properties were written, so a node loses its
    // holdings only if that result differs from the former controller.
    if (oldController != realController)
        clearSystemHoldings(*game, *target);
    auto* vxPlayer = dynamic_cast<VXPlayer*>(player);
    // A player that is not a VXPlayer counts as not neutral, so the message goes out for it too.
    if (oldOwner != newOwner && !(vxPlayer && vxPlayer->isNeutralPlayer())) {
        Message message;
        message.setMessageID(kSystemTakenMessage);
        MessageParameterList parameters;
        result.addFollowUpCommand(
            new CommandObject_EmitTextMessage(message.getText(), kActorAndOthersTarget, parameters, &mEnvironment));
    }
    // Only nodes get this far: entities and other cards have returned without setting the event or
    // its controller value.
    mEnvironment.setInt(kNewControllerKey, realController);
    mEmittedEvent = kSystemChangedHandsEvent;
    return true;
}

bool VXCommandObject_TakeOwnership::undoCommand()
{
    mEnvironment.trace("VXCommandObject_TakeOwnership::undoCommand ");
    return true;
}
