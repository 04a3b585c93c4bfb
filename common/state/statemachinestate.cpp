/*
 * Gives every rules-engine state its default behaviour: unexpected input is turned down, the phase
 * dialog is worked out for this client, and the state is written to and read from an archive. Most
 * calls go through the machine pointer, which leads to the game, the turn and the active player,
 * so it must be set before any of them. Input that doesn't fit is mostly logged and answered by
 * having the machine repeat its last dialog. Dialog calls run from the refresh and show methods
 * into the set methods, which save the texts with the machine before adapting them to the local
 * player. Writing and reading handle the same fields in one fixed order.
 */
#include "common/state/statemachinestate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/textutilities.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"

#include <QCoreApplication>
#include <QString>

#include <array>
#include <memory>

namespace {

// The seat of the computer opponent, whose dialogs have no buttons.
constexpr int32_t kStateComputerPlayerID = 2;

// The button keys that have a translated label.
constexpr std::array<const char*, 9> kTranslatedButtonKeys = {"done", "yes",    "no",    "pass", "reconcile",
                                                               "move", "cancel", "close", "draw"};

// The detour through QString upper-cases letters outside ASCII too, so "é" becomes "É"; a bytewise
// toupper would leave UTF-8 text like this unchanged or damage it.
std::string upperCaseButtonText(const std::string& text)
{
    return QString::fromStdString(text).toUpper().toStdString();
}

// Returns a reference to one of its two arguments, not a copy, so the result may be used only
// while both strings live. The callers use it within a single call expression.
const std::string& givenOrOwnText(const std::string& given, const std::string& own)
{
    return given.empty() ? own : given;
}

// A button "0" is no button.
std::string shownButtonText(const std::string& text)
{
    return text == "0" ? std::string() : text;
}

} // namespace

StateMachineState::StateMachineState() = default;

// A machine not yet bound to a game with a turn gives the state no phase.
StateMachineState::StateMachineState(StateMachine* machine) : mMachine(machine)
{
    hv_assert(mMachine);
    Game* game = mMachine->getGame();
    // Without a game or turn, mPhase stays kInvalidPhase. Such a state can exist and be pushed
    // about, but setting a phase dialog on it trips the phase assertion.
    if (game && game->getCurrentTurn())
        mPhase = game->getCurrentTurn()->getCurrentBroadPhaseID();
    // Each construction uses up one id of the machine. A state made by the default constructor
    // takes none and keeps 0 until a read or setStateID supplies one.
    mStateID = mMachine->nextStateID();
}

StateMachineState::~StateMachineState()
{
    mMachine = nullptr;
    mEnvironment = nullptr;
}

bool StateMachineState::endState()
{
    // The machine owns its states, so the pop may end this object's life. No member may be touched
    // after popState; the same holds in restoreState.
    hv_assert(mMachine);
    mMachine->popState();
    return false;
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
    // Ownership passes to the machine's stack with the push, and mEnvironment is only a borrowed
    // pointer from then on. A second call points it at a new environment and leaves the earlier
    // one to the stack.
    mEnvironment = new EvaluationEnvironment;
    mEnvironment->setGame(getGame());
    return mMachine->pushEnvironment(mEnvironment);
}

void StateMachineState::setStateMachine(StateMachine* machine)
{
    if (!machine)
        hvAssertFailed("state", __FILE__, __LINE__);
    mMachine = machine;
}

void StateMachineState::updateHints(std::vector<Player*>& players)
{
    hv_assert(false);
}

// Walks down the chain by recursion until a state has no previous one. With C above B above A, and
// A made for player 1, asking C gives 1, whatever player ids B and C hold. An override further
// down can change the answer for all states above it.
int32_t StateMachineState::getOriginalPlayerID(bool fromBelow)
{
    return mPreviousState ? mPreviousState->getOriginalPlayerID(fromBelow) : mPlayerID;
}

// Asking has a side effect: a cancelled command is reported once and its flag cleared, so the
// first call answers false and a second straight after it answers true. Call it once per decision
// and keep the result. An ended game is tested first and leaves the flag alone.
bool StateMachineState::canContinue()
{
    if (getGame()->isGameEnded())
        return false;
    GameTurn* turn = getCurrentTurn();
    if (turn && turn->isCanceledCommand()) {
        turn->setCanceledCommand(false);
        return false;
    }
    return true;
}

// Input

bool StateMachineState::refuseAndRepeat(const char* line)
{
    // getGame asserts the machine, which is why mMachine can be used on the next line without a
    // check of its own. The text goes through "%s" so that a percent sign in it isn't read as a
    // format.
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
    // Only logged: unlike a wrong selection, a wrong deselection doesn't bring the phase dialog
    // back.
    getGame()->logMessage("Card attempted to be deselected in an invalid state.");
    return false;
}

bool StateMachineState::playAreaSelected(int32_t playerID, int32_t playAreaID)
{
    hv_assert(mMachine);
    mMachine->repeatPhaseDialog();
    return false;
}

bool StateMachineState::isInputFromActivePlayer(int32_t playerID)
{
    const GameTurn* turn = getCurrentTurn();
    // With no turn or no active player the answer is false for every id, so input arriving between
    // turns matches nobody.
    const Player* activePlayer = turn ? turn->getActivePlayer() : nullptr;
    return activePlayer && activePlayer->getPlayerID() == playerID;
}

bool StateMachineState::buttonPressed(int32_t playerID, int32_t buttonID)
{
    hv_assert(mMachine);
    mMachine->repeatPhaseDialog();
    return false;
}

bool StateMachineState::buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text)
{
    hv_assert(mMachine);
    mMachine->repeatPhaseDialog();
    return false;
}

bool StateMachineState::synchPointReached(int32_t playerID)
{
    return refuseAndRepeat("Synch point reached in an invalid state.");
}

// The phase dialog

void StateMachineState::refreshPhaseDialog()
{
    refreshPhaseDialogFor(0);
}

void StateMachineState::refreshPhaseDialogFor(int32_t playerID)
{
    setPhaseDialog(playerID, mPhaseName, mPhaseDialogText, mButton1, mButton2, mWaitDialogText);
}

void StateMachineState::showPhaseDialog(int32_t playerID, const std::string& phaseName,
                                        const std::string& dialogText, const std::string& button1,
                                        const std::string& button2, const std::string& waitText)
{
    // The fallback comes before the "0" test, so an empty text and "0" mean different things. With
    // mButton1 "done", passing "" shows "done", while passing "0" hides the button. If mButton1
    // itself is "0", passing "" hides it as well.
    setPhaseDialog(playerID, givenOrOwnText(phaseName, mPhaseName), givenOrOwnText(dialogText, mPhaseDialogText),
                   shownButtonText(givenOrOwnText(button1, mButton1)),
                   shownButtonText(givenOrOwnText(button2, mButton2)), givenOrOwnText(waitText, mWaitDialogText));
}

void StateMachineState::showPhaseDialogWithThreeButtons(int32_t playerID, const std::string& phaseName,
                                                        const std::string& dialogText, const std::string& button1,
                                                        const std::string& button2, const std::string& button3,
                                                        const std::string& waitText)
{
    setPhaseDialogWithThreeButtons(
        playerID, givenOrOwnText(phaseName, mPhaseName), givenOrOwnText(dialogText, mPhaseDialogText),
        shownButtonText(givenOrOwnText(button1, mButton1)), shownButtonText(givenOrOwnText(button2, mButton2)),
        shownButtonText(givenOrOwnText(button3, mButton3)), givenOrOwnText(waitText, mWaitDialogText));
}

// Works on the caller's copies, so the texts already saved with the machine keep their buttons and
// their original case. Both set methods call it after saving and stop when it answers false, in
// which case phaseDialogChanged isn't called.
bool StateMachineState::prepareShownDialog(std::string& dialogText, std::vector<std::string>& buttons,
                                           const std::string& waitText) const
{
    Game* game = getGame();
    const Player* activePlayer = game->getCurrentTurn() ? game->getCurrentTurn()->getActivePlayer() : nullptr;
    if (!activePlayer)
        return false;
    const int32_t activePlayerID = activePlayer->getPlayerID();
    // The computer's turn clears the buttons even if the local player id is the computer's seat.
    // In that case otherActs is false, and the dialog text stays as it was given.
    const bool computerActs = game->isAIEnabled() && activePlayerID == kStateComputerPlayerID;
    const bool otherActs = game->getMyPlayerID() != activePlayerID;
    for (std::string& button : buttons) {
        if (computerActs || otherActs)
            button.clear();
        button = upperCaseButtonText(button);
    }
    // An empty wait text leaves the waiting player with the acting player's text, though without
    // button labels.
    if (otherActs && !waitText.empty()) {
        dialogText = waitText;
        // The placeholder is matched with a space on both sides. For a player named Ann, "Wait for
        // %1 to act" becomes "Wait for Ann to act", but a "%1" at the start or end of the text, or
        // next to punctuation, stays as it is.
        replaceAll(dialogText, " %1 ", " " + game->getPlayerName(activePlayerID) + " ");
    }
    return true;
}

void StateMachineState::setPhaseDialog(int32_t playerID, const std::string& phaseName, const std::string& dialogText,
                                       const std::string& button1, const std::string& button2,
                                       const std::string& waitText)
{
    hv_assert(mMachine);
    // Saved before the local changes, so the machine holds the texts as given: buttons not cleared
    // or upper-cased, and the wait text with its placeholder. This also happens when there is no
    // active player and nothing gets shown.
    mMachine->savePhaseDialog(phaseName, dialogText, button1, button2, waitText);
    hv_assert(mPhase != kInvalidPhase);
    std::string shownText = dialogText;
    std::vector<std::string> shownButtons = {button1, button2};
    if (!prepareShownDialog(shownText, shownButtons, waitText))
        return;
    getGame()->log("Setting PhaseDialog for player: %d: %s, %s, %s, %s", playerID, phaseName.c_str(),
                   shownText.c_str(), shownButtons[0].c_str(), shownButtons[1].c_str());
    phaseDialogChanged();
}

void StateMachineState::setPhaseDialogWithThreeButtons(int32_t playerID, const std::string& phaseName,
                                                       const std::string& dialogText, const std::string& button1,
                                                       const std::string& button2, const std::string& button3,
                                                       const std::string& waitText)
{
    hv_assert(mMachine);
    mMachine->savePhaseDialog(phaseName, dialogText, button1, button2, waitText);
    hv_assert(mPhase != kInvalidPhase);
    std::string shownText = dialogText;
    std::vector<std::string> shownButtons = {button1, button2, button3};
    if (!prepareShownDialog(shownText, shownButtons, waitText))
        return;
    phaseDialogChanged();
}

// The machine and its game

Game* StateMachineState::getGame() const
{
    hv_assert(mMachine);
    return mMachine->getGame();
}

GameTurn* StateMachineState::getCurrentTurn() const
{
    hv_assert(mMachine);
    return mMachine->getCurrentTurn();
}

Player* StateMachineState::getActivePlayer() const
{
    hv_assert(mMachine);
    return mMachine->getActivePlayer();
}

std::string StateMachineState::translateButtonText(const std::string& key)
{
    if (key.empty() || key == "0")
        return key;
    // The comparison is exact and case-sensitive: "done" is translated, while "Done" is logged and
    // returned unchanged. Keys therefore have to be translated before upper-casing, not after.
    for (const char* translated : kTranslatedButtonKeys) {
        if (key == translated)
            return QCoreApplication::translate("Game", translated).toStdString();
    }
    logError("Untranslated button: %s", key.c_str());
    return key;
}

bool StateMachineState::isServerComputerSeat(int32_t playerID) const
{
    const Game* game = getGame();
    return game->isServerMode() && game->isAIEnabled() && playerID == kStateComputerPlayerID;
}

// The archive

// A state without an environment is written with an empty one bound to the
// game, so that every stored state carries one for the read to push. The
// empty one is not kept: nothing would own it until a read pushes it.
BinaryStream& StateMachineState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    Game* game = getGame();
    hv_assert(game);
    stream.writeInt(game->getGameID());
    stream.writeInt(mStateID);
    // A previous state the machine no longer finds is written as 0, meaning none. Its id would
    // make the later read fail, since the reader insists on finding any id other than 0.
    const bool previousKnown = mPreviousState && mMachine->findState(mPreviousState->getStateID());
    stream.writeInt(previousKnown ? mPreviousState->getStateID() : 0);
    // The order of these lists is the archive format. The reader goes through the same members in
    // the same order, so a field added, dropped or moved here needs the same change there.
    for (int32_t number : {mActiveCard, mTokenType, mTokenNumber, mPhase})
        stream.writeInt(number);
    for (const std::string* text :
         {&mStateName, &mPhaseName, &mPhaseDialogText, &mWaitDialogText, &mButton1, &mButton2, &mButton3})
        stream.writeString(*text);
    stream.writeInt(mPlayerID);
    stream.writeFlag(mNoValidTargets);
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
// environment stack takes over: an environment the state had is already
// owned by that stack.
bool StateMachineState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    int32_t gameID = 0;
    hv_require_read(stream.readInt(gameID));
    // A state of a game nobody holds, read while no game is current, has no
    // game: the read fails, and a state outside a machine has no turn to take
    // its machine from.
    Game* game = Game::getGame(gameID);
    hv_assert(game);
    // A state created by the component factory has no machine yet and takes the one of the game's
    // current turn. A state that already has a machine keeps it.
    if (!mMachine) {
        hv_assert(game->getCurrentTurn());
        mMachine = game->getCurrentTurn()->getCurrentStateMachine();
    }
    hv_require_read(stream.readInt(mStateID));
    int32_t previousID = 0;
    hv_require_read(stream.readInt(previousID));
    mPreviousState = nullptr;
    // Only a state below this one: any other would be popped before this
    // one or lead back to it.
    if (previousID != 0) {
        // The lookup needs the lower states to be in the machine already, so they have to be
        // restored before the states that refer to them.
        mPreviousState = mMachine->findStateBelow(previousID, this);
        hv_require_read(mPreviousState);
    }
    for (int32_t* number : {&mActiveCard, &mTokenType, &mTokenNumber, &mPhase})
        hv_require_read(stream.readInt(*number));
    for (std::string* text :
         {&mStateName, &mPhaseName, &mPhaseDialogText, &mWaitDialogText, &mButton1, &mButton2, &mButton3})
        hv_require_read(stream.readString(*text));
    hv_require_read(stream.readInt(mPlayerID));
    hv_require_read(stream.readFlag(mNoValidTargets));
    // Held by the unique_ptr until it has been read completely: if that read fails, the new
    // environment is freed and mEnvironment keeps its old value. The members read before it are
    // already overwritten by then.
    auto environment = std::make_unique<EvaluationEnvironment>();
    hv_require_read(environment->reconstructComponentFromData(stream));
    mEnvironment = environment.release();
    mMachine->pushEnvironment(mEnvironment);
    return endReading(stream);
}
