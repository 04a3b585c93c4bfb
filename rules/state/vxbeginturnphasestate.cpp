/*
 * Opens a turn in two visits of updateState: the first announces the turn, posts the tech values,
 * settles who has the edge and pushes the begin-turn event; the second posts the tech values again
 * and pops the state. The step in mState tells the visits apart, and pushEventEmission is given
 * the step to go on with.
 */
#include "rules/state/vxbeginturnphasestate.h"

#include "common/game/card.h"
#include "common/game/game.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"

namespace {

// A tiebreaker value at or above it never takes the edge.
constexpr int32_t kNoTiebreaker = 999;

} // namespace

bool VXBeginTurnPhaseState::updateState()
{
    VXTurnPhaseState::updateState();
    getEnvironment()->setEventID(27);
    switch (mState) {
    case kInitialBeginTurnState:
        logStepName("kInitialBeginTurnState");
        postPhaseAndTurn();
        updateTechValues();
        // The edge must be settled before the event is pushed, so that its responses already meet
        // the new edge player.
        replaceLostEdgePlayer();
        return pushEventEmission(kBeginTurnEvent, kDoBreakthroughBeginTurnState);
    case kDoBreakthroughBeginTurnState:
        logStepName("kDoBreakthroughBeginTurnState");
        mState = kDoneBeginTurnState;
        logStepName("kReturnBreakthroughBeginTurnState");
        return done();
    case kReturnBreakthroughBeginTurnState:
        logStepName("kReturnBreakthroughBeginTurnState");
        mState = kDoneBeginTurnState;
        return done();
    case kDoneBeginTurnState:
        return done();
    default:
        return mMachine->popState();
    }
}

void VXBeginTurnPhaseState::updateTechValues() const
{
    for (Player* player : getGame()->getPlayers()) {
        auto* vxPlayer = dynamic_cast<VXPlayer*>(player);
        if (vxPlayer && !vxPlayer->isNeutralPlayer())
            vxPlayer->updateTechValues();
    }
}

// Does nothing while the edge player is not neutral, or when the id names no player. Otherwise
// values of 4, 2 and 2 give the edge to the second player, as an equal value does not displace an
// earlier one. If nobody qualifies, the galaxy keeps its old edge player.
void VXBeginTurnPhaseState::replaceLostEdgePlayer()
{
    auto* game = static_cast<VXGame*>(getGame());
    VXCard* galaxy = game->getGalaxy();
    if (!galaxy)
        return;
    const int32_t edgePlayerID = galaxy->getAttributeValue(kEdgePlayerKey, getEnvironment());
    auto* edgePlayer = dynamic_cast<VXPlayer*>(game->getPlayer(edgePlayerID));
    if (!edgePlayer || !edgePlayer->isNeutralPlayer())
        return;
    game->log("edgePlayer %d is dead!", edgePlayerID);
    Player* chosen = nullptr;
    int32_t lowest = kNoTiebreaker;
    for (Player* player : game->getPlayers()) {
        auto* vxPlayer = dynamic_cast<VXPlayer*>(player);
        if (!vxPlayer || vxPlayer->isNeutralPlayer() || !player->getHolderCard())
            continue;
        const int32_t value = player->getHolderCard()->getAttributeValue(kTiebreakerKey, getEnvironment());
        if (value < lowest) {
            lowest = value;
            chosen = player;
        }
    }
    if (!chosen)
        return;
    game->log("got new edgePlayer: %d with lowestTiebreaker: %d", chosen->getPlayerID(), lowest);
    galaxy->setProperty(kEdgePlayerKey, integerValueOf(chosen->getPlayerID()));
    game->setPlayerOrder(chosen->getPlayerID());
}

bool VXBeginTurnPhaseState::done()
{
    logStepName("kDoneBeginTurnState");
    // The responses to the event may have changed what the values rest on, so they are posted
    // afresh before the state ends.
    updateTechValues();
    return mMachine->popState();
}
