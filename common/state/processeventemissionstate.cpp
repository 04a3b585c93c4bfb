/*
 * Emits one game event and lets installed card actions respond to it. enterState saves the turn's
 * current event and starts the emission; nextState then generates the event, collects the
 * responses and works through the queue, pushing a resolution state for an automatic response and
 * setting a manual one aside. restoreState resumes that loop after each resolution. Once the queue
 * is empty a double pass window opens, and when it has ended the emission is finished and popped.
 * leaveState gives the turn its old event back. Queues, flags and players are archived, so a
 * restored emission can continue from the same point.
 */
#include "common/state/processeventemissionstate.h"
#include "common/game/gametext.h"

#include "common/all/binarystream.h"
#include "common/all/streamelements.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/networking/game_command/gamecommand_synchpoint.h"
#include "common/property/action.h"
#include "common/rules/environmentkey.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/actionplayedstate.h"
#include "common/state/doublepassstate.h"
#include "common/state/statemachine.h"

#include <QCoreApplication>

#include <tuple>
#include <vector>

namespace {

// A response as it is stored: card element id, action id, origin card id.
using StoredResponse = std::tuple<int32_t, int32_t, int32_t>;

// The responses whose card and action are known, as they are stored.
std::vector<StoredResponse> storedResponses(const InstalledActionList& responses)
{
    std::vector<StoredResponse> stored;
    // Pointers mean nothing in an archive, so ids are stored. Incomplete entries are left out
    // because readResponses fails the whole list over one it cannot resolve.
    for (const InstalledAction& response : responses) {
        if (response.card && response.action)
            stored.emplace_back(response.card->getElementID(), response.action->getActionID(),
                                response.originElementID);
    }
    return stored;
}

} // namespace

ProcessEventEmissionState::ProcessEventEmissionState()
{
    setStateName("ProcessEventEmissionState");
}

ProcessEventEmissionState::ProcessEventEmissionState(StateMachine* machine) : CancellableStateMachineState(machine)
{
    setStateName("ProcessEventEmissionState");
}

// Lifecycle

bool ProcessEventEmissionState::enterState()
{
    Game* game = getGame();
    game->log("ProcessEventEmissionState::enterState()");
    // Comes before the exit for a finished game, because leaveState pops an environment in that
    // case too.
    createEnvironment();
    if (game->isGameOver())
        return true;
    mEnvironment->setNoEmit(false);
    // If this emission starts while event 12 is current, 12 is kept here and leaveState makes it
    // current again, so an outer emission finds its own event.
    mOldEventID = getCurrentTurn()->getCurrentEvent();
    game->beginEventEmission();
    // A value other than 0 is what leaveState takes as the sign that beginEventEmission ran and
    // needs its counterpart.
    mCounterEventID = game->getEventID();
    return nextState();
}

bool ProcessEventEmissionState::restoreState()
{
    // Once the response window has been opened mCurrentState keeps that value, so a map found on
    // the return from it is left for the states below.
    if (mCurrentState != kResponseWindowOpened)
        dropResolutionResult();
    // Any other strategy abandons the responses still queued: the active player is put back and
    // the state finishes without another pass through the loop.
    if (mCancelStrategy == 0)
        return nextState();
    if (mActivePlayer)
        getCurrentTurn()->setActivePlayer(mActivePlayer);
    finishState();
    return true;
}

// The resolution of a response hands its result down; the emission has no
// use for it, and the states below must not find it in place of their own.
void ProcessEventEmissionState::dropResolutionResult()
{
    const ReturnValueMap* top = mMachine->peekReturnValueMap();
    // Only the presence of the key counts here, whatever the type of its value; a map without it
    // stays on the stack.
    if (top && top->hasKey(kResultReturn))
        StateMachine::deleteReturnValueMap(mMachine->popReturnValueMap());
}

// An emission that never began (the game was over when it was pushed) has
// neither depth nor event to give back.
bool ProcessEventEmissionState::leaveState()
{
    Game* game = getGame();
    game->log("ProcessEventEmissionState::leaveState()");
    if (mCounterEventID != 0) {
        GameTurn* turn = getCurrentTurn();
        turn->setLastOwnerCard(nullptr);
        game->endEventEmission();
        // Put back after endEventEmission, so the old event is the one that stands when this state
        // is gone.
        turn->setCurrentEvent(mOldEventID);
    }
    mMachine->popEnvironment();
    return true;
}

// The emission loop

bool ProcessEventEmissionState::nextState()
{
    // One call plays at most one automatic response, so the queue is worked off over several
    // calls. With an automatic, a manual and an automatic response, all playable, the first call
    // pushes the first, the second sets the manual one aside and pushes the third, the third finds
    // the queue empty and opens the window, and the fourth finishes.
    GameTurn* turn = getCurrentTurn();
    if (!mInitialized)
        announceEvent();
    // playCurrentResponse makes the card's owner active, so later calls first put the remembered
    // player back. On the first call of a new emission nobody is remembered yet and the turn's
    // player is taken.
    if (mActivePlayer)
        turn->setActivePlayer(mActivePlayer);
    mActivePlayer = turn->getActivePlayer();
    mEventEmissionPlayer = 0;
    mEnvironment->setEventID(mEventID);
    while (mKeepGoing) {
        if (mResponses.empty()) {
            mKeepGoing = false;
            break;
        }
        takeNextResponse();
        // Tested when its turn comes rather than when collected, since an earlier response may
        // have changed the game. One that fails is already out of the queue and is not tried
        // again.
        if (!testActionPreconitions(mCurrentResponse.card, mCurrentResponse.action))
            continue;
        if (mCurrentResponse.action->isAutomatic())
            return playCurrentResponse();
        getGame()->log("pushing back manual response");
        mManualResponses.push_back(mCurrentResponse);
    }
    // Reached with the queue used up. The first time the window opens, even if no manual response
    // was set aside; the flag set there leads the next call to the finish.
    if (mDoneDoublePass) {
        finishResponses();
        return true;
    }
    return openResponseWindow();
}

void ProcessEventEmissionState::announceEvent()
{
    Game* game = getGame();
    // The event is generated before the cards are asked for responses. mInitialized then keeps
    // later passes from generating it again and refilling the queue.
    game->generateEvent(mEventID);
    game->log("ProcessEventEmissionState::nextState (init) Event: %d", mEventID);
    collectResponses();
    mInitialized = true;
}

void ProcessEventEmissionState::takeNextResponse()
{
    // Copied before the erase, which destroys the front entry. From then on the response lives
    // only in mCurrentResponse, which is archived separately for that reason.
    mCurrentResponse = mResponses.front();
    mResponses.erase(mResponses.begin());
    // testActionPreconitions copies mEnvironment, so the card, the action and the origin must be
    // in it before the test.
    mEnvironment->setOriginCard(mCurrentResponse.card);
    mEnvironment->setCurrentAction(mCurrentResponse.action);
    mEnvironment->setInt(kOriginObjectKey, mCurrentResponse.originElementID);
}

// The loop resumes in restoreState once the response's resolution has ended.
bool ProcessEventEmissionState::playCurrentResponse()
{
    Game* game = getGame();
    Card* card = mCurrentResponse.card;
    Action* action = mCurrentResponse.action;
    game->log("AUTOMATIC PLAYING OF CARD %d, ACTION %d", card->getElementID(), action->getActionID());
    card->dump(0);
    // The owner is active only while the response resolves; nextState, or the cancel branch of
    // restoreState, undoes it. If the id names no player, the active player stays as it is.
    if (Player* owner = game->getPlayer(card->getPlayerID()))
        getCurrentTurn()->setActivePlayer(owner);
    return playResponse(card, action, mCurrentResponse.originElementID);
}

bool ProcessEventEmissionState::openResponseWindow()
{
    // Both markers are set before the push: restoreState and nextState read them when the window
    // ends, and without them the window would open again.
    mDoneDoublePass = true;
    mCurrentState = kResponseWindowOpened;
    setPhaseName("Response");
    mPhaseDialogText = gameText(
        "You may respond to this event. Activate a response special ability or press \"Pass\" to continue.");
    mWaitDialogText = gameText("Waiting for %1 to play response cards and perform response actions.");
    mButton1 = translateButtonText("pass");
    mButton2 = "0";
    getGame()->log("mManualReponse double pass state");
    auto* window = new DoublePassState(mMachine);
    mEnvironment->setEventID(getCurrentTurn()->getCurrentEvent());
    // Targets left in the environment by earlier responses are cleared, so that the window does
    // not start with them.
    mEnvironment->setTarget(nullptr);
    mEnvironment->setTarget2(nullptr);
    return mMachine->pushState(window);
}

bool ProcessEventEmissionState::testActionPreconitions(Card* card, Action* action)
{
    Game* game = getGame();
    game->log("ProcessEventEmissionState::testActionPreconitions(%d, %d)", card->getElementID(),
              action->getActionID());
    Player* owner = game->getPlayer(card->getPlayerID());
    // The two test flags are saved here and put back after the test, but the player is not: the
    // card's owner stays set in mEnvironment.
    const bool testingPreconditions = mEnvironment->getTestingPreconditions();
    const bool withEnterState = mEnvironment->getWithEnterState();
    mEnvironment->setTestingPreconditions(true);
    mEnvironment->setWithEnterState(false);
    EvaluationEnvironment testEnvironment;
    // Copied after the flags are set, so the copy carries them, while changes made to it during
    // the test stay out of mEnvironment.
    testEnvironment.copyFrom(mEnvironment);
    testEnvironment.setPlayer(owner);
    mEnvironment->setPlayer(owner);
    const bool result = card->isActionPlayable(action, &testEnvironment, true);
    mEnvironment->setTestingPreconditions(testingPreconditions);
    mEnvironment->setWithEnterState(withEnterState);
    game->log("ProcessEventEmissionState::testActionPreconitions result(%d)", result);
    return result;
}

// The operations a game's emission does in its own way

bool ProcessEventEmissionState::playResponse(Card* card, Action* action, int32_t originCardID)
{
    auto* map = new ReturnValueMap;
    // Names the player of the card, who need not be the one whose turn it is. The machine supplies
    // the resolution state, so its kind can differ from game to game.
    map->setIntegerValue(kPlayerReturn, card->getPlayerID());
    map->setIntegerValue(kCardPlayedReturn, card->getElementID());
    map->setIntegerValue(kActionReturn, action->getActionID());
    map->setIntegerValue(kOriginCardReturn, originCardID);
    map->setBooleanValue(kIgnorePlayerReturn, true);
    map->setBooleanValue(kClearTargetReturn, true);
    mMachine->pushReturnValueMap(map);
    return mMachine->pushState(mMachine->createActionPlayedState());
}

// The generic game answers every player with the responses of all players:
// each player keeps those of its own cards, so that no response is played
// twice.
void ProcessEventEmissionState::collectResponses()
{
    Game* game = getGame();
    GameTurn* turn = getCurrentTurn();
    // Remembered because the loop makes each player active while that player's actions are
    // collected; the last line puts this one back.
    Player* active = turn->getActivePlayer();
    for (Player* player : game->getPlayers()) {
        turn->setActivePlayer(player);
        InstalledActionList answered;
        game->collectActiveInstalledActions(player->getPlayerID(), answered);
        for (const InstalledAction& response : answered) {
            // If players 1 and 2 are both answered with the cards of both, the first pass keeps
            // those of player 1 and the second those of player 2. Each response is queued once,
            // grouped in player order.
            if (response.card && response.action && response.card->getPlayerID() == player->getPlayerID())
                mResponses.push_back(response);
        }
    }
    turn->setActivePlayer(active);
}

// The authority sends every seat its synch point and leaves at once; the
// other seats leave on that synch point.
bool ProcessEventEmissionState::finishResponses()
{
    Game* game = getGame();
    if (!game->isServerMode())
        return true;
    // Sent before the pop, so that the synch point goes out ahead of whatever the state below
    // sends when it resumes.
    game->sendCommandToAllPlayers(new GameCommand_SynchPoint(game));
    return mMachine->popState();
}

// Input

// An unset emission player (0, as nextState leaves it) names nobody: input
// that carries player id 0 would otherwise pass for the active player's.
bool ProcessEventEmissionState::isInputFromActivePlayer(int32_t playerID)
{
    if (mEventEmissionPlayer != 0 && playerID == mEventEmissionPlayer)
        return true;
    if (mTriggeringPlayer && mTriggeringPlayer->getPlayerID() == playerID)
        return true;
    // Otherwise the state below decides, so the emission accepts the same player as the state it
    // interrupted.
    return previousStateOrFail()->isInputFromActivePlayer(playerID);
}

void ProcessEventEmissionState::refreshPhaseDialog()
{
    showPhaseDialog(0, mPhaseName, mPhaseDialogText, mButton1, mButton2, mWaitDialogText);
}

bool ProcessEventEmissionState::synchPointReached(int32_t playerID)
{
    return mMachine->popState();
}

// Archive

BinaryStream& ProcessEventEmissionState::convertComponentToData(BinaryStream& stream) const
{
    // Pointers are written as ids, with 0 for none. The order is a contract with
    // reconstructComponentFromData, which reads the same fields one by one.
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    stream.writeInt(mCurrentState);
    stream.writeInt(mEventID);
    stream.writeInt(mOldEventID);
    writeElement(stream, storedResponses(mResponses));
    writeElement(stream, storedResponses(mManualResponses));
    stream.writeInt(mCurrentResponse.card ? mCurrentResponse.card->getElementID() : 0);
    stream.writeInt(mCurrentResponse.action ? mCurrentResponse.action->getActionID() : 0);
    stream.writeInt(mCurrentResponse.originElementID);
    stream.writeFlag(mInitialized);
    stream.writeFlag(mDoneDoublePass);
    stream.writeInt(mCounterEventID);
    stream.writeFlag(mKeepGoing);
    stream.writeInt(mActivePlayer ? mActivePlayer->getPlayerID() : 0);
    stream.writeInt(mEventEmissionPlayer);
    stream.writeInt(mTriggeringPlayer ? mTriggeringPlayer->getPlayerID() : 0);
    return endWriting(stream);
}

bool ProcessEventEmissionState::resolveResponse(int32_t cardID, int32_t actionID, int32_t originCardID,
                                                InstalledAction& response) const
{
    // The game must already hold its cards when this runs, as ids are looked up there. An unknown
    // element, one that is no card, or an unknown action gives false and leaves response
    // untouched.
    auto* card = dynamic_cast<Card*>(getGame()->getPlayElement(cardID));
    Action* action = card ? card->getActionByID(actionID) : nullptr;
    if (!action)
        return false;
    response = {card, action, originCardID};
    return true;
}

bool ProcessEventEmissionState::readResponses(BinaryStream& stream, InstalledActionList& responses) const
{
    std::vector<StoredResponse> stored;
    if (!readElement(stream, stored))
        return false;
    responses.clear();
    for (const auto& [cardID, actionID, originCardID] : stored) {
        InstalledAction response;
        // One entry that cannot be resolved fails the whole read, so a response is not lost
        // unnoticed. The list may then be partly filled.
        if (!resolveResponse(cardID, actionID, originCardID, response))
            return false;
        responses.push_back(response);
    }
    return true;
}

// Player id 0 is none.
bool ProcessEventEmissionState::readPlayer(BinaryStream& stream, Player*& player) const
{
    int32_t playerID = 0;
    if (!stream.readInt(playerID))
        return false;
    // A stored 0 gives null and true; a stored 3 gives that player, or null and false if the game
    // has no player 3. The players must therefore exist before the archive is read.
    player = playerID != 0 ? getGame()->getPlayer(playerID) : nullptr;
    return playerID == 0 || player;
}

bool ProcessEventEmissionState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !CancellableStateMachineState::reconstructComponentFromData(stream))
        return false;
    if (!stream.readInt(mCurrentState) || !stream.readInt(mEventID) || !stream.readInt(mOldEventID) ||
        !readResponses(stream, mResponses) || !readResponses(stream, mManualResponses))
        return false;
    int32_t cardID = 0;
    int32_t actionID = 0;
    int32_t originCardID = 0;
    if (!stream.readInt(cardID) || !stream.readInt(actionID) || !stream.readInt(originCardID))
        return false;
    // Reset first, so no earlier response survives. The writer uses 0 for a missing card or
    // action, so a 0 in either id leaves the response empty and is no error; two real ids must
    // resolve.
    mCurrentResponse = {};
    if (cardID != 0 && actionID != 0 && !resolveResponse(cardID, actionID, originCardID, mCurrentResponse))
        return false;
    if (!stream.readFlag(mInitialized) || !stream.readFlag(mDoneDoublePass) || !stream.readInt(mCounterEventID) ||
        !stream.readFlag(mKeepGoing) || !readPlayer(stream, mActivePlayer) ||
        !stream.readInt(mEventEmissionPlayer) || !readPlayer(stream, mTriggeringPlayer))
        return false;
    return endReading(stream);
}
