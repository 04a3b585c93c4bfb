/*
 * Keeps a play window open over a series of plays. A click that the base class has tested, or an
 * action picked from a card's menu, becomes a map of player, card and action, pushed just ahead of
 * the resolution state that reads it. When that state has ended, restoreState drops its result and
 * either closes the window or shows it again. Two archived flags steer Done: one records a play or
 * a "no", the other that the question is on screen. A Done that needs no further question goes to
 * donePushed in the base class, which sends the button and pops the window.
 */
#include "common/state/playcardstate.h"
#include "common/game/gametext.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/property/action.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/actionplayedstate.h"
#include "common/state/statemachine.h"

#include <QCoreApplication>

#include <memory>

namespace {

const char* const kPlayFromHandText = QT_TRANSLATE_NOOP("Game", "You may only play cards out of hand.");
const char* const kConfirmDoneText = QT_TRANSLATE_NOOP("Game", "Are you sure?");

} // namespace

PlayCardState::PlayCardState()
{
    setStateName("PlayCardState");
}

PlayCardState::PlayCardState(StateMachine* machine) : PlayWindowState(machine)
{
    setStateName("PlayCardState");
}

bool PlayCardState::enterState()
{
    // Comes first because handleCardInput copies mEnvironment for its tests and leaveState pops an
    // environment when the window ends.
    createEnvironment();
    refreshPhaseDialog();
    getGame()->updateHints();
    return true;
}

// The resolution's result is this window's to take: left on the stack it
// would reach the next state that pops a map.
bool PlayCardState::restoreState()
{
    // The map is looked at before it is popped: the stack may be empty, or its top may be meant
    // for another state. Without a boolean kResultReturn it stays where it is.
    const ReturnValueMap* top = mMachine->peekReturnValueMap();
    if (top && top->hasBooleanKey(kResultReturn))
        StateMachine::deleteReturnValueMap(mMachine->popReturnValueMap());
    GameTurn* turn = getCurrentTurn();
    if (turn->isEndPhase()) {
        // Cleared before the pop so that one request ends one window; left set, it would also
        // close the next window restored in this turn.
        turn->setEndPhase(false);
        mMachine->popState();
        return true;
    }
    refreshPhaseDialog();
    getGame()->updateHints();
    return true;
}

bool PlayCardState::playClickedCard(int32_t playerID, int32_t cardID, int32_t actionID)
{
    // No checks are needed here: handleCardInput has already tested the sender, the hand and the
    // action.
    mActionPlayed = true;
    return handOnPlay(playerID, cardID, actionID);
}

bool PlayCardState::actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID)
{
    Game* game = getGame();
    game->log("PlayCardState::actionPlayed (%d,%d,%d)\n", playerID, cardID, actionID);
    if (!isFromActivePlayer("actionPlayed", playerID))
        return false;
    Card* card = cardOfChosenAction(cardID);
    if (!card)
        return false;
    const Action* mainAction = card->getDefaultAction();
    Player* player = game->getPlayer(playerID);
    const PlayElement* hand = player ? player->getPlayArea()->getHand() : nullptr;
    // Compares by pointer with the sender's own hand. If a card lies outside it and its default
    // action has id 7, choosing 7 is refused with a message, while 9 goes on to the lookup below.
    if (mainAction && mainAction->getActionID() == actionID && card->getContainingElement() != hand) {
        game->sendMessageToPlayer(player, gameText(kPlayFromHandText));
        game->logMessage("tried to play card not in hand!\n");
        return refuse();
    }
    if (!card->getActionByID(actionID))
        fatalError("PlayCardState::actionPlayed couldn't get action: %d, %d", cardID, actionID);
    mActionPlayed = true;
    return handOnPlay(playerID, cardID, actionID);
}

bool PlayCardState::handOnPlay(int32_t playerID, int32_t cardID, int32_t actionID)
{
    return pushPlay(createPlayMap(playerID, cardID, actionID), mMachine->createActionPlayedState());
}

// Done and its confirmation

bool PlayCardState::buttonPressed(int32_t playerID, int32_t buttonID)
{
    if (!isFromActivePlayer("buttonPressed", playerID))
        return false;
    if (buttonID == 1)
        return requestDone(playerID);
    if (buttonID == 2)
        return declineDone();
    refreshPhaseDialog();
    return true;
}

bool PlayCardState::buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text)
{
    getGame()->log("PlayCardState::buttonPressedWithString: playerid: %d, buttonID: %d, buttonText: %s", playerID,
                   buttonID, text.c_str());
    if (!isFromActivePlayer("buttonPressed", playerID))
        return false;
    // A "yes" counts only while the question is open; without it, button 1 with that text merely
    // shows the dialog again.
    const bool asksDone = text == translateButtonText("done") || (mConfirm && text == translateButtonText("yes"));
    if (buttonID == 1 && asksDone)
        return requestDone(playerID);
    if (buttonID == 2)
        return declineDone();
    refreshPhaseDialog();
    return true;
}

bool PlayCardState::requestDone(int32_t playerID)
{
    Game* game = getGame();
    // The answer "yes" arrives here as a second Done: mConfirm is already true by then, so it ends
    // the window.
    if (mActionPlayed || mConfirm || game->isServerMode())
        return donePushed(playerID);
    Player* player = game->getPlayer(playerID);
    if (!player)
        hvAssertFailed("playerptr", __FILE__, __LINE__);
    if (!game->updateHintsForPlayer(player))
        return donePushed(playerID);
    mConfirm = true;
    showPhaseDialog(playerID, "", gameText(kConfirmDoneText),
                    translateButtonText("yes"), translateButtonText("no"), "");
    return true;
}

bool PlayCardState::declineDone()
{
    mConfirm = false;
    // Set although nothing was played, because this is the flag that lets the next requestDone
    // skip the question.
    mActionPlayed = true;
    refreshPhaseDialog();
    return true;
}

void PlayCardState::updateHints(std::vector<Player*>& players)
{
    getGame()->log("PlayCardState::updateHints");
}

// The archive

BinaryStream& PlayCardState::convertComponentToData(BinaryStream& stream) const
{
    // The flags follow the base part in the order in which reconstructComponentFromData reads
    // them; change both methods together.
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    stream.writeFlag(mActionPlayed);
    stream.writeFlag(mConfirm);
    return endWriting(stream);
}

bool PlayCardState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !CancellableStateMachineState::reconstructComponentFromData(stream))
        return false;
    // Reading stops at the first failure, so after a false answer the first flag may already hold
    // its new value.
    if (!stream.readFlag(mActionPlayed) || !stream.readFlag(mConfirm))
        return false;
    return endReading(stream);
}
