#include "rules/state/vxqueuedactionplayedstate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluekey.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/statemachine.h"
#include "rules/game/vxcard.h"

BinaryStream& VXQueuedActionPlayedState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    VXActionPlayedState::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXQueuedActionPlayedState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && VXActionPlayedState::reconstructComponentFromData(stream)
           && endReading(stream);
}

bool VXQueuedActionPlayedState::updateState()
{
    Run run;
    if (const std::optional<bool> ended = beginRun(run, "VXQueuedActionPlayedState::updateState"))
        return *ended;
    Game* game = getGame();
    switch (mNextState) {
    case kInitialActionPlayedState:
        initialStep(run, "VXQueuedActionPlayedState::updateSate kInitialActionPlayedState");
        [[fallthrough]];
    case kPreconditionsActionPlayedState:
        game->log("VXQueuedActionPlayedState::updateSate kPreconditionsActionPlayedState");
        mNextState = kCanBePlayedActionPlayedState;
        if (const std::optional<bool> refused = checkPlayer(run))
            return *refused;
        [[fallthrough]];
    case kCanBePlayedActionPlayedState:
        return canBePlayedStep(run);
    case kCompletedActionPlayedState:
        game->log("VXQueuedActionPlayedState::updateState kCompletedActionPlayedState");
        return complete(run);
    default: {
        // This state sets no other step of the play.
        const bool step = (mNextState >= 3 && mNextState <= 7) || (mNextState >= 9 && mNextState <= 22);
        if (step)
            hv_assert(false);
        return complete(run);
    }
    }
}

bool VXQueuedActionPlayedState::canBePlayedStep(Run& run)
{
    Game* game = getGame();
    game->log("VXQueuedActionPlayedState::updateSate kCanBePlayedActionPlayedState");
    if (mNoValidTargets) {
        run.result->setIntegerValue(kTarget1Return, 0);
        mMachine->pushReturnValueMap(run.result.release());
        game->log("No Valid targets in Can Be played, preventing infinite recursion.");
        mMachine->popState();
        return false;
    }
    mEnvironment->setWithEnterState(true);
    mEnvironment->setTestingPreconditions(false);
    // The costs are checked here although nothing is paid.
    if (!run.card->isActionPlayable(run.action, mEnvironment, true)) {
        // No player is the turn's active one while the orders are given: the
        // target choice of a queued play waits for the play's own player.
        if ((mNeedTarget || mNeedTarget2) && run.player)
            getCurrentTurn()->setActivePlayer(run.player);
        return playabilityFailed(run, false);
    }
    mEnvironment->clearMessageList();
    game->log("VXQueuedActionPlayedState::updateState kCompletedActionPlayedState");
    return complete(run);
}

bool VXQueuedActionPlayedState::complete(Run& run)
{
    mEnvironment->setBool(kSkipPreconditionsEnvironmentKey, false);
    ReturnValueMap* result = run.result.get();
    result->setIntegerValue(kCardPlayedReturn, mPlayedCardID);
    result->setIntegerValue(kPlayerReturn, mActingPlayerID);
    result->setIntegerValue(kActionReturn, mActionID);
    result->setIntegerValue(kOriginCardReturn, getOriginCardID());
    if (mTargetID != 0)
        result->setIntegerValue(kTarget1Return, mTargetID);
    if (mTargetID2 != 0)
        result->setIntegerValue(kTarget2Return, mTargetID2);
    return finish(run, true);
}

bool VXQueuedActionPlayedState::leaveState()
{
    // The orders go on with no active player again: the player the target
    // choice waited for would otherwise be asked on his board for the target
    // of each later play of his, which his drop answers at once.
    if (GameTurn* turn = getCurrentTurn())
        turn->setActivePlayer(nullptr);
    mMachine->popEnvironment();
    return true;
}
