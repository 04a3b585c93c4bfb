/*
 * Passes the players' inputs to the state machine of the current turn and returns its answer. An
 * entry point typically runs inside runGuarded, writes a log line and then calls the machine's
 * method for that input. Where an input can come from remote, checkRemoteInput turns a refusal
 * into an exception, while a refused local input merely gives false. mInputFlag and
 * mWhoSelectedCard are set just before the machine is called, so that they hold during its work.
 * The end of the file counts repeated actions for each player, to notice when two players keep
 * each other in a loop.
 */
#include "common/all/exception.h"
#include "common/all/hverror.h"
#include "common/all/textutilities.h"
#include "common/game/card.h"
#include "common/game/commandlogtext.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/state/doublepassstate.h"
#include "common/state/pickliststate.h"
#include "common/state/statemachine.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdarg>

namespace {

// More repeats than this in a row make a loop.
constexpr int32_t kInputLoopRepeatLimit = 5;

// The file the errors of refused remote input name.
constexpr const char* kInputErrorFileName = "Game.cpp";

// The macro only marks the text for the translation tools. The lookup in recordActionForLoopCheck
// has to use the same context, "Game", to find the translation.
const char* const kInputLoopText = QT_TRANSLATE_NOOP(
    "Game", "A loop has been detected. This action will no longer be available until another action takes place.");

} // namespace

// The road of an input

StateMachine* Game::inputStateMachine() const
{
    // An input needs a current turn with a state machine. The callers use the returned pointer
    // without a check of their own, so a missing one has to be reported here.
    hv_assert(mCurrentTurn);
    StateMachine* stateMachine = currentStateMachineOrNull();
    if (!stateMachine)
        hvAssertFailed("mCurrentTurn->getCurrentStateMachine()", __FILE__, __LINE__);
    return stateMachine;
}

void Game::logInput(bool keepInHistory, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string line = formatTextV(format, arguments);
    va_end(arguments);
    // The finished line is passed as an argument of "%s", not as the format, because it can hold a
    // player's text, and a percent sign in it would be read as a conversion.
    logGameCommand("%s", line.c_str());
    if (keepInHistory)
        recordClientCommand("%s", line.c_str());
}

void Game::checkRemoteInput(bool accepted, bool remote, int line, const char* format, ...)
{
    // A refused local input ends here without an error, and the caller returns false. Only a
    // refused remote input goes on to throw.
    if (accepted || !remote)
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string message = formatTextV(format, arguments);
    va_end(arguments);
    std::string dump;
    // The states are dumped before the throw, so that the error shows what the machine was waiting
    // for when it refused the input.
    inputStateMachine()->dumpStates(dump);
    // The exception is thrown as a pointer, so a handler has to catch Exception* and not a
    // reference. The line number is that of the calling entry point.
    auto* exception = new Exception;
    exception->setErrorMsg(message);
    exception->setExpression(dump);
    exception->setFileName(kInputErrorFileName);
    exception->setLineNumber(line);
    throw exception;
}

// Entry points

bool Game::canPlayCard(int32_t playerID, int32_t elementID)
{
    return runGuarded(false, [&] {
        Player* player = getPlayer(playerID);
        auto* card = dynamic_cast<Card*>(getPlayElement(elementID));
        // An unknown player, or an element that is not a card, gives false. This is a plain
        // question: it is not logged and does not reach the state machine.
        return player && card && player->canPlayCard(card);
    });
}

bool Game::cardPlayed(int32_t playerID, int32_t cardID, bool remote, bool selectSet)
{
    return runGuarded(false, [&](bool& result) {
        hv_assert(mCurrentTurn);
        logInput(!remote, "cardPlayed\t%d\t%d", playerID, cardID);
        // Has to be set before the call, since the state machine runs within it.
        mInputFlag = selectSet;
        result = inputStateMachine()->cardPlayed(playerID, cardID);
        // A local play calls clearLoopCheck even when refused; a remote one does so only when
        // accepted.
        if (result || !remote)
            clearLoopCheck();
        checkRemoteInput(result, remote, __LINE__, "cardPlayed returned false! playerid: %d, cardID: %d, matchID: %d",
                         playerID, cardID, mMatchID);
    });
}

bool Game::cardIntroduced(int32_t playerID, int32_t cardID)
{
    return runGuarded(false, [&] {
        hv_assert(mCurrentTurn);
        logInput(false, "cardIntroduced\t%d\t%d", playerID, cardID);
        return inputStateMachine()->cardIntroduced(playerID, cardID);
    });
}

bool Game::receiveList(const std::vector<std::string>& picks)
{
    return runGuarded(false, [&](bool& result) {
        const StateMachine* machine = mCurrentTurn ? mCurrentTurn->findCurrentStateMachine() : nullptr;
        // The picks go straight to the current state, not through the state machine. The answer is
        // false without a turn or machine, or when the state is no PickListState. The player comes
        // from the state itself, so the caller does not name one.
        auto* pickList = machine ? dynamic_cast<PickListState*>(machine->getCurrentState()) : nullptr;
        result = pickList && pickList->receiveList(pickList->getPickPlayerID(), picks);
    });
}

bool Game::beginCardPlayed(int32_t playerID, int32_t cardID, IntegerList& targetIDs, bool remote)
{
    return runGuarded(false, [&](bool& result) {
        hv_assert(mCurrentTurn);
        logInput(!remote, "beginCardPlayed\t%d\t%d", playerID, cardID);
        // Starting a play leaves mInputFlag and the loop check as they are; cardPlayed deals with
        // both.
        result = inputStateMachine()->beginCardPlayed(playerID, cardID, targetIDs);
        checkRemoteInput(result, remote, __LINE__, "beginCardPlayed returned false! playerid: %d, cardID: %d",
                         playerID, cardID);
    });
}

bool Game::actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID, bool remote, bool selectSet)
{
    return runGuarded(false, [&](bool& result) {
        hv_assert(mCurrentTurn);
        logInput(!remote, "actionPlayed\t%d\t%d\t%d", playerID, cardID, actionID);
        // An action that arrives after the end counts as accepted, so a late remote one does not
        // raise an error. It has been logged by then, and a local one is in the history too.
        if (mGameOver) {
            log("Game is ended, not doing ActionPlayed");
            result = true;
            return;
        }
        mInputFlag = selectSet;
        // Names the acting player while the state machine handles the action, and goes back to 0
        // once it has answered.
        mWhoSelectedCard = playerID;
        result = inputStateMachine()->actionPlayed(playerID, cardID, actionID);
        mWhoSelectedCard = 0;
        checkRemoteInput(result, remote, __LINE__,
                         "actionPlayed returned false! playerid: %d, cardID: %d actionID: %d matchID: %d", playerID,
                         cardID, actionID, mMatchID);
    });
}

bool Game::cardSelected(int32_t playerID, int32_t cardID, bool remote, bool selectSet)
{
    return runGuarded(false, [&](bool& result) {
        hv_assert(mCurrentTurn);
        logInput(!remote, "cardSelected\t%d\t%d", playerID, cardID);
        // Card ID 0 is an error here, not an empty selection. The test stands before the one for
        // the end of the game, so it applies to late input as well.
        if (cardID == 0)
            fatalError("Game::cardSelected got cardSelected = 0 (%d,%d)", playerID, cardID);
        if (mGameOver) {
            // As in actionPlayed, a late selection is reported as accepted and changes nothing.
            log("Game is ended, not doing cardSelected");
            result = true;
            return;
        }
        mInputFlag = selectSet;
        mWhoSelectedCard = playerID;
        result = inputStateMachine()->cardSelected(playerID, cardID);
        mWhoSelectedCard = 0;
        checkRemoteInput(result, remote, __LINE__, "cardSelected returned false! playerid: %d, cardID: %d matchID: %d",
                         playerID, cardID, mMatchID);
    });
}

bool Game::cardDeselected(int32_t playerID, int32_t cardID)
{
    return runGuarded(false, [&] {
        hv_assert(mCurrentTurn);
        // With false the line goes to the game log but not into the client's history. This holds
        // for the entry points without a remote flag, apart from dragStopped.
        logInput(false, "cardDeselected\t%d\t%d", playerID, cardID);
        return inputStateMachine()->cardDeselected(playerID, cardID);
    });
}

bool Game::playAreaSelected(int32_t playerID, int32_t playAreaID)
{
    return runGuarded(false, [&] {
        hv_assert(mCurrentTurn);
        logInput(false, "playAreaSelected\t%d\t%d", playerID, playAreaID);
        return inputStateMachine()->playAreaSelected(playerID, playAreaID);
    });
}

bool Game::tokensMoved(int32_t first, int32_t second, int32_t third)
{
    return runGuarded(false, [&] {
        hv_assert(mCurrentTurn);
        logInput(false, "tokensMoved\t%d\t%d\t%d", first, second, third);
        return inputStateMachine()->tokensMoved(first, second, third);
    });
}

bool Game::donePushed(int32_t playerID)
{
    // Unlike its neighbours, this input writes no log line.
    return runGuarded(false, [&] { return inputStateMachine()->donePushed(playerID); });
}

bool Game::buttonPressed(int32_t playerID, int32_t buttonID, bool remote)
{
    return runGuarded(false, [&](bool& result) {
        StateMachine* stateMachine = inputStateMachine();
        logInput(!remote, "buttonPressed\t%d\t%d", playerID, buttonID);
        result = stateMachine->buttonPressed(playerID, buttonID);
        // The result is assigned before this check, because the check may leave by an exception.
        checkRemoteInput(result, remote, __LINE__, "ButtonPressed returned false! playerid: %d, buttonID: %d matchID: %d",
                         playerID, buttonID, mMatchID);
    });
}

bool Game::buttonPressedWithText(int32_t playerID, int32_t buttonID, const std::string& text)
{
    return runGuarded(false, [&] {
        StateMachine* stateMachine = inputStateMachine();
        // Only the log line gets the escaped text, as its fields are separated by tabs; the state
        // machine receives the text unchanged.
        logInput(false, "buttonPressedWithText\t%d\t%d\t%s", playerID, buttonID, escapeCommandLogText(text).c_str());
        return stateMachine->buttonPressedWithString(playerID, buttonID, text);
    });
}

bool Game::buttonPressedWithTextAndRevealID(int32_t playerID, int32_t buttonID, const std::string& text,
                                            int32_t revealID)
{
    return runGuarded(false, [&] {
        StateMachine* stateMachine = inputStateMachine();
        logInput(false, "buttonPressedWithTextAndRevealID\t%d\t%d\t%s\t%d", playerID, buttonID,
                 escapeCommandLogText(text).c_str(), revealID);
        // A press on a reveal that is no longer open, such as a second press, counts as handled
        // and has no further effect.
        if (!isRevealOpen(revealID))
            return true;
        // A stale reveal, or any reveal while both players are asked to
        // pass, closes instead of taking the button.
        if (revealID != getRevealID() || dynamic_cast<DoublePassState*>(stateMachine->getCurrentState())) {
            // With reveal 7 current and 6 still open, a press on 6 closes 6 and the button does
            // not reach the state machine.
            closeReveal(revealID);
            return true;
        }
        // An empty text is treated as a plain button press.
        return text.empty() ? stateMachine->buttonPressed(playerID, buttonID)
                            : stateMachine->buttonPressedWithString(playerID, buttonID, text);
    });
}

bool Game::dragStopped(int32_t first, int32_t second)
{
    return runGuarded(false, [&] {
        hv_assert(mCurrentTurn);
        // A drag has no remote flag and is kept in the history each time.
        logInput(true, "dragStopped\t%d\t%d", first, second);
        return inputStateMachine()->dragStopped(first, second);
    });
}

bool Game::synchPointReached(int32_t synchPointID)
{
    return runGuarded(false, [&] {
        hv_assert(mCurrentTurn);
        logInput(false, "synchPointReached\t%d", synchPointID);
        return inputStateMachine()->synchPointReached(synchPointID);
    });
}

bool Game::collectActiveInstalledActions(int32_t playerID, InstalledActionList& actions)
{
    hv_assert(mCurrentTurn);
    InstalledActionList installedActions;
    // Phase and event come from the current turn, so the same player can get other actions at
    // another moment. If nothing is collected, the caller's list is left as it was.
    if (!collectInstalledActions(playerID, mCurrentTurn->getCurrentBroadPhaseID(), mCurrentTurn->getCurrentEvent(),
                                 installedActions))
        return false;
    CardList cardsInPlay;
    collectAllCards(cardsInPlay);
    for (const InstalledAction& installedAction : installedActions) {
        std::string name;
        // A card on the ignore list keeps its action even when it is not among the cards in play;
        // other cards must be found there. With cards A on the list, B in play and C neither, the
        // actions of A and B are added, in the order they were collected.
        if (isIgnoreActive(installedAction.card)) {
            log("Card %s has action is in ingore active status list.", installedAction.card->getName(name).c_str());
            actions.push_back(installedAction);
        } else if (std::find(cardsInPlay.begin(), cardsInPlay.end(), installedAction.card) != cardsInPlay.end()) {
            log("Card %s has action and is active", installedAction.card->getName(name).c_str());
            actions.push_back(installedAction);
        }
    }
    // The actions are appended without clearing the list first, so entries the caller left in it
    // also make this true. Pass an empty list to learn whether an action was found.
    return !actions.empty();
}

// The play in progress

int32_t Game::getCurrentActionCardID()
{
    // This query and those after it ask the current state machine and keep nothing themselves.
    // They need a running turn, and they are not wrapped in runGuarded, so an error reaches the
    // caller.
    return inputStateMachine()->getCurrentActionCardID();
}

int32_t Game::getCurrentActionPlayerID()
{
    return inputStateMachine()->getCurrentActionPlayerID();
}

int32_t Game::getCurrentActionID()
{
    return inputStateMachine()->getCurrentActionID();
}

int32_t Game::spareQuery1()
{
    return inputStateMachine()->spareQuery1();
}

int32_t Game::getPlayedCardID()
{
    return inputStateMachine()->getPlayedCardID();
}

int32_t Game::getWhatCardSelected()
{
    return inputStateMachine()->getWhatCardSelected();
}

int32_t Game::getWhatCardSelectedWithText(int32_t text)
{
    // The text is given as a number and handed on unchanged.
    return inputStateMachine()->getWhatCardSelectedWithText(text);
}

int32_t Game::getWhatCardSelected2()
{
    return inputStateMachine()->getWhatCardSelected2();
}

int32_t Game::getWhatCardSelected2WithText(int32_t text)
{
    return inputStateMachine()->getWhatCardSelected2WithText(text);
}

int32_t Game::spareQuery3()
{
    return inputStateMachine()->spareQuery3();
}

int32_t Game::spareQuery4()
{
    return inputStateMachine()->spareQuery4();
}

int32_t Game::spareQuery5()
{
    return inputStateMachine()->spareQuery5();
}

int32_t Game::getTokenType()
{
    return inputStateMachine()->getTokenType();
}

int32_t Game::getTokenNumber()
{
    return inputStateMachine()->getTokenNumber();
}

// The action-loop check

void Game::recordActionForLoopCheck(int32_t playerID, int32_t cardID, int32_t actionID)
{
    const auto found = mPlayerActionCountMap.find(playerID);
    // Only an unbroken run counts: another card or another action of the same player starts again
    // at 1. Each player has a single entry, so the earlier action is forgotten.
    if (found == mPlayerActionCountMap.end() || found->second.cardID != cardID || found->second.actionID != actionID) {
        mPlayerActionCountMap[playerID] = PlayerActionCount{cardID, actionID, 1};
        return;
    }
    ++found->second.count;
    // The count is raised before this question, so the current repeat is included. The message is
    // all that happens here; refusing the action is left to whoever asks isRepeatAllowed.
    if (isRepeatAllowed(playerID, cardID, actionID))
        return;
    const std::string text = QCoreApplication::translate("Game", kInputLoopText).toStdString();
    for (Player* player : mPlayers)
        sendMessageToPlayer(player, text);
    for (Player* observer : mObservers)
        sendMessageToPlayer(observer, text);
}

bool Game::isRepeatAllowed(int32_t playerID, int32_t cardID, int32_t actionID)
{
    const auto found = mPlayerActionCountMap.find(playerID);
    // Five in a row are still allowed, the sixth is the first that can be refused. A different
    // action, or a player without an entry, is allowed at once.
    if (found == mPlayerActionCountMap.end() || found->second.cardID != cardID || found->second.actionID != actionID
        || found->second.count <= kInputLoopRepeatLimit)
        return true;
    for (const Player* player : mPlayers) {
        const int32_t otherID = player->getPlayerID();
        const auto other = mPlayerActionCountMap.find(otherID);
        // One player's repeats are not enough: another player must be over the limit too. With
        // counts 6 and 5 the repeat is allowed, with 6 and 6 it is refused. The other player's
        // card and action are not compared, and observers do not count.
        if (otherID == playerID || other == mPlayerActionCountMap.end() || other->second.count <= kInputLoopRepeatLimit)
            continue;
        log("Another player has also done the same action more than 3 times. %d, %d", otherID, other->second.count);
        return false;
    }
    return true;
}
