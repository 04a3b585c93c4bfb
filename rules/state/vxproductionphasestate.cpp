/*
 * Runs the production phase as a chain of steps held in mState: an opening event, the production
 * itself, a closing event and a closing pause. Each emission is pushed together with the step that
 * follows it, so updateState carries on from there when it runs again. produce walks the star
 * systems and produceAt decides for each one whether and by how much its build points grow.
 */
#include "rules/state/vxproductionphasestate.h"

#include "common/all/valuedata.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"
#include "rules/state/phasesupport.h"

namespace {

enum ProductionStep : int32_t {
    kInitialProductionState = 1,
    kGetProductionNodesProductionState = 2,
    kEmitEndEventProductionState = 3,
    kDoneProductionState = 4,
};

constexpr int32_t kProductionBeginsEvent = 20095;
constexpr int32_t kProductionEndsEvent = 20096;
constexpr int32_t kPreventProductionKeyword = 20107;
constexpr int32_t kBuildPointsShownAction = 20020;

} // namespace

bool VXProductionPhaseState::updateState()
{
    Game* game = getGame();
    game->log("VXProductionPhaseState::updateState");
    switch (mState) {
    case kInitialProductionState:
        game->log("VXProductionPhaseState::updateState kInitialProductionState");
        postPhaseAndTurn();
        return pushEventEmission(kProductionBeginsEvent, kGetProductionNodesProductionState);
    case kGetProductionNodesProductionState:
        game->log("VXProductionPhaseState::updateState kGetProductionNodesProductionState");
        produce();
        // Production runs straight on into the closing event within the same call; the step moves
        // on first, so the points are not added a second time.
        mState = kEmitEndEventProductionState;
        [[fallthrough]];
    case kEmitEndEventProductionState:
        game->log("VXProductionPhaseState::updateState kEmitEndEventProductionState");
        return pushEventEmission(kProductionEndsEvent, kDoneProductionState);
    case kDoneProductionState:
        game->log("VXProductionPhaseState::updateState kDoneProductionState");
        return closeWithPause();
    default:
        return mMachine->popState();
    }
}

void VXProductionPhaseState::produce()
{
    for (Card* card : allStarSystems(*getGame(), getEnvironment())) {
        if (auto* system = dynamic_cast<VXCard*>(card))
            produceAt(*system);
    }
}

void VXProductionPhaseState::produceAt(VXCard& system)
{
    EvaluationEnvironment* environment = getEnvironment();
    auto* game = static_cast<VXGame*>(getGame());
    environment->traceCard("examining card: ", &system);
    // The controller attribute holds the element id of a card, not a player id; the player is
    // found through that card.
    const int32_t controllerID = system.getAttributeValue(VXCard::kControllerKey, environment);
    if (controllerID == 0) {
        environment->trace("controller == 0");
        return;
    }
    int32_t mapped = 0;
    auto* holder = dynamic_cast<Card*>(game->getPlayElement(controllerID));
    // With an id that names no card the mapped part stays 0 and the system's own production still
    // counts.
    if (holder) {
        auto* player = dynamic_cast<VXPlayer*>(game->getPlayer(holder->getPlayerID()));
        if (!player) {
            environment->trace("counld't get player");
            return;
        }
        if (player->isNeutralPlayer()) {
            environment->trace("neutral player controls.");
            return;
        }
        mapped = player->getHolderCard()->calculateMappedModifier(&system, VXCard::kProductionKey, environment);
        if (mapped != 0)
            environment->trace("mapped production: %d", mapped);
    }
    // The mapped part is added before the test for zero, so it can lift a system without
    // production of its own above it, or push one below it.
    int32_t production = system.getAttributeValue(VXCard::kProductionKey, environment) + mapped;
    environment->trace("card %d has controller: %d, and production: %d", system.getElementID(), controllerID,
                       production);
    if (!system.isSystemType(VXCard::kIndustrialSystem) || production <= 0) {
        environment->trace("not an industrial planet or production is 0.");
        return;
    }
    if (system.hasKeyword(kPreventProductionKeyword)) {
        environment->trace("node has keyword PreventProduction");
        return;
    }
    if (system.hasKeyword(VXCard::kBlockadedKeyword)) {
        environment->trace("node is blockaded, reducing production by half.");
        // The division drops the remainder and leaves the stored build points whole: production 7
        // with 4 points stored gives 3 + 4 = 7 when blockaded, and 11 otherwise.
        production /= 2;
    }
    const int32_t buildPoints = system.getAttributeValue(VXCard::kBuildPointsKey, environment);
    environment->trace("node buildPoints: %d", buildPoints);
    const int32_t total = production + buildPoints;
    // The display action below is the one notice of the new points.
    system.HasProperties::setProperty(VXCard::kBuildPointsKey, integerValueOf(total));
    // The last argument is true just for a system of this seat's own player that can build
    // something with the new total.
    const bool mine = holder && holder->getPlayerID() == game->getMyPlayerID();
    auto* shown = new DisplayAction(kBuildPointsShownAction);
    shown->addArg(game->getGameID());
    shown->addArg(system.getElementID());
    shown->addArg(total);
    shown->addArg(mine && system.canBuildAny(total));
    game->queueDisplayAction(shown);
}
