/*
 * Closes a turn in two passes through updateState. The first announces the phase and emits the
 * end-of-turn event, naming the step to resume at; the second runs straight into done, which tells
 * the local player, refreshes the tech values and pops the state. The event comes first, so the
 * tech values are updated after it has been emitted.
 */
#include "rules/state/vxendturnphasestate.h"

#include "common/game/game.h"
#include "common/messages/message.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"
#include "rules/game/vxplayer.h"

bool VXEndTurnPhaseState::updateState()
{
    VXTurnPhaseState::updateState();
    // The event id is set again on every update, before any step runs.
    getEnvironment()->setEventID(27);
    switch (mState) {
    case kInitialEndTurnState:
        logStepName("kInitialEndTurnState");
        postPhaseAndTurn();
        return pushEventEmission(kEndTurnEvent, kDoConqueredArtifactWorldsEndTurnState);
    case kDoConqueredArtifactWorldsEndTurnState:
        logStepName("kDoConqueredArtifactWorldsEndTurnState");
        mState = kDoneEndTurnState;
        logStepName("kReturnArtifactTechEndTurnState");
        return done();
    case kReturnArtifactTechEndTurnState:
        logStepName("kReturnArtifactTechEndTurnState");
        mState = kDoneEndTurnState;
        return done();
    case kDoneEndTurnState:
        return done();
    default:
        return mMachine->popState();
    }
}

bool VXEndTurnPhaseState::done()
{
    logStepName("kDoneEndTurnState");
    Game* game = getGame();
    // Turn number 0 gets no message; from turn 1 on the number replaces "[TURN]" in the text.
    if (game->getTurnNumber() > 0) {
        Message message;
        message.setMessageID(kTurnEndedMessage);
        message.addParameter("[TURN]", std::to_string(game->getTurnNumber()));
        game->sendFormattedTextToPlayer(game->getMyPlayerID(), "%s", message.getText().c_str());
    }
    for (Player* player : game->getPlayers()) {
        auto* vxPlayer = dynamic_cast<VXPlayer*>(player);
        if (vxPlayer && !vxPlayer->isNeutralPlayer())
            vxPlayer->updateTechValues();
    }
    return mMachine->popState();
}
