#include "common/state/statemachinestate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"

#include <memory>

StateMachineState::StateMachineState() = default;

StateMachineState::StateMachineState(StateMachine* machine) : mMachine(machine)
{
    hv_assert(mMachine);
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
