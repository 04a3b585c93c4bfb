/*
 * Moves the environment's origin card in one of four ways picked by mProperty: discard, attach,
 * permanent move or expiring move. The constructor settles the player, the events to emit and the
 * card's original location while the card is still in its old place. doCommand then makes the
 * move, and undoCommand ends an attachment or an expiring move. Discards in both directions first
 * ask findAlternateDiscardArea for a place named by the current action and otherwise use the
 * discard pile.
 */
#include "common/command/commandobject_move.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/command/commandobject_discard.h"
#include "common/command/commandresult.h"
#include "common/command/storedreferences.h"
#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/property/action.h"

#include <algorithm>

namespace {

// Gives null when the player or the play area is missing. Callers check their own element for null
// before comparing, so two nulls do not pass for a match.
PlayElement* handOf(const Player* player)
{
    return player && player->getPlayArea() ? player->getPlayArea()->getHand() : nullptr;
}

PlayElement* drawDeckOf(const Player* player)
{
    return player && player->getPlayArea() ? player->getPlayArea()->getDrawDeck() : nullptr;
}

} // namespace

CommandObject_Move::CommandObject_Move(EvaluationEnvironment* environment, int32_t property)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_Move";
    mPlayer = environment->getPlayer();
    Card* card = environment->getOriginCard();
    mOriginatingCard = card;
    mTarget = environment->getTarget();
    // The player is taken from the environment first, then from the target's player id, and last
    // from the card; the assertion below fails only when all three give nothing.
    if (!mPlayer && mTarget)
        mPlayer = getGame()->getPlayer(mTarget->getPlayerID());
    if (!mPlayer && card)
        mPlayer = card->getPlayer();
    hv_assert(mPlayer);
    mProperty = property;
    // Neither kind can be taken back: undoCommand treats both as an error if it gets as far as its
    // switch.
    if (property == kDiscardMove || property == kPermanentMove)
        mWillExpire = false;
    // Without a card the move keeps its defaults: doCommand then reports the
    // missing card through its assertion instead of the steps below reading
    // through null.
    if (!card)
        return;
    forgetRevealedCard(environment, card);
    chooseEvents(card);
    // Has to be noted before the move, because undoCommand decides by it whether an expiring card
    // is discarded.
    mOriginalLocation = card->getContainingElement();
    // Moving a card that another one bears is announced beforehand, with the card and its target
    // recorded as source and target of the last action.
    if (card->getCurrentContainmentType() == kBorneContainmentType) {
        mEmittedPreEvent = kBorneCardMovePreEvent;
        mEnvironment.setLastActionSource(card);
        if (mTarget)
            mEnvironment.setLastActionTarget(mTarget);
    }
}

// The rule's own environment keeps the list, not the command's copy.
void CommandObject_Move::forgetRevealedCard(EvaluationEnvironment* environment, Card* card)
{
    CardList revealed;
    environment->getRevealedCards(revealed);
    if (revealed.empty())
        return;
    environment->trace("Checking to see if card to be moved is in the revealed cards list.");
    const auto found = std::find(revealed.begin(), revealed.end(), card);
    if (found == revealed.end())
        return;
    environment->trace("Card is in the revealed cards list. removing");
    revealed.erase(found);
    // The erase above changed only a local list, so it takes effect through this call.
    environment->setRevealedCards(revealed);
}

// The target outranks the kind of move. A kDiscardMove aimed at the player's draw deck emits 0,
// one aimed at the player's hand emits kTakenIntoHandEvent, and any other emits kDiscardEvent.
void CommandObject_Move::chooseEvents(Card* card)
{
    mEmittedEvent = mProperty == kDiscardMove ? kDiscardEvent : 0;
    if (mTarget && mTarget == drawDeckOf(mPlayer)) {
        mEmittedEvent = 0;
    } else if (mTarget && mTarget == handOf(mPlayer)) {
        mEmittedEvent = kTakenIntoHandEvent;
        // The event belongs to the card's player, who can differ from mPlayer, whose hand was
        // compared.
        mEnvironment.setEventPlayer(card->getPlayer());
    }
}

// Compares with the hand of the card's own player, not of mPlayer, so a move into someone else's
// hand neither discards carried cards nor counts as a draw.
bool CommandObject_Move::goesToOwnersHand(Card* card) const
{
    const Player* owner = card->getPlayer();
    return owner && mTarget && mTarget == handOf(owner);
}

// The cards it carries do not go home with a card: they are discarded after
// the move, in the order they are collected.
void CommandObject_Move::addDiscardsOfCarriedCards(CommandResult& result, Card* card)
{
    CardList carried;
    card->collectAllCards(carried);
    for (Card* element : carried) {
        if (!element || element == card)
            continue;
        mEnvironment.traceCard("Adding discard of card: ", element);
        // Each discard gets its own copy of the environment with the carried card as target, so
        // this command's environment keeps its own target.
        EvaluationEnvironment discardEnvironment;
        discardEnvironment.copyFrom(&mEnvironment);
        discardEnvironment.setTarget(element);
        result.addFollowUpCommand(new CommandObject_Discard(&discardEnvironment, CommandObject_Discard::kOrdinaryDiscard));
    }
}

bool CommandObject_Move::doCommand(CommandResult& result)
{
    hv_assert(mOriginatingCard);
    Card* card = mOriginatingCard;
    const bool toOwnersHand = goesToOwnersHand(card);
    // Carried cards are collected before the switch moves the card, while they are still on it.
    if (toOwnersHand)
        addDiscardsOfCarriedCards(result, card);
    switch (mProperty) {
    case kDiscardMove:
        mEnvironment.setMoveOriginCard(card);
        discardCard(card);
        return true;
    case kAttachMove:
        hv_assert(mTarget);
        // A target that is not a card attaches nothing, and the command still counts as done.
        if (auto* bearer = dynamic_cast<Card*>(mTarget))
            card->attachTo(bearer);
        return true;
    case kPermanentMove:
    case kExpiringMove:
        hv_assert(mTarget);
        // Any such move into the owner's hand counts as a card drawn this turn, wherever the card
        // came from; outside a turn nothing is counted.
        if (toOwnersHand && getGame()->getCurrentTurn())
            getGame()->getCurrentTurn()->addCardDrawn(card->getPlayerID());
        card->moveHook(mTarget, mMovePosition);
        return true;
    default:
        // A move of no known kind changes nothing; it is logged and counts
        // as done.
        getGame()->log("Move got invalidkey! %d", mProperty);
        return true;
    }
}

// The position is asked for only once an area is found, which already implies a current action.
void CommandObject_Move::discardCard(Card* card)
{
    if (PlayElement* area = findAlternateDiscardArea())
        card->moveHook(area, getAlternateDiscardPosition());
    else
        card->moveToDiscardPile();
}

// The card never goes back where it came from: a move that expires is
// discarded, unless it was taken out of the player's hand.
bool CommandObject_Move::undoCommand()
{
    // This reads the flag on the environment; when it is off, the undo reports success and leaves
    // the card where it is.
    if (!mEnvironment.getWillExpire()) {
        mEnvironment.trace("Will Expire set to false on environment.");
        return true;
    }
    switch (mProperty) {
    case kDiscardMove:
    case kPermanentMove:
        hvAssertFailed("false", __FILE__, __LINE__);
    case kAttachMove:
        hv_assert(mOriginatingCard);
        hv_assert(mTarget);
        mOriginatingCard->detachFrom(mTarget);
        break;
    case kExpiringMove: {
        hv_assert(mOriginatingCard);
        const PlayElement* destination = mOriginalLocation;
        hv_assert(destination);
        // Both sides are compared by the location noted in the constructor, not by where the card
        // is now.
        if (mPlayer && destination == handOf(mPlayer))
            break;
        if (PlayElement* area = findAlternateDiscardArea())
            mOriginatingCard->moveToElement(area);
        else
            mOriginatingCard->moveToDiscardPile();
        break;
    }
    default:
        break;
    }
    return true;
}

// Returns null whenever the ordinary discard pile applies: without a current action, without an
// area code on it, or without a play area for the player.
PlayElement* CommandObject_Move::findAlternateDiscardArea()
{
    const Action* action = mEnvironment.getCurrentAction();
    if (!action)
        return nullptr;
    const Card* cause = mEnvironment.getDiscardCauseCard();
    // The action's area applies only if no card caused the discard or the moved card caused it
    // itself; a discard caused by another card goes to the ordinary pile.
    if (cause && cause != mOriginatingCard)
        return nullptr;
    const int32_t code = action->getDiscardArea();
    if (code == 0)
        return nullptr;
    mEnvironment.trace("Found alternate discard area! %d", code);
    if (!mPlayer || !mPlayer->getPlayArea())
        return nullptr;
    // The code is resolved in mPlayer's play area, which need not be that of the card's own
    // player.
    return mPlayer->getPlayArea()->getPlayAreaByEnum(code, &mEnvironment);
}

int32_t CommandObject_Move::getAlternateDiscardPosition()
{
    const Action* action = mEnvironment.getCurrentAction();
    if (!action)
        return kBottomPosition;
    const int32_t position = action->getDiscardAreaPosition();
    mEnvironment.trace("Found alternate discard area Position! %d", position);
    return position;
}

BinaryStream& CommandObject_Move::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mProperty);
    // The location is saved as an element id, so restoring needs that element to be in the game
    // already.
    stream.writeInt(storedElementID(mOriginalLocation));
    stream.writeInt(storedPlayerID(mPlayer));
    stream.writeInt(mMovePosition);
    stream.writeInt(mCloneID);
    stream.writeInt(mHolderEvent);
    return endWriting(stream);
}

bool CommandObject_Move::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mProperty));
    int32_t locationID = 0;
    hv_require_read(stream.readInt(locationID));
    hv_require_read(findStoredElement(getGame(), locationID, mOriginalLocation));
    hv_require_read(readStoredPlayer(stream, getGame(), mPlayer));
    hv_require_read(stream.readInt(mMovePosition));
    // Older streams end sooner: version 1 holds neither of the next two fields and version 2 only
    // the clone id. A field that is absent keeps its present value, and reading it anyway would
    // run past the stored data.
    if (version >= 2)
        hv_require_read(stream.readInt(mCloneID));
    if (version >= 3)
        hv_require_read(stream.readInt(mHolderEvent));
    hv_require_read(endReading(stream));
    return true;
}
