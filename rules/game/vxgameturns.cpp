/*
 * Moves the game from turn to turn and sets the order in which players act. advancePhase passes
 * through to the current turn, which calls back into advanceTurn once its phases are done.
 * advanceTurn either builds turn 0 at the start of the game or archives the old turn, installs a
 * new one and clears what cards remember for a single turn. In both cases the turn gets its game
 * and becomes current before its state machine is created and a phase is entered.
 */
#include "rules/game/vxgame.h"

#include "common/all/hverror.h"
#include "common/client/displayaction.h"
#include "common/game/card.h"
#include "common/game/player.h"
#include "common/networking/game_command/gamecommand_readyforstartofgame.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"

namespace {

constexpr int32_t kFirstTurnPhase = 41;
constexpr int32_t kNextTurnPhase = 20028;
// Actions whose uses are counted per turn.
constexpr int32_t kPerTurnUsePeriod = 1;
constexpr int32_t kVotedForKey = 20734;
constexpr int32_t kInitiativeOrderKey = 20812;
constexpr int32_t kNeutralInitiativeOrder = 4;
constexpr int32_t kInitiativeOrderAction = 20001;

// A null player, or one that is not a VXPlayer, counts as an ordinary seat.
bool isNeutralSeat(const Player* player)
{
    const auto* seat = dynamic_cast<const VXPlayer*>(player);
    return seat && seat->isNeutralPlayer();
}

} // namespace

bool VXGame::advancePhase()
{
    hv_assert_quoted(getCurrentTurn(), "mCurrentTurn");
    return getCurrentTurn()->advancePhase();
}

bool VXGame::advanceTurn()
{
    log("inAdvanceTurn");
    // Before the set-up is done the call only notes that the game is ready for start; setup calls
    // again after setting its flag.
    if (!isGameSetup()) {
        setGameReadyForStart(true);
        log("GameIsSetup = false");
        return false;
    }
    if (!isGameStarted()) {
        log("GameStarted = false");
        setGameStarted();
        setGameReadyForStart(false);
        log("creating StartOfGame");
        if (getCurrentTurn()) {
            log("Overwriting turn pointer!");
            setCurrentTurn(nullptr);
        }
        GameTurn* turn = createGameTurn();
        setCurrentTurn(turn);
        turn->setGame(this);
        // The first turn has number 0, and the first pass through the later branch raises it to 1.
        setTurnNumber(0);
        turn->setTurnNumber(0);
        turn->createStateMachine();
        turn->enterPhase(kFirstTurnPhase);
        if (!isServerMode())
            sendCommandToPlayer(getMyPlayerID(), new GameCommand_ReadyForStartOfGame(this));
        return true;
    }
    if (isGameOver()) {
        log("VXGame::advanceTurn: game is over, not advancing turn.");
        return true;
    }
    log("game is already started.");
    setTurnNumber(getTurnNumber() + 1);
    log("STARTING TURN: %d", getTurnNumber());
    // Has to come before setCurrentTurn below, while the old turn is still the current one.
    archiveCurrentTurn();
    setGameEnded(false);
    // The new turn is current before the cards are collected: the match's
    // play areas are found through the current turn.
    GameTurn* turn = createGameTurn();
    turn->setGame(this);
    turn->setTurnNumber(getTurnNumber());
    setCurrentTurn(turn);
    CardList cards;
    collectAllCards(cards);
    for (Card* card : cards) {
        card->resetActionUses(kPerTurnUsePeriod);
        card->removeProperty(kVotedForKey);
    }
    // The plays queued in the turn before are forgotten on every card, also
    // on those in a hand, a deck or a discard pile, which the collection
    // of the cards in play leaves out.
    forEachPlayElement([](PlayElement* element) {
        if (auto* card = dynamic_cast<VXCard*>(element))
            card->clearQueuedActions();
    });
    // The phase is entered last, so that it begins with the action uses, votes and queued actions
    // already cleared.
    turn->createStateMachine();
    turn->enterPhase(kNextTurnPhase);
    return true;
}

// Adds the cards found through each player's holder card and through the galaxy card to those of
// the generic game. A player without a holder, or a game without a galaxy, adds nothing.
bool VXGame::collectAllCards(CardList& cards)
{
    Game::collectAllCards(cards);
    for (const Player* player : getPlayers()) {
        if (Card* holder = player->getHolderCard())
            holder->collectAllCards(cards);
    }
    if (VXCard* galaxy = getGalaxy())
        galaxy->collectAllCards(cards);
    return true;
}

// Numbers the seats from the first player onwards and wraps round to those before it. With seats
// 1, 2, 3 and a neutral one, and player 2 first, the first pass gives 2 the order 0 and 3 the
// order 1, and the second gives 1 the order 2. The neutral seat has the fixed order 4 and uses up
// no number. If no seat has the given id, the second pass numbers them all in seat order.
void VXGame::setPlayerOrder(int32_t firstPlayerID)
{
    IntIntMap orders;
    int32_t next = 0;
    bool firstFound = false;
    bool seatsBeforeFirst = false;
    // Records an order in the map to be shown and on the holder card together, so the two agree; a
    // player without a holder is only in the map.
    auto give = [&orders](Player* player, int32_t order) {
        orders[player->getPlayerID()] = order;
        if (Card* holder = player->getHolderCard())
            holder->setProperty(kInitiativeOrderKey, integerValueOf(order));
    };
    for (Player* player : getPlayers()) {
        if (isNeutralSeat(player)) {
            give(player, kNeutralInitiativeOrder);
        } else if (firstFound || player->getPlayerID() == firstPlayerID) {
            firstFound = true;
            give(player, next++);
        } else {
            seatsBeforeFirst = true;
        }
    }
    if (seatsBeforeFirst) {
        for (Player* player : getPlayers()) {
            if (player->getPlayerID() == firstPlayerID)
                break;
            if (!isNeutralSeat(player))
                give(player, next++);
        }
    }
    // Queued after both passes, when the map of orders is complete.
    auto* shown = new DisplayAction(kInitiativeOrderAction);
    shown->addArg(getGameID());
    shown->addArg(orders);
    queueDisplayAction(shown);
}
