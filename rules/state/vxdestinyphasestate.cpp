/*
 * Grants players destiny for the culture of the star systems they control. updateState emits the
 * start event, pushes the commands gathered by collectDestiny, emits the end event and closes the
 * phase, one step for each call. destinyFrom decides for a single system whether it yields
 * anything and how much. The phase keeps no data of its own between these steps.
 */
#include "rules/state/vxdestinyphasestate.h"

#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"
#include "rules/command/vxcommandobject_generatedestiny.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"
#include "rules/state/phasesupport.h"

namespace {

enum DestinyStep : int32_t {
    kInitialDestinyState = 1,
    kGetDestinyNodesDestinyState = 2,
    kEmitEndEventDestinyState = 3,
    kDoneDestinyState = 4,
};

constexpr int32_t kDestinyBeginsEvent = 20088;
constexpr int32_t kDestinyEndsEvent = 20089;
constexpr int32_t kPreventDestinyKeyword = 20106;
constexpr int32_t kDestinyCannotChangeKeyword = 20102;

} // namespace

bool VXDestinyPhaseState::updateState()
{
    Game* game = getGame();
    game->log("VXDestinyPhaseState::updateState");
    switch (mState) {
    case kInitialDestinyState:
        game->log("VXDestinyPhaseState::updateState kInitialDestinyState");
        postPhaseAndTurn();
        return pushEventEmission(kDestinyBeginsEvent, kGetDestinyNodesDestinyState);
    case kGetDestinyNodesDestinyState:
        game->log("VXDestinyPhaseState::updateState kGetDestinyNodesDestinyState");
        return pushCommands(collectDestiny(), kEmitEndEventDestinyState);
    case kEmitEndEventDestinyState:
        game->log("VXDestinyPhaseState::updateState kEmitEndEventDestinyState");
        return pushEventEmission(kDestinyEndsEvent, kDoneDestinyState);
    case kDoneDestinyState:
        game->log("VXDestinyPhaseState::updateState kDoneDestinyState");
        return closeWithPause();
    default:
        return mMachine->popState();
    }
}

// All amounts are worked out before the first command runs, so destiny granted for one system
// cannot influence the amount for another.
CommandObjectList VXDestinyPhaseState::collectDestiny()
{
    CommandObjectList commands;
    for (Card* card : allStarSystems(*getGame(), getEnvironment())) {
        auto* system = dynamic_cast<VXCard*>(card);
        if (CommandObject* command = system ? destinyFrom(*system) : nullptr)
            commands.push_back(command);
    }
    return commands;
}

// Returns null for a system that yields nothing, and collectDestiny leaves it out.
CommandObject* VXDestinyPhaseState::destinyFrom(VXCard& system)
{
    EvaluationEnvironment* environment = getEnvironment();
    auto* game = static_cast<VXGame*>(getGame());
    environment->traceCard("examining card: ", &system);
    // This is the element id of the controller's card; the player is found through that card
    // further down.
    const int32_t controllerID = system.getAttributeValue(VXCard::kControllerKey, environment);
    if (controllerID == 0) {
        environment->trace("controller == 0");
        return nullptr;
    }
    int32_t culture = system.getAttributeValue(VXCard::kCultureKey, environment);
    // Tested before the halving and before the mapped culture is added, so a system without
    // culture of its own yields nothing, even if its controller has a mapped bonus.
    if (culture <= 0) {
        environment->trace("culture == 0");
        return nullptr;
    }
    if (system.hasKeyword(kPreventDestinyKeyword)) {
        environment->trace("hasKeyword PreventDestiny Generation");
        return nullptr;
    }
    if (system.hasKeyword(VXCard::kBlockadedKeyword)) {
        environment->trace("Node blockaded, reducing destiny by half.");
        // Integer division rounds down: culture 5 becomes 2, and culture 1 becomes 0 without
        // ending the method.
        culture /= 2;
    }
    auto* controllerCard = dynamic_cast<VXCard*>(game->getPlayElement(controllerID));
    auto* player = controllerCard ? dynamic_cast<VXPlayer*>(game->getPlayer(controllerCard->getControllerPlayerID()))
                                  : nullptr;
    if (!player) {
        environment->trace("Couldn't get player");
        return nullptr;
    }
    if (player->isNeutralPlayer()) {
        environment->trace("is neutral player controlled.");
        return nullptr;
    }
    // The keyword is looked for on the controller's card, not on the system, so it stops the
    // destiny from all systems under that card.
    if (controllerCard->hasKeyword(kDestinyCannotChangeKeyword)) {
        environment->trace("controllerCard has Keyword: DestinyCannotChange");
        return nullptr;
    }
    const int32_t mapped = player->getHolderCard()->calculateMappedModifier(&system, VXCard::kCultureKey, environment);
    if (mapped != 0)
        environment->trace("Got mapped culture %d", mapped);
    // The mapped part is added after the halving and is not reduced by a blockade: culture 5 under
    // blockade with 2 mapped gives 2 + 2 = 4. A sum of 0 still makes a command.
    const int32_t amount = culture + mapped;
    environment->trace("Generating %d destiny from world: %d", amount, system.getElementID());
    // The grant gets its own copy, so origin and player of one system do not carry over to the
    // next.
    EvaluationEnvironment grant;
    grant.copyFrom(environment);
    grant.setOriginCard(&system);
    grant.setPlayer(player);
    // The copy may bring along a target set earlier; the grant is meant for the player and takes
    // none.
    grant.setTarget(nullptr);
    auto* command = new VXCommandObject_GenerateDestiny(&grant);
    command->setAmount(amount);
    return command;
}
