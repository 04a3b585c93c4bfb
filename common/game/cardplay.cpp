/*
 * Carries a card into and out of play, onto a bearer and to the discard pile. enterPlay and
 * leavePlay keep mInPlay in step with the card's installed actions, modifiers and effects.
 * Discarding first sends the cards collected from this card to their piles and then passes the
 * pile to a move hook, with mBeingDiscarded set only during the first step. The hooks defined here
 * just report success, whereas attaching to a card goes through moveTo. Changes that must be
 * displayed are queued with the game as display actions.
 */
#include "common/game/card.h"

#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/client/displayaction.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/rules/evaluationenvironment.h"

#include <algorithm>

// Play state, attachment and discard

namespace {

constexpr int32_t kAttachedDisplayAction = 114;
constexpr int32_t kCloneRemovedDisplayAction = 121;
// The position mode the movement hooks get from the generic card.
constexpr int32_t kMoveHookMode = 2;

// Marks a card as being discarded while it lives.
class BeingDiscardedMark
{
public:
    explicit BeingDiscardedMark(bool& beingDiscarded) : mBeingDiscarded(beingDiscarded) { mBeingDiscarded = true; }
    // Clears the flag on every way out of the scope, exceptions included. It sets false rather
    // than the former value, so marks on the same card must not be nested.
    ~BeingDiscardedMark() { mBeingDiscarded = false; }
    // A copy would clear the flag when it died, while the first mark was still meant to hold.
    BeingDiscardedMark(const BeingDiscardedMark&) = delete;
    BeingDiscardedMark& operator=(const BeingDiscardedMark&) = delete;

private:
    bool& mBeingDiscarded;
};

} // namespace

// The flag alone is not enough: the card must also turn up among the cards that the game collects.
bool Card::isInPlayInGame()
{
    if (!mInPlay)
        return false;
    CardList cards;
    getGame()->collectAllCards(cards);
    return std::find(cards.begin(), cards.end(), this) != cards.end();
}

bool Card::enterPlay(EvaluationEnvironment* environment)
{
    const int32_t enteredPlayValue = getAttributeValue(kEnteredPlayAttributeKey, environment);
    // Zero or a negative value stores nothing, so a value from an earlier entry would remain.
    if (enteredPlayValue > 0) {
        ValueData value;
        value.setInteger(enteredPlayValue);
        setProperty(kEnteredPlayValueKey, value);
    }
    Game* game = getGame();
    game->log("setting turn entered play on card %d", getElementID());
    ValueData turn;
    turn.setInteger(game->getTurnNumber());
    setProperty(kTurnEnteredPlayKey, turn);
    // The turn is recorded and the flag set before the game installs the card's actions, so that
    // step already sees a card in play.
    mInPlay = true;
    return game->addInstalledActionsFromCard(this);
}

// The flag falls before modifiers and effects are removed, so code run by the removal sees a card
// out of play. The result is that of removeCardEffects, which leavePlayAndConfirm replaces with
// true.
bool Card::leavePlay(const ValueData* value)
{
    mInPlay = false;
    removeAllModifiers();
    return getGame()->removeCardEffects(this);
}

bool Card::leavePlayAndConfirm(const ValueData* value)
{
    leavePlay(value);
    return true;
}

// Appends to the caller's list and leaves out contained elements that are not cards.
void Card::getContainedCards(int32_t containmentType, CardList& cards)
{
    for (PlayElement* element : getContainedElements(containmentType)) {
        if (auto* card = dynamic_cast<Card*>(element))
            cards.push_back(card);
    }
}

bool Card::moveToElement(PlayElement* element)
{
    return moveHook(element, kMoveHookMode);
}

bool Card::moveHook(PlayElement* element, int32_t mode)
{
    return true;
}

bool Card::discardMoveHook(PlayElement* element, int32_t mode)
{
    return true;
}

bool Card::spareMoveHook(PlayElement* element, int32_t mode)
{
    return true;
}

bool Card::attachTo(PlayElement* element)
{
    auto* bearer = dynamic_cast<Card*>(element);
    // Only a card can be a bearer. Another element, or null, takes the ordinary move path without
    // a notice.
    if (!bearer)
        return moveToElement(element);
    Game* game = getGame();
    PlayElement* container = getContainingElement();
    auto* notice = new DisplayAction(kAttachedDisplayAction);
    notice->addArg(game->getGameID());
    notice->addArg(getElementID());
    // The notice must be built before moveTo, while the old container is still known; 0 stands for
    // none.
    notice->addArg(container ? container->getElementID() : 0);
    notice->addArg(bearer->getElementID());
    notice->addArg(1);
    game->queueDisplayAction(notice);
    if (auto* formerBearer = dynamic_cast<Card*>(container)) {
        logToGame("DOING ATTACHTO");
        // What this card gave its former bearer is withdrawn before the new bearer takes over, or
        // the old one would keep the modifiers.
        formerBearer->removeModifiersFromAllKeys(this, false);
        game->removeCommandFromCard(this);
    }
    moveTo(bearer, kBorneContainmentType);
    return true;
}

// Withdraws the card's modifiers from the bearer and then discards the card. The result is false
// when its discard is already under way.
bool Card::detachFrom(PlayElement* element)
{
    if (auto* bearer = dynamic_cast<Card*>(element))
        bearer->removeModifiersFromAllKeys(this, false);
    return moveToDiscardPile();
}

// The pile is looked up before the card counts as being discarded, and the
// mark goes whatever happens to the borne cards, so that a failed discard
// leaves the card free to be discarded later.
PilePlayArea* Card::discardBorneCards()
{
    const Player* player = getPlayer();
    hv_assert(player);
    PilePlayArea* discardPile = player->getPlayArea() ? player->getPlayArea()->getDiscardPile() : nullptr;
    hv_assert(discardPile);
    // The mark ends when this method returns, so it no longer holds when the callers run their
    // move hook.
    const BeingDiscardedMark mark(mBeingDiscarded);
    discardAttachedCards();
    return discardPile;
}

// Differs from moveToDiscardPile in using discardMoveHook and in not asking whether a discard is
// already running.
bool Card::discard(const ValueData* value)
{
    return discardMoveHook(discardBorneCards(), kMoveHookMode);
}

bool Card::moveToDiscardPile()
{
    // Stops a card from being discarded again from within the discard of its own borne cards.
    if (mBeingDiscarded)
        return false;
    return moveToElement(discardBorneCards());
}

void Card::discardAttachedCards()
{
    CardList cards;
    collectAllCards(cards);
    // The cards are gathered before the first one moves, so the moves do not disturb the walk,
    // which runs from the last collected to the first. The card itself is skipped.
    for (auto card = cards.rbegin(); card != cards.rend(); ++card) {
        if (*card != this)
            (*card)->moveToDiscardPile();
    }
}

void Card::releaseContainedCards()
{
    CardList cards;
    collectAllCards(cards);
    for (auto card = cards.rbegin(); card != cards.rend(); ++card) {
        if (*card == this)
            continue;
        // Both sides of the link are cut: the container's record of the card and the card's
        // pointer back. The released cards are not placed anywhere else.
        if (PlayElement* container = (*card)->getContainingElement())
            container->removeContainedElementFromAll(*card);
        (*card)->setContainingElement(nullptr);
    }
}

// Registers this card with the game under a further number and returns it. removeCardFromGame
// takes such a number and drops the registration again.
int32_t Card::takeNewElementID()
{
    const int32_t number = getGame()->nextElementNumber(getPlayerID());
    getGame()->setClonePlayElement(number, this);
    return number;
}

bool Card::removeCardFromGame(int32_t number)
{
    Game* game = getGame();
    auto* notice = new DisplayAction(kCloneRemovedDisplayAction);
    notice->addArg(game->getGameID());
    notice->addArg(number);
    game->queueDisplayAction(notice);
    game->removeClonePlayElement(number);
    return true;
}
