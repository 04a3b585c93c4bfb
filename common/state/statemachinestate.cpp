#include "common/state/statemachinestate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/textutilities.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"

#include <QString>

#include <memory>

namespace {

// The seat of the computer opponent, whose dialogs have no buttons.
constexpr int32_t kStateComputerPlayerID = 2;

std::string upperCaseButtonText(const std::string& text)
{
    return QString::fromStdString(text).toUpper().toStdString();
}

} // namespace

StateMachineState::StateMachineState() = default;

// A machine not yet bound to a game with a turn gives the state no phase.
StateMachineState::StateMachineState(StateMachine* machine) : mMachine(machine)
{
    hv_assert(mMachine);
    Game* game = mMachine->getGame();
    if (game && game->getCurrentTurn())
        mPhase = game->getCurrentTurn()->getCurrentBroadPhaseID();
    mStateID = mMachine->nextStateID();
}

bool StateMachineState::restoreState()
{
    hv_assert(mMachine);
    mMachine->popState();
    return false;
}

bool StateMachineState::createEnvironment()
{
    hv_assert(mMachine);
    mEnvironment = new EvaluationEnvironment;
    mEnvironment->setGame(getGame());
    return mMachine->pushEnvironment(mEnvironment);
}

void StateMachineState::setStateMachine(StateMachine* machine)
{
    hv_assert(machine);
    mMachine = machine;
}

void StateMachineState::updateHints(std::vector<Player*>& players)
{
    hv_assert(false);
}

// Input

bool StateMachineState::refuseAndRepeat(const char* line)
{
    getGame()->logMessage("%s", line);
    mMachine->repeatPhaseDialog();
    return false;
}

bool StateMachineState::cardPlayed(int32_t playerID, int32_t cardID)
{
    return refuseAndRepeat("Card attempted to be played in an invalid state?");
}

bool StateMachineState::beginCardPlayed(int32_t playerID, int32_t cardID, IntegerList& targetIDs)
{
    return refuseAndRepeat("Card attempted to be drug in an invalid state.");
}

bool StateMachineState::dragStopped(int32_t playerID, int32_t cardID)
{
    getGame()->logMessage("Got drag stopped, no need for it.");
    return false;
}

bool StateMachineState::actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID)
{
    return refuseAndRepeat("Action attempted to be played in an invalid state.");
}

bool StateMachineState::cardSelected(int32_t playerID, int32_t cardID)
{
    return refuseAndRepeat("Card attempted to be selected in an invalid state.");
}

bool StateMachineState::cardDeselected(int32_t playerID, int32_t cardID)
{
    getGame()->logMessage("Card attempted to be deselected in an invalid state.");
    return false;
}

bool StateMachineState::playAreaSelected(int32_t playerID, int32_t playAreaID)
{
    mMachine->repeatPhaseDialog();
    return false;
}

bool StateMachineState::buttonPressed(int32_t playerID, int32_t buttonID)
{
    mMachine->repeatPhaseDialog();
    return false;
}

bool StateMachineState::buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text)
{
    mMachine->repeatPhaseDialog();
    return false;
}

bool StateMachineState::synchPointReached(int32_t playerID)
{
    return refuseAndRepeat("Synch point reached in an invalid state.");
}

// The phase dialog

void StateMachineState::showPhaseDialog(int32_t playerID, const std::string& phaseName,
                                        const std::string& dialogText, const std::string& button1,
                                        const std::string& button2, const std::string& waitText)
{
    const auto orOwn = [](const std::string& given, const std::string& own) { return given.empty() ? own : given; };
    const auto button = [](const std::string& text) { return text == "0" ? std::string() : text; };
    setPhaseDialog(playerID, orOwn(phaseName, mPhaseName), orOwn(dialogText, mPhaseDialogText),
                   button(orOwn(button1, mButton1)), button(orOwn(button2, mButton2)),
                   orOwn(waitText, mWaitDialogText));
}

void StateMachineState::setPhaseDialog(int32_t playerID, const std::string& phaseName, const std::string& dialogText,
                                       const std::string& button1, const std::string& button2,
                                       const std::string& waitText)
{
    hv_assert(mMachine);
    mMachine->savePhaseDialog(phaseName, dialogText, button1, button2, waitText);
    hv_assert(mPhase != kInvalidPhase);
    Game* game = getGame();
    Player* activePlayer = game->getCurrentTurn() ? game->getCurrentTurn()->getActivePlayer() : nullptr;
    if (!activePlayer)
        return;
    std::string shownButton1 = button1;
    std::string shownButton2 = button2;
    std::string shownText = dialogText;
    const int32_t activePlayerID = activePlayer->getPlayerID();
    if ((game->isAIEnabled() && activePlayerID == kStateComputerPlayerID) || game->getMyPlayerID() != activePlayerID) {
        shownButton1.clear();
        shownButton2.clear();
    }
    if (game->getMyPlayerID() != activePlayerID && !waitText.empty()) {
        shownText = waitText;
        replaceAll(shownText, " %1 ", " " + game->getPlayerName(activePlayerID) + " ");
    }
    shownButton1 = upperCaseButtonText(shownButton1);
    shownButton2 = upperCaseButtonText(shownButton2);
    game->log("Setting PhaseDialog for player: %d: %s, %s, %s, %s", playerID, phaseName.c_str(), shownText.c_str(),
              shownButton1.c_str(), shownButton2.c_str());
    phaseDialogChanged();
}

Game* StateMachineState::getGame() const
{
    hv_assert(mMachine);
    return mMachine->getGame();
}

// A state without an environment is written with an empty one bound to the
// game, so that every stored state carries one for the read to push.
BinaryStream& StateMachineState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    Game* game = getGame();
    hv_assert(game);
    stream.writeInt(game->getGameID());
    stream.writeInt(mStateID);
    const bool previousKnown = mPreviousState && mMachine->findState(mPreviousState->getStateID());
    stream.writeInt(previousKnown ? mPreviousState->getStateID() : 0);
    stream.writeString(mStateName);
    if (mEnvironment) {
        mEnvironment->convertComponentToData(stream);
    } else {
        EvaluationEnvironment empty;
        empty.setGame(game);
        empty.convertComponentToData(stream);
    }
    return endWriting(stream);
}

// The environment read back always is a new one, which the machine's
// environment stack takes over.
bool StateMachineState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    int32_t gameID = 0;
    hv_require_read(stream.readInt(gameID));
    Game* game = Game::getGame(gameID);
    if (!mMachine) {
        hv_assert(game->getCurrentTurn());
        mMachine = game->getCurrentTurn()->getCurrentStateMachine();
    }
    hv_require_read(stream.readInt(mStateID));
    int32_t previousID = 0;
    hv_require_read(stream.readInt(previousID));
    mPreviousState = nullptr;
    if (previousID != 0) {
        mPreviousState = mMachine->findState(previousID);
        hv_require_read(mPreviousState);
    }
    hv_require_read(stream.readString(mStateName));
    auto environment = std::make_unique<EvaluationEnvironment>();
    hv_require_read(environment->reconstructComponentFromData(stream));
    mEnvironment = environment.release();
    mMachine->pushEnvironment(mEnvironment);
    return endReading(stream);
}
