/*
 * Takes a card out of the game by destroying it, or by removing it instead when a keyword asks for
 * that. Construction from an environment already marks the target dead and picks the event
 * announced beforehand. doCommand then settles the outcome: refused, already done, prevented,
 * removed or destroyed. The discard, the second event and the message are follow-up commands, and
 * the command's own emitted event is changed to fit the outcome.
 */
#include "rules/command/vxcommandobject_destroy.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/command/commandobject_discard.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/command/commandresult.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/property/archetype.h"
#include "rules/command/damagecard.h"
#include "rules/command/storetextmessage.h"
#include "rules/command/targetkeyword.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

namespace {

// Tested twice: at construction to choose the event announced beforehand, and in doCommand to
// choose the outcome.
constexpr int32_t kRemoveRatherThanDestroyKeyword = 20150;
// Announced before a card is destroyed, or before it is removed instead, and
// after it is gone.
constexpr int32_t kDestroyEvent = 20142;
constexpr int32_t kRemoveEvent = 20188;
constexpr int32_t kDestroyedEvent = 20123;
// Used by both outcomes: as the command's own event for a removal, and through a dummy event for a
// destruction.
constexpr int32_t kRemovedEvent = 20139;
constexpr int32_t kPreventDestroyKeyword = 20172;
constexpr int32_t kNegatedKeyword = 20138;
// Set on the card when it is removed, not when it is destroyed.
constexpr int32_t kRemovedKey = 24029;
constexpr int32_t kZapType = 20016;
constexpr int32_t kGatewayType = 20033;
constexpr int32_t kDestroyedByMessage = 10082;
constexpr int32_t kDestroyedItselfMessage = 10216;
constexpr int32_t kDestroyedNowhereMessage = 10224;
constexpr int32_t kEscapedMessage = 10083;
constexpr int32_t kRemovedMessage = 10086;

ValueData flagValue(bool flag)
{
    ValueData value;
    value.setBoolean(flag);
    return value;
}

} // namespace

VXCommandObject_Destroy::VXCommandObject_Destroy()
{
    mCommandTypeName = "VXCommandObject_Destroy";
    mEmittedPreEvent = kDestroyEvent;
    mEmittedEvent = kDestroyedEvent;
}

// The environment must not be null, since it is read here directly. The source and target ids go
// into the command's own environment.
VXCommandObject_Destroy::VXCommandObject_Destroy(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_Destroy";
    mEmittedPreEvent = kDestroyEvent;
    mEmittedEvent = kDestroyedEvent;
    if (Card* origin = environment->getOriginCard())
        mEnvironment.setInt(kLastActionSourceKey, origin->getElementID());
    if (Card* target = environment->getTargetCard()) {
        mEnvironment.setInt(kLastActionTargetKey, target->getElementID());
        // The card counts as dead from here, before doCommand has run. In this class, only a
        // prevented destruction takes the mark off again.
        target->setProperty(damagecard::kDeadKey, flagValue(true));
        if (targetHasKeyword(environment, kRemoveRatherThanDestroyKeyword))
            mEmittedPreEvent = kRemoveEvent;
    }
}

bool VXCommandObject_Destroy::doCommand(CommandResult& result)
{
    Game* game = getGame();
    auto* target = dynamic_cast<VXCard*>(mEnvironment.getTargetCard());
    mEnvironment.traceCard("VXCommandObject_Destory::doCommand: ", target);
    if (!target)
        return false;
    if (target->isCardType(kGatewayType) || target->isCardType(VXCard::kNodeType)) {
        // Nothing else changes: the dead mark stays.
        game->log("Card is a node or gateway, bailing.");
        return false;
    }
    // Every hit that leaves a unit without hull destroys it: a later one
    // finds it destroyed and neither destroys nor tells it again. A card that
    // never entered play (one in a hand) is still discarded.
    if (isAlreadyDestroyed(*target)) {
        game->log("Card already destroyed, nothing to destroy.");
        mEmittedEvent = 0;
        return false;
    }
    // Settled once, since the escape, the removal and the destruction each need it for their
    // message.
    const bool announced = isAnnounced(target);
    MessageParameterList parameters;
    // Prevention works once: the keyword is used up and the dead mark is lifted, so a later
    // command can destroy the card. The test comes after the one for an already destroyed card,
    // which therefore does not use the keyword up.
    if (target->hasKeyword(kPreventDestroyKeyword)) {
        game->log("Card has prevent destroy. Removing keyword and aborting.");
        target->removeKeyword(kPreventDestroyKeyword);
        target->removeProperty(damagecard::kDeadKey);
        mEmittedEvent = 0;
        if (announced)
            announce(result, kEscapedMessage, parameters);
        return true;
    }
    // The default constructor marks nothing, so a command read from a stream sets the mark here.
    target->setProperty(damagecard::kDeadKey, flagValue(true));
    if (target->hasKeyword(kRemoveRatherThanDestroyKeyword)) {
        game->log("removing rather than destroying");
        target->setProperty(kRemovedKey, flagValue(true));
        result.addFollowUpCommand(new CommandObject_Discard(&mEnvironment, 1));
        // Replaces the destroyed event, so a removal does not count as a destruction for whatever
        // reacts to these events.
        mEmittedEvent = kRemovedEvent;
        if (announced)
            announce(result, kRemovedMessage, parameters);
        return true;
    }
    result.addFollowUpCommand(new CommandObject_Discard(&mEnvironment, 1));
    // A command has one emitted event, and here that is the destroyed event. The dummy event
    // carries the removed event as well, added after the discard.
    auto* removed = new CommandObject_DummyEvent(&mEnvironment);
    removed->setEmittedEvent(kRemovedEvent);
    result.addFollowUpCommand(removed);
    if (announced)
        announceDestruction(result, target);
    return true;
}

// A destroyed card has been discarded: it lies in its owner's discard pile,
// or, owned by nobody, nothing holds it any more.
bool VXCommandObject_Destroy::isAlreadyDestroyed(const VXCard& target)
{
    if (target.isInPlay())
        return false;
    // For a card in a hand the holder is not the discard pile, so the result is false and the card
    // is still discarded. The result is also false when a held card has no owner, or its owner has
    // no play area.
    const PlayElement* holder = target.getContainingElement();
    if (!holder)
        return true;
    const Player* owner = target.getPlayer();
    const PlayerPlayArea* area = owner ? owner->getPlayArea() : nullptr;
    return area && holder == area->getDiscardPile();
}

bool VXCommandObject_Destroy::isAnnounced(VXCard* target)
{
    const int32_t type = target->getIntegerProperty(Card::kCardTypeKey);
    // These cards are destroyed without a message, whatever destroyed them.
    if (type == kZapType || type == VXCard::kTravelGroupType || type == 0 || target->hasKeyword(kNegatedKeyword))
        return false;
    // Without an origin, or with the galaxy as origin, there is no card to name as the cause, so
    // nothing is told.
    Card* origin = mEnvironment.getOriginCard();
    if (!origin || origin->isCardType(VXCard::kGalaxyType))
        return false;
    // A card that destroys itself is told of only if it is no marker and has a card number above
    // 0.
    if (origin == target)
        return type != VXCard::kMarkerType && target->getIntegerProperty(Archetype::kCardNumberKey) > 0;
    return true;
}

void VXCommandObject_Destroy::announceDestruction(CommandResult& result, VXCard* target)
{
    MessageParameterList parameters;
    // The place is worked out in this call, not when the message command runs. A card without a
    // location gets a message that has no place in it.
    VXCard* location = target->getLocationCard();
    if (!location) {
        announce(result, kDestroyedNowhereMessage, parameters);
        return;
    }
    std::string where = "in hyperspace";
    // A node is named, as in "at" followed by its name; any other location, such as a travel
    // group, reads as hyperspace.
    if (location->isCardType(VXCard::kNodeType)) {
        std::string markup;
        where = "at " + location->getNameMarkup(markup);
    }
    addMessageParameter(parameters, "#location#", where);
    announce(result, mEnvironment.getOriginCard() == target ? kDestroyedItselfMessage : kDestroyedByMessage,
             parameters);
}

void VXCommandObject_Destroy::announce(CommandResult& result, int32_t messageID, MessageParameterList& parameters)
{
    result.addFollowUpCommand(storeTextMessage(messageID, parameters, &mEnvironment));
}

BinaryStream& VXCommandObject_Destroy::convertComponentToData(BinaryStream& stream) const
{
    // Adds nothing to the base command's data, so the reader checks just the header, the base part
    // and the end.
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_Destroy::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
