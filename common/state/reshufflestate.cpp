/*
 * Puts a yes/no question to a single player and stays current until that player answers. Entering
 * creates an environment and takes the player's id from the return value map, so whoever pushes
 * this state must push a map with that id first. Both button handlers check the sender and then
 * share answer(), which sends the press out as a command and pops the state. Leaving pops the
 * environment again.
 */
#include "common/state/reshufflestate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/game.h"
#include "common/game/gametext.h"
#include "common/game/player.h"
#include "common/networking/game_command/gamecommand_buttonpressed.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/statemachine.h"

#include <QCoreApplication>

#include <memory>

namespace {

const char* const kReshuffleQuestionText =
    QT_TRANSLATE_NOOP("Game", "Would you like to reshuffle your discard pile into your draw deck?");

constexpr const char* kReshufflePhaseName = "DRAW";

} // namespace

ReshuffleState::ReshuffleState()
{
    setStateName("ReshuffleState");
}

ReshuffleState::ReshuffleState(StateMachine* machine) : CancellableStateMachineState(machine)
{
    setStateName("ReshuffleState");
}

bool ReshuffleState::enterState()
{
    getGame()->log("ReshuffleState::enterState");
    createEnvironment();
    // The popped map belongs to this method, which frees it before the dialog is shown. A missing
    // map or player id trips an assertion, since without the id nobody could answer.
    std::unique_ptr<ReturnValueMap> returnValueMap(mMachine->popReturnValueMap());
    hv_assert(returnValueMap);
    hv_assert(returnValueMap->hasIntegerKey(kPlayerReturn));
    mPlayerID = returnValueMap->getIntegerValue(kPlayerReturn);
    returnValueMap.reset();
    showPhaseDialog(mPlayerID, kReshufflePhaseName, gameText(kReshuffleQuestionText), translateButtonText("yes"),
                    translateButtonText("no"), "");
    return true;
}

bool ReshuffleState::restoreState()
{
    getGame()->log("ReshuffleState::restoreState");
    return true;
}

bool ReshuffleState::leaveState()
{
    getGame()->log("ReshuffleState::leaveState");
    // Balances the createEnvironment call in enterState; without it the environment would outlive
    // the question.
    mMachine->popEnvironment();
    return true;
}

// Answers

bool ReshuffleState::buttonPressed(int32_t playerID, int32_t buttonID)
{
    getGame()->log("ReshuffleState::buttonPressed");
    if (playerID != mPlayerID)
        return false;
    return answer(buttonID);
}

bool ReshuffleState::buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text)
{
    getGame()->log("ReshuffleState::buttonPressedWithString");
    if (playerID != mPlayerID)
        return false;
    if (text != translateButtonText("yes") && text != translateButtonText("no"))
        return false;
    return answer(buttonID);
}

bool ReshuffleState::answer(int32_t buttonID)
{
    Game* game = getGame();
    // The command always names the asked player, whom both callers have already matched against
    // the sender.
    auto* command = new GameCommand_ButtonPressed(game);
    command->setPlayerID(mPlayerID);
    command->setButtonID(buttonID);
    game->sendGameCommand(mPlayerID, command);
    mMachine->popState();
    return true;
}

// Archive

BinaryStream& ReshuffleState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    stream.writeString(mOtherPlayerText);
    return endWriting(stream);
}

bool ReshuffleState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Fields are read in the order they were written, and the chain stops at the first failure.
    return readHeader(stream, version) && CancellableStateMachineState::reconstructComponentFromData(stream)
        && stream.readString(mOtherPlayerText) && endReading(stream);
}
