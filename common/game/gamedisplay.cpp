/*
 * Feeds the list of display actions that this client shows and flushes the commands it has queued.
 * A display action sent to a player is filtered for that player first; if it is meant for this
 * seat, queueDisplayAction filters it once more for mMyPlayerID, and appendDisplayAction stores
 * it. The raw pointers carry ownership: the sending, queueing and appending methods take over the
 * action they are given, so a caller must not use it afterwards. Stored actions stay in
 * mDisplayActions until deleteDisplayActions frees them.
 */
#include "common/game/game.h"

#include "common/all/hverror.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/networking/game_command/gamecommand.h"
#include "common/networking/networkservice.h"

#include <memory>

namespace {

// The board holds the display for a while.
constexpr int32_t kDisplayPauseAction = 95;
// The queue mode that resetQueueMode restores.
constexpr int32_t kDisplayDefaultQueueMode = 3;

} // namespace

// Display actions

void Game::queueDisplayAction(DisplayAction* displayAction)
{
    std::unique_ptr<DisplayAction> owned(displayAction);
    hv_assert(displayAction->isValid());
    // The filter gets the pointer with its ownership. Only a true answer lets this method use the
    // action again; after false it must not be touched.
    if (filterDisplayAction(mMyPlayerID, owned.release()))
        appendDisplayAction(displayAction);
}

void Game::appendDisplayAction(DisplayAction* displayAction)
{
    std::unique_ptr<DisplayAction> owned(displayAction);
    // After the end of the game the action is not stored, and owned deletes it on return.
    if (!mGameOver)
        mDisplayActions.push_back(owned.release());
}

void Game::sendDisplayAction(int32_t playerID, DisplayAction* displayAction)
{
    std::unique_ptr<DisplayAction> owned(displayAction);
    hv_assert(displayAction->isValid());
    if (!filterDisplayAction(playerID, owned.release()))
        return;
    // The accepted action needs an owner again, because an action for another seat, or one in
    // server mode outside a standalone game, is not queued and has to be deleted here.
    owned.reset(displayAction);
    // Player ID 0 matches whatever seat this client has.
    const bool forThisSeat = playerID == 0 || playerID == mMyPlayerID;
    if (!mGameOver && forThisSeat && (mStandaloneGame || !mServerMode))
        queueDisplayAction(owned.release());
}

void Game::sendDisplayActionToAllExcept(int32_t playerID, DisplayAction* displayAction)
{
    // With a single player to skip, the same ID fills both places.
    sendDisplayActionToEveryoneExcept(playerID, playerID, displayAction);
}

void Game::sendDisplayActionToAllExcept(int32_t playerID, int32_t otherPlayerID, DisplayAction* displayAction)
{
    sendDisplayActionToEveryoneExcept(playerID, otherPlayerID, displayAction);
}

void Game::sendDisplayActionToEveryoneExcept(int32_t skippedID, int32_t otherSkippedID, DisplayAction* displayAction)
{
    std::unique_ptr<DisplayAction> owned(displayAction);
    for (const std::vector<Player*>* seats : {&mPlayers, &mObservers}) {
        for (const Player* player : *seats) {
            const int32_t playerID = player->getPlayerID();
            // sendDisplayAction consumes what it gets, so each receiver needs a clone, while the
            // original goes with owned. With players 1 and 2, observer 3 and 1 skipped, clones are
            // sent for 2 and 3.
            if (playerID != skippedID && playerID != otherSkippedID)
                sendDisplayAction(playerID, displayAction->clone());
        }
    }
}

void Game::queuePause(int32_t milliseconds)
{
    auto* pause = new DisplayAction(kDisplayPauseAction);
    pause->addArg(mGameID);
    pause->addArg(milliseconds);
    // Without a current turn the phase argument is 0, so the action has three arguments either
    // way.
    pause->addArg(mCurrentTurn ? mCurrentTurn->getCurrentBroadPhaseID() : 0);
    queueDisplayAction(pause);
}

void Game::deleteDisplayActions()
{
    for (DisplayAction* displayAction : mDisplayActions)
        delete displayAction;
    mDisplayActions.clear();
}

DisplayActionList& Game::getDisplayActions()
{
    // Reading the list also moves a countdown: from 2, the first call runs onDisplayStateFirst and
    // the second onDisplayStateLast, after which further calls just return the list. An extra call
    // therefore uses up a step.
    if (mDisplayState > 0) {
        if (mDisplayState == 2)
            onDisplayStateFirst();
        else if (mDisplayState == 1)
            onDisplayStateLast();
        --mDisplayState;
    }
    return mDisplayActions;
}

void Game::resetQueueMode()
{
    mQueueMode = kDisplayDefaultQueueMode;
}

// Outgoing commands

// The send result is not looked at: this client's service drops every
// command. The queue is taken over before anything is sent, so that no
// command is deleted twice when an error breaks off the flush.
void Game::flushOutgoingCommands()
{
    runGuarded([this] {
        NetworkService* network = NetworkService::instance();
        // The service is updated even before the game starts; sending and the time limit wait for
        // mGameStarted.
        network->update();
        if (!mGameStarted)
            return;
        std::vector<std::unique_ptr<GameCommand>> commands;
        OutgoingCommandList& queue = getOutgoingCommands(mMyPlayerID);
        for (GameCommand* command : queue)
            commands.emplace_back(command);
        queue.clear();
        for (const std::unique_ptr<GameCommand>& command : commands)
            network->sendCommand(command.get());
        discardOutgoingCommands(mMyPlayerID);
        checkTimeLimit();
    });
}
