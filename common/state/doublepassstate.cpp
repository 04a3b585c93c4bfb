/*
 * Runs a round of priority in which each player may respond or pass. doDoublePassLoop picks the
 * next player without a pass; decideHasPlays settles on the authority whether that player can act,
 * while the other sides wait for stateSpecificMessage. doDoublePassLoopCompletion then passes for
 * the player and looks again, or waits for input. Input leads to passPushed or to playResponse,
 * which pushes a resolution state, and restoreState takes the walk up again afterwards.
 * mPassedList, mLookStrategy and the turn's active player steer the walk; mState says what the
 * window waits for.
 */
#include "common/state/doublepassstate.h"
#include "common/game/gametext.h"

#include "common/account/accountregistry.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/all/textutilities.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_buttonpressed.h"
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "common/property/action.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/actionplayedstate.h"
#include "common/state/statemachine.h"

#include <QCoreApplication>
#include <QString>

#include <memory>

namespace {

const char* const kDoublePassYouPassText = QT_TRANSLATE_NOOP("Game", "You pass.");
const char* const kDoublePassAutoPassText = QT_TRANSLATE_NOOP("Game", "You pass (auto-pass).");
const char* const kDoublePassPlayerPassesText = QT_TRANSLATE_NOOP("Game", "%1 passes.");
const char* const kDoublePassOnlyFromHandText = QT_TRANSLATE_NOOP("Game", "You may only play cards out of hand.");

// A missing value or one of another type reads as 0. As the first number of the authority's
// message that means no plays.
int32_t doublePassNumber(const ValueData* value)
{
    return value && value->isIntegerValue() ? value->getValueAsInteger() : 0;
}

} // namespace

DoublePassState::DoublePassState()
{
    setStateName("DoublePassState");
}

DoublePassState::DoublePassState(StateMachine* machine) : CancellableStateMachineState(machine)
{
    setStateName("DoublePassState");
    for (const Player* player : getGame()->getPlayers())
        mPassedList[player->getPlayerID()] = false;
    // Without a current turn the original active player stays null, which the archive writes as ID
    // 0.
    const GameTurn* turn = getCurrentTurn();
    mOriginalActivePlayer = turn ? turn->getActivePlayer() : nullptr;
    mPlayerID = 0;
}

// Entering and the walk over the players

bool DoublePassState::enterState()
{
    getGame()->log("DOUBLEPASS::ENTERSTATE");
    // playResponse fills this environment and leaveState pops it, so the two calls must stay
    // paired.
    createEnvironment();
    const bool maySkip = responsesAllowed();
    buildOrderedPlayerList();
    clearPasses();
    mState = kLookingWindow;
    return doDoublePassLoop(maySkip, kFirstLook);
}

void DoublePassState::buildOrderedPlayerList()
{
    mOrderedPlayerList = getGame()->getPlayers();
}

void DoublePassState::clearPasses()
{
    for (const Player* player : mOrderedPlayerList)
        mPassedList[player->getPlayerID()] = false;
}

// Finds the next player to ask. With seats A, B, C and A already passed, a first look or a look
// after a pass takes B. After a response by A, still the turn's active player, the passes are
// cleared and A is skipped: B is asked, then C, and A once both have passed automatically. On the
// authority the answer follows within this call; elsewhere the method returns to wait for it.
bool DoublePassState::doDoublePassLoop(bool maySkip, int32_t lookStrategy)
{
    getGame()->log("DOUBLEPASS::DODOUBLEPASSLOOP");
    mMaySkip = maySkip;
    mLookStrategy = lookStrategy;
    mCurrentPlayer = nullptr;
    GameTurn* turn = getCurrentTurn();
    for (Player* player : mOrderedPlayerList) {
        hv_assert(player);
        if (lookStrategy == kLookAfterResponse && player == turn->getActivePlayer())
            continue;
        if (!mPassedList[player->getPlayerID()]) {
            mCurrentPlayer = player;
            break;
        }
    }
    // After a response the responder, skipped above, answers last.
    bool fallback = false;
    // After a response the active player, skipped by the walk, is still owed a look unless that
    // player has passed too. Otherwise mCurrentPlayer stays null and the window ends.
    if (!mCurrentPlayer) {
        Player* activePlayer = getActivePlayer();
        if (lookStrategy == kLookAfterResponse && !mPassedList[activePlayer->getPlayerID()]) {
            mCurrentPlayer = activePlayer;
            fallback = true;
        }
    }
    if (!mCurrentPlayer)
        return processDoublePassEnd();
    // Priority moves to the player found, except after a response: there the active player still
    // marks the responder to skip, and doDoublePassLoopCompletion hands priority over once the
    // player turns out to have plays.
    if (lookStrategy == kLookAfterPass || (maySkip && lookStrategy != kLookAfterResponse))
        turn->setActivePlayer(mCurrentPlayer);
    if (!getGame()->isServerMode()) {
        mState = kAwaitingAuthorityWindow;
        return true;
    }
    return decideHasPlays(fallback);
}

bool DoublePassState::decideHasPlays(bool fallback)
{
    Game* game = getGame();
    GameTurn* turn = getCurrentTurn();
    const int32_t currentID = mCurrentPlayer->getPlayerID();
    Player* activePlayer = turn->getActivePlayer();
    // The hints are worked out with the asked player as active player. The former one is put back
    // because after a response it marks the responder.
    turn->setActivePlayer(mCurrentPlayer);
    bool hasPlays = game->updateHintsForPlayer(mCurrentPlayer);
    turn->setActivePlayer(activePlayer);
    if (!hasPlays) {
        checkAutoSkipPreference();
    } else if (game->getPrePass(currentID) > 0) {
        // The pre-pass is spent here: it turns available plays into a pass and is cancelled. A
        // player without plays does not use it up.
        game->cancelPrepass(currentID);
        hasPlays = false;
        game->log("Pre-pass for player %d, marking has-plays as false.", currentID);
    }
    game->log(hasPlays ? "Player %d has plays" : "Player %d doesn't have plays", currentID);
    // The message goes out before the window moves on. doDoublePassLoopCompletion may look at the
    // next player at once and send that answer too, and a receiver checks each answer against its
    // own mCurrentPlayer, so they must leave in order.
    auto* message = new GameCommand_StateSpecificMessage(game);
    message->setPlayerID(currentID);
    message->setNumber1(hasPlays ? 1 : 0);
    message->setNumber2(turn->getCurrentBroadPhaseID());
    game->sendCommandToAllPlayers(message);
    // The responder is also the active player here, and after a response
    // doDoublePassLoopCompletion looks again when the active player equals mCurrentPlayer.
    // Clearing the active player lets it wait for the responder instead.
    if (fallback && !mPassedList[currentID])
        turn->setActivePlayer(nullptr);
    return doDoublePassLoopCompletion(hasPlays);
}

// No preference of the account applies to this window: the player keeps no
// plays. A player whose account is unknown (a computer opponent, a seat of a
// practice game) is noted, and play goes on.
void DoublePassState::checkAutoSkipPreference()
{
    hv_assert(mCurrentPlayer);
    const int32_t accountID = mCurrentPlayer->getAccountID();
    if (!AccountRegistry::instance()->find(accountID))
        logError("Couldn't get account data for account %d", accountID);
}

// Takes the place of decideHasPlays on the sides that wait. A player or phase that differs from
// this side's own is a fatal error rather than a refusal, since the sides then disagree on where
// the game stands.
bool DoublePassState::stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second)
{
    Game* game = getGame();
    const int32_t number1 = doublePassNumber(first);
    const int32_t number2 = doublePassNumber(second);
    game->log("DOUBLEPASS::STATESPECIFICMESSAGE  %d %d %d", playerID, number1, number2);
    // The authority's word is only awaited once per look: a word repeated
    // after priority was given would pass that player without an answer.
    if (mState != kAwaitingAuthorityWindow) {
        game->log("DoublePass got a state-specific message in state %d.", mState);
        return false;
    }
    hv_assert(mCurrentPlayer);
    GameTurn* turn = getCurrentTurn();
    const int32_t phase = turn->getCurrentBroadPhaseID();
    const int32_t event = turn->getCurrentEvent();
    if (playerID != mCurrentPlayer->getPlayerID())
        fatalError("CurrentPlayer != playerid in DoublePass (%d != %d) statespecificmessage vars: %d, %d, %d, phase: "
                   "%d, event: %d",
                   mCurrentPlayer->getPlayerID(), playerID, playerID, number1, number2, phase, event);
    if (number2 != phase)
        fatalError("num2 != currentPhaseID (%d != %d)  statespecificmessage vars: %d, %d, %d, phase: %d, event: %d",
                   number2, phase, playerID, number1, number2, phase, event);
    const bool hasPlays = number1 != 0;
    // The automatic pass is announced only while the turn has no current event; otherwise the
    // player is passed over silently.
    if (!hasPlays && turn->getCurrentEvent() == 0)
        announcePass(mCurrentPlayer, kDoublePassAutoPassText);
    return doDoublePassLoopCompletion(hasPlays);
}

bool DoublePassState::doDoublePassLoopCompletion(bool hasPlays)
{
    Game* game = getGame();
    game->log("DOUBLEPASS::DODOUBLEPASSLOOPCOMPLETION");
    hv_assert(mCurrentPlayer);
    if (hasPlays)
        game->log("Player %d has plays in doublepass restore state\n", mCurrentPlayer->getPlayerID());
    GameTurn* turn = getCurrentTurn();
    // Does for the other sides what fallback did in decideHasPlays, a flag the message does not
    // carry. Without it a responder with plays would be looked for again instead of being given
    // priority.
    if (mMaySkip && hasPlays && mLookStrategy == kLookAfterResponse && turn->getActivePlayer() == mCurrentPlayer)
        turn->setActivePlayer(nullptr);
    if (mMaySkip && !hasPlays) {
        mPassedList[mCurrentPlayer->getPlayerID()] = true;
        // The active player may have been cleared for the responder. The next look after a
        // response needs one to fall back on, so the player who just passed fills the gap.
        if (!turn->getActivePlayer())
            turn->setActivePlayer(mCurrentPlayer);
        // Each automatic pass marks one more player, so the nested looks come to an end. With A,
        // B, C and no plays anywhere, the third pass leads to processDoublePassEnd.
        return doDoublePassLoop(mMaySkip, mLookStrategy);
    }
    switch (mLookStrategy) {
    case kFirstLook:
    case kLookAfterPass:
        return awaitCurrentPlayer();
    case kLookAfterResponse:
        if (turn->getActivePlayer() == mCurrentPlayer)
            return doDoublePassLoop(mMaySkip, kLookAfterResponse);
        turn->setActivePlayer(mCurrentPlayer);
        return awaitCurrentPlayer();
    default:
        hv_assert(!"unhandled double pass loop completion strategy");
        return false;
    }
}

// Reached with the turn's active player already set to mCurrentPlayer, which isFromCurrentPlayer
// relies on. The hints are updated here because sides other than the authority have not run
// decideHasPlays.
bool DoublePassState::awaitCurrentPlayer()
{
    mState = kAwaitingPlayerWindow;
    refreshPhaseDialog();
    getGame()->updateHintsForPlayer(mCurrentPlayer);
    return true;
}

bool DoublePassState::processDoublePassEnd()
{
    getGame()->log("DOUBLEPASS::PROCESSDOUBLEPASSEND");
    switch (mLookStrategy) {
    case kFirstLook:
    case kLookAfterPass:
    case kLookAfterResponse:
        return mMachine->popState();
    default:
        hv_assert(!"unhandled double pass loop ending strategy");
        return false;
    }
}

// Input

bool DoublePassState::refuseInput(const std::string& line)
{
    getGame()->log("%s", line.c_str());
    refreshPhaseDialog();
    return false;
}

// Compares with the turn's active player, not with mCurrentPlayer. Without an active player the
// wanted ID is 0, the number that stands for no player.
bool DoublePassState::isFromCurrentPlayer(int32_t playerID, const char* input)
{
    const GameTurn* turn = getCurrentTurn();
    const Player* activePlayer = turn ? turn->getActivePlayer() : nullptr;
    const int32_t wantedID = activePlayer ? activePlayer->getPlayerID() : 0;
    if (playerID == wantedID)
        return true;
    getGame()->log("Wrong player %s! got player: %d, wanted player: %d", input, playerID, wantedID);
    refreshPhaseDialog();
    return false;
}

void DoublePassState::announcePass(const Player* player, const char* ownText)
{
    Game* game = getGame();
    const std::string othersText = gameText(kDoublePassPlayerPassesText, player->getNameMarkup());
    std::vector<Player*> seats;
    game->collectPlayersAndObservers(seats);
    for (Player* seat : seats)
        game->sendMessageToPlayer(seat, seat == player ? gameText(ownText) : othersText);
}

bool DoublePassState::passPushed(int32_t playerID)
{
    Game* game = getGame();
    game->log("DOUBLEPASS::PASSPUSHED playerid: %d", playerID);
    if (!isFromCurrentPlayer(playerID, "pushed pass"))
        return false;
    if (mState != kAwaitingPlayerWindow)
        return refuseInput(formatText("Player pushed button in wrong state! playerid: %d", playerID));
    // Input is closed before anything is sent, so a second push is refused until the window waits
    // for a player again.
    mState = kLookingWindow;
    auto* command = new GameCommand_ButtonPressed(game);
    command->setPlayerID(playerID);
    command->setButtonID(1);
    game->sendGameCommand(playerID, command);
    // The pass must be recorded before the walk starts, or doDoublePassLoop would find the same
    // player again.
    mPassedList[playerID] = true;
    announcePass(game->getPlayer(playerID), kDoublePassYouPassText);
    const bool maySkip = responsesAllowed();
    buildOrderedPlayerList();
    return doDoublePassLoop(maySkip, kLookAfterPass);
}

bool DoublePassState::buttonPressed(int32_t playerID, int32_t buttonID)
{
    getGame()->log("DOUBLEPASS::BUTTONPRESSED player: %d, button: %d", playerID, buttonID);
    if (mState != kAwaitingPlayerWindow)
        return refuseInput(formatText("Player buttonPressed in wrong state! playerid: %d", playerID));
    if (buttonID != 1) {
        refreshPhaseDialog();
        return false;
    }
    // The dialog is replaced before the pass is handled, because passPushed may already bring up
    // the next one. A push by the wrong player refreshes it in isFromCurrentPlayer.
    const std::string noButton = translateButtonText("0");
    showPhaseDialog(playerID, "", "", noButton, noButton, "");
    return passPushed(playerID);
}

bool DoublePassState::buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text)
{
    getGame()->log("DOUBLEPASS::BUTTONPRESSEDWITHSTRING player: %d, button: %d, buttonText: %s", playerID, buttonID,
                   text.c_str());
    if (mState != kAwaitingPlayerWindow)
        return refuseInput(formatText("Player buttonPressedWithString in wrong state! playerid: %d", playerID));
    // The label has to match as well as the number, so button 1 with another text is no pass.
    if (buttonID == 1 && text == translateButtonText("pass"))
        return buttonPressed(playerID, buttonID);
    refreshPhaseDialog();
    return false;
}

bool DoublePassState::acceptsPlay(int32_t playerID, const char* handler)
{
    if (mState != kAwaitingPlayerWindow)
        return refuseInput(formatText("Player %s in wrong state! playerid: %d", handler, playerID));
    return isFromCurrentPlayer(playerID, "played a response");
}

bool DoublePassState::actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID)
{
    Game* game = getGame();
    if (!acceptsPlay(playerID, "actionPlayed"))
        return false;
    game->log("DoublePass::actionPlayed");
    auto* card = dynamic_cast<Card*>(game->getPlayElement(cardID));
    Player* player = game->getPlayer(playerID);
    if (!card || !player) {
        refreshPhaseDialog();
        return false;
    }
    const Action* defaultAction = card->getDefaultAction();
    const bool inHand = card->getContainingElement() == player->getPlayArea()->getHand();
    // The default action is bound to the hand and refused for a card lying elsewhere. The card's
    // other actions are not held to that here.
    if (defaultAction && defaultAction->getActionID() == actionID && !inHand) {
        game->sendMessageToPlayer(player, gameText(kDoublePassOnlyFromHandText));
        refreshPhaseDialog();
        return false;
    }
    Action* action = card->getActionByID(actionID);
    hv_assert(action);
    return playResponse(player, card, actionID, action);
}

bool DoublePassState::cardPlayed(int32_t playerID, int32_t cardID)
{
    Game* game = getGame();
    mPlayerID = playerID;
    if (!acceptsPlay(playerID, "cardPlayed"))
        return false;
    auto* card = dynamic_cast<Card*>(game->getPlayElement(cardID));
    if (!card) {
        refreshPhaseDialog();
        return false;
    }
    Player* player = game->getPlayer(playerID);
    hv_assert(player);
    Action* chosen = nullptr;
    bool outcome = false;
    if (!findSinglePlayableAction(card, player, chosen, outcome))
        return outcome;
    return playResponse(player, card, chosen->getActionID(), nullptr);
}

bool DoublePassState::beginCardPlayed(int32_t playerID, int32_t cardID, IntegerList& targetIDs)
{
    Game* game = getGame();
    auto* card = dynamic_cast<Card*>(game->getPlayElement(cardID));
    Player* player = game->getPlayer(playerID);
    if (!card || !player) {
        refreshPhaseDialog();
        return false;
    }
    Action* chosen = nullptr;
    bool outcome = false;
    // With several playable actions this returns true without adding a target.
    if (!findSinglePlayableAction(card, player, chosen, outcome))
        return outcome;
    return card->getValidTargetsForDrag(targetIDs, player, chosen);
}

bool DoublePassState::findSinglePlayableAction(Card* card, Player* player, Action*& chosen, bool& outcome)
{
    ActionList actions;
    card->getPlayActions(actions, 3);
    int32_t playable = 0;
    for (Action* action : actions) {
        if (!action)
            continue;
        // Each action is tried in an environment of its own, so the settings made for one trial
        // reach neither the window's environment nor the next trial.
        EvaluationEnvironment testing;
        testing.copyFrom(mEnvironment);
        testing.setTestingPreconditions(true);
        testing.setWithEnterState(false);
        testing.setCurrentAction(action);
        testing.setOriginCard(card);
        testing.setPlayer(player);
        if (card->isActionPlayable(action, &testing, true)) {
            ++playable;
            chosen = action;
        }
    }
    // chosen holds the last playable action found and counts only when there is exactly one. Of
    // two actions, one playable gives true; both playable give a message to the player, an outcome
    // of true and a return of false.
    if (playable == 0) {
        getGame()->log("defaultActon is NULL!");
        refreshPhaseDialog();
        outcome = false;
        return false;
    }
    if (playable > 1) {
        getGame()->sendMessageToPlayer(player, gameText(kSeveralValidActionsText));
        outcome = true;
        return false;
    }
    return true;
}

// The response resolves in a card-play resolution state above the window,
// which starts from the window's environment.
bool DoublePassState::playResponse(Player* player, Card* card, int32_t actionID, const Action* currentAction)
{
    mPlayerID = player->getPlayerID();
    // The map and the environment are filled before pushState, so that player, card and action are
    // in place when the resolution state starts. The return-value stack takes the map over.
    auto* playMap = new ReturnValueMap;
    playMap->setIntegerValue(kPlayerReturn, mPlayerID);
    playMap->setIntegerValue(kCardPlayedReturn, card->getElementID());
    playMap->setIntegerValue(kActionReturn, actionID);
    mMachine->pushReturnValueMap(playMap);
    StateMachineState* resolution = mMachine->createActionPlayedState();
    mEnvironment->setOriginCard(card);
    mEnvironment->setPlayer(player);
    mEnvironment->setCurrentAction(currentAction);
    return mMachine->pushState(resolution);
}

// Resuming after a response

bool DoublePassState::restoreState()
{
    getGame()->log("DOUBLEPASS::RESTORESTATE");
    // With a cancellation under way, a cancellable mPreviousState makes this window finish too.
    // Otherwise the cancellation stops here, and the true result pushed is the one
    // restoreStatePartTwo pops and treats as a resolved response.
    if (mCancelStrategy != 0) {
        if (dynamic_cast<CancellableStateMachineState*>(mPreviousState))
            return finishState();
        mCancelStrategy = 0;
        auto* resolved = new ReturnValueMap;
        resolved->setBooleanValue(kResultReturn, true);
        mMachine->pushReturnValueMap(resolved);
    }
    if (canContinue())
        return restoreStatePartTwo();
    return mMachine->popState();
}

// Pops the result and owns it. True opens a new round on the response; false or no map leaves the
// passes and mCurrentPlayer as they were, and the window waits for input again.
bool DoublePassState::restoreStatePartTwo()
{
    getGame()->log("DOUBLEPASS::RESTORESTATEPARTTWO");
    const std::unique_ptr<ReturnValueMap> result(mMachine->popReturnValueMap());
    if (result && result->getBooleanValue(kResultReturn)) {
        clearPasses();
        const bool maySkip = responsesAllowed();
        buildOrderedPlayerList();
        return doDoublePassLoop(maySkip, kLookAfterResponse);
    }
    mState = kAwaitingPlayerWindow;
    getGame()->updateHints();
    refreshPhaseDialog();
    return true;
}

bool DoublePassState::leaveState()
{
    Game* game = getGame();
    game->log("DOUBLEPASS::LEAVESTATE");
    mMachine->popEnvironment();
    // The round can end without an active player. The first player of the game then takes the
    // place, if there is one.
    GameTurn* turn = getCurrentTurn();
    if (!turn->getActivePlayer() && !game->getPlayers().empty())
        turn->setActivePlayer(game->getPlayers().front());
    return true;
}

// Archive

namespace {

int32_t doublePassPlayerID(const Player* player)
{
    return player ? player->getPlayerID() : 0;
}

} // namespace

// Players are stored by ID, 0 for none. The order is written as a count and the IDs, which the
// reader takes back as one IntegerList.
BinaryStream& DoublePassState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    writeElement(stream, mPassedList);
    stream.writeInt(doublePassPlayerID(mOriginalActivePlayer));
    stream.writeInt(doublePassPlayerID(mCurrentPlayer));
    stream.writeCount(static_cast<int32_t>(mOrderedPlayerList.size()));
    for (const Player* player : mOrderedPlayerList)
        stream.writeInt(doublePassPlayerID(player));
    stream.writeFlag(mMaySkip);
    stream.writeInt(mLookStrategy);
    stream.writeInt(mState);
    return endWriting(stream);
}

// Tells a stored 0, a valid absence, from an ID the game does not know. Both return null, but the
// second sets known to false.
Player* DoublePassState::readPlayer(int32_t playerID, bool& known) const
{
    Player* player = playerID != 0 ? getGame()->getPlayer(playerID) : nullptr;
    known = playerID == 0 || player;
    return player;
}

bool DoublePassState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !CancellableStateMachineState::reconstructComponentFromData(stream))
        return false;
    std::map<int32_t, bool> passedList;
    IntegerList orderedIDs;
    int32_t originalID = 0;
    int32_t currentID = 0;
    if (!readElement(stream, passedList) || !stream.readInt(originalID) || !stream.readInt(currentID) ||
        !readElement(stream, orderedIDs) || !stream.readFlag(mMaySkip) || !stream.readInt(mLookStrategy) ||
        !stream.readInt(mState))
        return false;
    // The game must already hold its players. The pass list, the player pointers and the order are
    // taken over only after every ID has been resolved, so one unknown player fails the read and
    // leaves them unchanged.
    bool known = false;
    Player* original = readPlayer(originalID, known);
    if (!known)
        return false;
    Player* current = readPlayer(currentID, known);
    if (!known)
        return false;
    std::vector<Player*> ordered;
    for (int32_t playerID : orderedIDs) {
        Player* player = readPlayer(playerID, known);
        // The order has no empty places, so an ID of 0 fails here although readPlayer accepts it.
        if (!known || !player)
            return false;
        ordered.push_back(player);
    }
    mPassedList = std::move(passedList);
    mOriginalActivePlayer = original;
    mCurrentPlayer = current;
    mOrderedPlayerList = std::move(ordered);
    return endReading(stream);
}
