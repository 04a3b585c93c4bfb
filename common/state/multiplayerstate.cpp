/*
 * Runs a stored effect for a list of players by counting a position down from the end of the list,
 * with one pushed response state per player. enterState fills the state from the popped map and
 * starts updateState, which walks the steps and calls doEffect. When a response state ends,
 * restoreState comes back into updateState with the position already moved on. At position 0 the
 * state pops itself, and leaveState puts the active player back. The archive keeps player ids and
 * a served count in place of pointers and position.
 */
#include "common/state/multiplayerstate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/command/commandobjectlist.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/evaluationstate.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/handleresponsestate.h"
#include "common/state/statemachine.h"

#include <memory>
#include <utility>

namespace {

// The stored position once every player has been served.
constexpr int32_t kAllPlayersServed = -1;

} // namespace

MultiPlayerState::MultiPlayerState()
{
    setStateName("MultiPlayerState");
}

MultiPlayerState::MultiPlayerState(StateMachine* machine) : CancellableStateMachineState(machine)
{
    setStateName("MultiPlayerState");
}

bool MultiPlayerState::enterState()
{
    createEnvironment();
    Game* game = getGame();
    ReturnValueMap* returnValueMap = mMachine->popReturnValueMap();
    // The popped map is destroyed when this method returns, so whatever the later steps need is
    // copied into members first.
    const std::unique_ptr<ReturnValueMap> owned(returnValueMap);
    hv_assert(returnValueMap);
    hv_assert(returnValueMap->hasIntegerKey(kPlayerReturn));
    mPlayerID = returnValueMap->getIntegerValue(kPlayerReturn);
    const ValueData* valueList = returnValueMap->getValue(kValueListReturn);
    hv_assert(valueList);
    hv_assert(valueList->isIntegerListValue());
    for (int32_t playerID : valueList->getValueAsIntegerList()) {
        // An id the game has no player for is dropped, so the list can be shorter than the ids
        // given. An empty list goes straight on to the finish step.
        if (Player* player = game->getPlayer(playerID))
            mPlayerList.push_back(player);
    }
    game->log("MultiPlayer = PlayerList size: %d", static_cast<int32_t>(mPlayerList.size()));
    const ValueData* maco = returnValueMap->getValue(kMultiActionCommandObjectReturn);
    hv_assert(maco);
    hv_assert(maco->isExpressionTreeValue());
    mEffect.copyFrom(*maco);
    // The force flag is the one optional entry; without it the environment keeps the setting it
    // has.
    if (returnValueMap->hasKey(kForceReturn)) {
        hv_assert(returnValueMap->hasBooleanKey(kForceReturn));
        mEnvironment->setForce(returnValueMap->getBooleanValue(kForceReturn));
    }
    mStep = kStartStep;
    return updateState();
}

bool MultiPlayerState::updateState()
{
    Game* game = getGame();
    switch (mStep) {
    case kStartStep:
        game->log("MultiPlayerState::updateState - Initial State");
        // With three players the position starts at 3, and doEffect serves the indices 2, 1 and 0.
        mPlayerIter = mPlayerList.size();
        mStep = kEffectStep;
        return updateState();
    case kEffectStep:
        game->log("MultiPlayerState::updateState - do Effect");
        if (mPlayerIter == 0) {
            mStep = kFinishStep;
            return updateState();
        }
        return doEffect();
    case kFinishStep:
        game->log("MultiPlayerState::updateState - finish");
        return mMachine->popState();
    case kNoStep:
    case 2:
        game->log("MultiPlayerState::updateState - invalidState %d", mStep);
        return true;
    default:
        return true;
    }
}

bool MultiPlayerState::doEffect()
{
    Game* game = getGame();
    game->log("MultiPlayerState::doEffect");
    // updateState calls this method only with a position above 0, so the index stays inside the
    // list.
    Player* player = mPlayerList[mPlayerIter - 1];
    EvaluationEnvironment child;
    // The evaluation works in a copy, so the commands the effect builds gather in the child; they
    // are fetched from it below, before it goes out of scope.
    child.copyFrom(mEnvironment);
    child.setWithEnterState(false);
    child.setCurrentEvaluationState(kEvaluatingEffects);
    child.setSelectedPlayer(player);
    child.setPlayer(player);
    ValueData result;
    mEffect.evaluate(result, &child);
    game->log("Setting player to player: %d", player->getPlayerID());
    mEnvironment->setSelectedPlayer(player);
    mEnvironment->setPlayer(player);
    // The position moves before the push, so this player already counts as served when the
    // response state ends, or when the archive is written while that state is still on the stack.
    --mPlayerIter;
    CommandObjectList commands;
    child.getEffectCommandObjects(commands);
    HandleResponseState* responseState = mMachine->createHandleResponseState();
    responseState->setCommands(commands);
    return mMachine->pushState(responseState);
}

bool MultiPlayerState::leaveState()
{
    // A player the game no longer finds leaves the turn's active player as it stands.
    if (Player* player = getGame()->getPlayer(mPlayerID))
        getCurrentTurn()->setActivePlayer(player);
    mMachine->popEnvironment();
    return true;
}

// The archive

BinaryStream& MultiPlayerState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    mEffect.convertComponentToData(stream);
    stream.writeInt(mStep);
    std::vector<int32_t> playerIDs;
    for (const Player* player : mPlayerList)
        playerIDs.push_back(player->getPlayerID());
    ContainerWriter<std::vector<int32_t>>(stream).write(playerIDs);
    const int32_t served = getServedCount();
    // Position 0 is written as -1 whatever the length of the list; otherwise the count itself is
    // written, so three players at position 1 give 2.
    stream.writeInt(mPlayerIter == 0 ? kAllPlayersServed : served);
    stream.writeInt(mPlayerID);
    return endWriting(stream);
}

bool MultiPlayerState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !CancellableStateMachineState::reconstructComponentFromData(stream)
        || !mEffect.reconstructComponentFromData(stream) || !stream.readInt(mStep))
        return false;
    std::vector<int32_t> playerIDs;
    if (!ContainerReader<std::vector<int32_t>>(stream).read(playerIDs))
        return false;
    std::vector<Player*> players;
    for (int32_t playerID : playerIDs) {
        Player* player = getGame()->getPlayer(playerID);
        // Unlike in enterState, an unknown id fails the read. The count runs from the end of the
        // list, so dropping an entry would shift it: with one of three served, losing the last
        // would make the second count as done.
        if (!player)
            return false;
        players.push_back(player);
    }
    int32_t served = 0;
    if (!stream.readInt(served) || !stream.readInt(mPlayerID))
        return false;
    // The list is replaced only after its ids, the count and the player id have been read.
    mPlayerList = std::move(players);
    const size_t servedCount = served < 0 ? mPlayerList.size() : static_cast<size_t>(served);
    // Turns the count back into a position: 2 served of 3 gives 1. A count at or above the size
    // gives 0, which keeps the unsigned subtraction from wrapping.
    mPlayerIter = servedCount >= mPlayerList.size() ? 0 : mPlayerList.size() - servedCount;
    return endReading(stream);
}
