/*
 * Takes a seat's deck, button presses, ditched cards and played actions into the match, and works
 * out which cards a player could act with now. A ditch goes through the state machine of the
 * current turn, while a played action goes straight to the machine's state, provided that is the
 * simultaneous orders state. Both inputs are logged before the state acts on them. Hints run from
 * updateHintsForPlayer through getActiveCards, which in the planning phase adds the playable cards
 * of the hand to what the generic game finds.
 */
#include "rules/game/vxgame.h"

#include "common/all/hverror.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/rules/evaluationenvironment.h"
#include "common/property/deck.h"
#include "common/state/statemachine.h"
#include "rules/game/vxplayer.h"
#include "rules/property/vxdeck.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The action a state takes as the ditch of a card.
constexpr int32_t kDitchActionID = -1;

// The phase in which the hand's cards are played.
constexpr int32_t kHintPlanningPhase = 20040;

// The durations whose commands outlast the card they came from.
constexpr int32_t kNonDiscardDurations[] = {7, 20, 22, 20024, 20025};

} // namespace

// A neutral seat needs no deck; a player that is not a VXPlayer counts as taking part and does
// need one.
bool VXGame::needsDeck(const Player& player) const
{
    return takesPartInOffers(player);
}

// The authority writes the deck into the record, the race first and then
// one line per card, which the replay reads back as the deck.
bool VXGame::setupDeckForPlayer(Player* player, Deck* deck)
{
    // Ownership is taken first, so that an error while writing still frees the deck. It is
    // released to the generic game only once the lines are written.
    std::unique_ptr<Deck> owned(deck);
    const bool written = runGuarded(false, [&] {
        hv_assert(player);
        hv_assert(deck);
        // Only the authority writes; elsewhere the deck passes straight on to the generic set-up.
        if (!isServerMode())
            return true;
        // The prefix and the word after it form the name that the replay looks up, spaces and
        // colons included: seat 2 gives "Player2 Deck: Race:". A change here needs the same change
        // in the replay's deck words.
        const std::string prefix = "Player" + std::to_string(player->getPlayerID()) + " Deck:";
        if (const auto* gameDeck = dynamic_cast<const VXDeck*>(deck))
            logGameCommand("%s Race:\t%d", prefix.c_str(), gameDeck->getRace());
        for (const auto& [archetypeID, instanceNumber] : deck->getCards())
            logGameCommand("%s DrawDeck:\t%d\t%d", prefix.c_str(), archetypeID, instanceNumber);
        return true;
    });
    return written && Game::setupDeckForPlayer(player, owned.release());
}

bool VXGame::isNonDiscardDuration(int32_t duration)
{
    // The numbers are matched one by one and form no range: 22 is found, 21 is not.
    return std::find(std::begin(kNonDiscardDurations), std::end(kNonDiscardDurations), duration)
        != std::end(kNonDiscardDurations);
}

bool VXGame::buttonPressed(int32_t playerID, int32_t buttonID, bool remote)
{
    // The authority stops the presser's clock before the generic game handles the press, so that
    // the handling does not run on that clock.
    if (isServerMode() && isClassicTimerOn()) {
        setClockRunning(playerID, false);
        broadcastClocks();
    }
    return Game::buttonPressed(playerID, buttonID, remote);
}

bool VXGame::ditchCard(int32_t playerID, int32_t cardID, bool remote)
{
    // The answer is what the lambda leaves in result, or false if an error ends it early.
    return runGuarded(false, [&](bool& result) {
        GameTurn* turn = getCurrentTurn();
        hv_assert_quoted(turn, "mCurrentTurn");
        logInput(!remote, "ditchCard\t%d\t%d", playerID, cardID);
        // A ditch takes the same way as an action of the card, and the state can tell it only by
        // the number -1.
        result = turn->getCurrentStateMachine()->actionPlayed(playerID, cardID, kDitchActionID);
        // A refusal is raised as an error only for a remote input; a local one just returns false.
        checkRemoteInput(result, remote, __LINE__, "ditchCard returned false! playerid: %d, cardID: %d, matchID: %d",
                         playerID, cardID, getMatchID());
        clearLoopCheck();
    });
}

bool VXGame::actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID, int32_t originCardID, bool remote,
                          bool selectSet)
{
    return runGuarded(false, [&](bool& result) {
        GameTurn* turn = getCurrentTurn();
        hv_assert_quoted(turn, "mCurrentTurn");
        logInput(!remote, "actionPlayed\t%d\t%d\t%d\t%d", playerID, cardID, actionID, originCardID);
        if (isGameOver()) {
            log("Game is ended, not doing ActionPlayed");
            // Input that arrives after the end is dropped but answered with true, so that the
            // caller does not take it for a refusal.
            result = true;
            return;
        }
        setInputPlayer(playerID);
        setSelectSet(selectSet);
        const StateMachine* machine = turn->findCurrentStateMachine();
        StateMachineState* state = machine ? machine->getCurrentState() : nullptr;
        // In another state, or without a machine, the cast gives null and result stays false.
        if (auto* orders = dynamic_cast<VXSimultaneousQueuedPlayState*>(state)) {
            orders->actionPlayed(playerID, cardID, actionID, originCardID);
            result = true;
        }
        // Reset before the check below, which may raise an error and so leave the lambda.
        setInputPlayer(0);
        checkRemoteInput(result, remote, __LINE__,
                         "actionPlayed returned false! playerid: %d, cardID: %d actionID: %d originCardID: %d "
                         "matchID: %d",
                         playerID, cardID, actionID, originCardID, getMatchID());
    });
}

// Hints

bool VXGame::collectActiveInstalledActions(int32_t playerID, InstalledActionList& actions)
{
    GameTurn* turn = getCurrentTurn();
    hv_assert(turn);
    const int32_t phaseID = turn->getCurrentBroadPhaseID();
    const int32_t eventID = turn->getCurrentEvent();
    log("VXGame::getActiveActionsAndCards. phase: %d event: %d", phaseID, eventID);
    // Gathered in a list of its own first, so that the log names the new records and not those the
    // caller's list already held.
    InstalledActionList installed;
    collectInstalledActions(playerID, phaseID, eventID, installed);
    for (const InstalledAction& record : installed) {
        if (isLoggingEnabled()) {
            std::string name;
            log("Card (%d) %s has action and is active", record.card ? record.card->getElementID() : 0,
                record.card ? record.card->getName(name).c_str() : "");
        }
        actions.push_back(record);
    }
    // Also true when nothing was added but the caller's list was not empty to begin with.
    return !actions.empty();
}

// In the planning phase the hand's cards whose play action is playable
// now come first, then the cards in play.
bool VXGame::getActiveCards(int32_t playerID, CardList& cards)
{
    Player* player = getPlayer(playerID);
    if (!player)
        return false;
    GameTurn* turn = getCurrentTurn();
    // The play area is tested here because collectPlayableHandCards uses it without a test of its
    // own.
    if (turn && turn->getCurrentBroadPhaseID() == kHintPlanningPhase && player->getPlayArea())
        collectPlayableHandCards(*player, cards);
    // The hand's cards are in the list by now, but the answer is the generic game's;
    // updateHintsForPlayer therefore goes by the list.
    return Game::getActiveCards(playerID, cards);
}

void VXGame::collectPlayableHandCards(Player& player, CardList& cards)
{
    EvaluationEnvironment environment;
    player.setupEnvironment(&environment);
    environment.setTestingPreconditions(true);
    environment.setWithEnterState(false);
    environment.setTarget(nullptr);
    environment.setTarget2(nullptr);
    CardList hand;
    player.getPlayArea()->getHand()->collectContainedCards(hand);
    for (Card* card : hand) {
        // Every card is tested in its own copy of the prepared environment, so that its origin
        // card and whatever the test sets there do not reach the next card.
        EvaluationEnvironment cardEnvironment;
        cardEnvironment.copyFrom(&environment);
        cardEnvironment.setOriginCard(card);
        cardEnvironment.setKeepAllTargets(false);
        cardEnvironment.setTestingPreconditions(true);
        cardEnvironment.setWithEnterState(false);
        log("Checking card %d in hand", card->getElementID());
        card->dump(0);
        if (card->hasPlayableAction(&cardEnvironment)) {
            log("Pushing, accepted.");
            cards.push_back(card);
        }
        log("Done");
    }
}

bool VXGame::updateHintsForPlayer(Player* player)
{
    return runGuarded(false, [&](bool& result) {
        hv_assert(player);
        // A client works out hints for its own player only and answers false for others; the
        // authority does so for whichever player is asked.
        if (!isServerMode() && player->getPlayerID() != getMyPlayerID())
            return;
        CardList activeCards;
        getActiveCards(player->getPlayerID(), activeCards);
        log("Done with getActiveCArds.");
        result = !activeCards.empty();
    });
}
