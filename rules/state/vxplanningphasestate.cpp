#include "rules/state/vxplanningphasestate.h"

#include "common/all/hverror.h"
#include "common/all/propertyset.h"
#include "common/all/streamelements.h"
#include "common/client/displayaction.h"
#include "common/game/cardlist.h"
#include "common/networking/game_command/gamecommand_synchpoint.h"
#include "common/state/statemachine.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"
#include "rules/queuedcommands/queuedcommand_changeproduction.h"
#include "rules/state/phasesupport.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"

#include <QCoreApplication>

namespace {

constexpr int32_t kElementUpdateAction = 100;
constexpr int32_t kUnitProductionSetAction = 20032;
constexpr int32_t kShowHandCardsAction = 20061;
constexpr int32_t kShowHandLogAction = 20062;
constexpr int32_t kPlanningInteractionAction = 20075;
constexpr int32_t kPlayerCommandsDoneAction = 20076;
constexpr int32_t kPlayerTimeBarTextAction = 20077;

// The planning display values of a star system cleared at the start.
constexpr int32_t kPlanningValueKeys[] = {24031, 24032, 24033, 24034};
// The order the element update lists them in.
constexpr int32_t kShownPlanningValueKeys[] = {24031, 24034, 24033, 24032};
constexpr int32_t kBuildQueueKeys[] = {
    QueuedCommand_ChangeProduction::kBuildQueueBomber, QueuedCommand_ChangeProduction::kBuildQueueCruiser,
    QueuedCommand_ChangeProduction::kBuildQueueCitizen, QueuedCommand_ChangeProduction::kBuildQueueScout};

std::vector<VXPlayer*> seatsTakingPart(const Game& game)
{
    std::vector<VXPlayer*> seats;
    for (Player* player : game.getPlayers()) {
        auto* seat = dynamic_cast<VXPlayer*>(player);
        if (seat && !seat->isNeutralPlayer())
            seats.push_back(seat);
    }
    return seats;
}

} // namespace

bool VXPlanningPhaseState::updateState()
{
    auto* game = static_cast<VXGame*>(getGame());
    game->log("VXPlanningPhaseState::updateState");
    switch (mState) {
    case kInitialPlanningState:
        logStepName("kInitialPlanningState");
        postPhaseAndTurn();
        game->queueIntegerAction(kShowHandCardsAction, {});
        showProduction();
        markPlayersNotDone();
        mState = kWaitForClientSyncPlanningState;
        [[fallthrough]];
    case kWaitForClientSyncPlanningState:
        logStepName("kWaitForClientSyncPlanningState");
        if (!isWaitOver()) {
            auto* interaction = new DisplayAction(kPlanningInteractionAction);
            interaction->addArg(game->getGameID());
            interaction->addArg(true);
            game->queueDisplayAction(interaction);
            return true;
        }
        endWait();
        mState = kQueueActionsPlanningState;
        [[fallthrough]];
    case kQueueActionsPlanningState:
        logStepName("kQueueActionsPlanningState");
        mState = kDonePlanningState;
        return mMachine->pushState(new VXSimultaneousQueuedPlayState(mMachine));
    case kDonePlanningState:
        logStepName("kDonePlanningState");
        finishPlanning();
        return mMachine->popState();
    default:
        return mMachine->popState();
    }
}

void VXPlanningPhaseState::showProduction()
{
    for (Card* card : allIndustrialSystems(*getGame(), getEnvironment())) {
        if (auto* system = dynamic_cast<VXCard*>(card))
            showProductionAt(*system);
    }
}

void VXPlanningPhaseState::showProductionAt(VXCard& system)
{
    auto* game = static_cast<VXGame*>(getGame());
    // Set through the card, whose notice tells the board the points of a
    // system the local player controls and whether they build anything.
    system.setProperty(VXCard::kPlanningBuildPointsKey,
                       integerValueOf(system.getAttributeValue(VXCard::kBuildPointsKey, getEnvironment())));
    // The display actions below tell the board of the emptied queues.
    for (const int32_t key : kPlanningValueKeys)
        system.HasProperties::removeProperty(key);
    for (const int32_t queue : kBuildQueueKeys)
        game->queueIntegerAction(kUnitProductionSetAction, {system.getElementID(), queue, 0});
    PropertySet cleared;
    for (const int32_t key : kShownPlanningValueKeys)
        cleared.setProperty(key, integerValueOf(0));
    auto* update = new DisplayAction(kElementUpdateAction);
    update->addArg(game->getGameID());
    update->addArg(system.getElementID());
    update->addArg(cleared);
    game->queueDisplayAction(update);
}

void VXPlanningPhaseState::markPlayersNotDone()
{
    Game* game = getGame();
    for (VXPlayer* seat : seatsTakingPart(*game)) {
        mClientSynched[seat->getPlayerID()] = false;
        auto* done = new DisplayAction(kPlayerCommandsDoneAction);
        done->addArg(game->getGameID());
        done->addArg(seat->getPlayerID());
        done->addArg(false);
        game->queueDisplayAction(done);
    }
}

void VXPlanningPhaseState::reachSynchPoint(int32_t playerID, bool send)
{
    Game* game = getGame();
    mClientSynched[playerID] = true;
    if (send) {
        auto* point = new GameCommand_SynchPoint(game);
        point->setPlayerID(playerID);
        game->sendGameCommand(playerID, point);
    }
    postWaitingText(playerID, QCoreApplication::translate("Game", "Waiting for opponent.").toStdString());
}

bool VXPlanningPhaseState::isWaitOver() const
{
    auto* game = static_cast<VXGame*>(getGame());
    if (game->isStandaloneGame() || game->getDuration() != 0 || game->getClassicTimerGrace() != -1)
        return true;
    for (const auto& [playerID, synched] : mClientSynched) {
        if (!synched)
            return false;
    }
    return true;
}

void VXPlanningPhaseState::endWait()
{
    auto* game = static_cast<VXGame*>(getGame());
    auto* interaction = new DisplayAction(kPlanningInteractionAction);
    interaction->addArg(game->getGameID());
    interaction->addArg(false);
    game->queueDisplayAction(interaction);
    for (VXPlayer* seat : seatsTakingPart(*game))
        postWaitingText(seat->getPlayerID(), std::string());
    if (!game->isServerMode() && game->isClassicTimerOn() && game->getClassicTimerGrace() == -1)
        game->sendClockCommand();
}

void VXPlanningPhaseState::finishPlanning()
{
    auto* game = static_cast<VXGame*>(getGame());
    game->queueIntegerAction(kShowHandLogAction, {});
    game->startClassicTimers();
    if (game->isServerMode())
        return;
    for (VXPlayer* seat : seatsTakingPart(*game)) {
        if (seat->getPlayerID() != game->getMyPlayerID())
            seat->updateTechValues();
    }
}

bool VXPlanningPhaseState::synchPointReached(int32_t playerID)
{
    Game* game = getGame();
    game->log("VXPlanningPhaseState::synchPointReached %d", playerID);
    if (playerID == 0)
        fatalError("Synch point reached in PlanningPhaseState got pID 0 !?!?");
    // The authority relays every seat's point to the others; a client sends
    // its own seat's point, which its board reports, and takes the points
    // the authority relays without sending them back.
    const bool own = playerID == game->getMyPlayerID();
    // The board reports the phase again when it is rebuilt during the
    // planning (the end of observer mode shows the phase once more): the own
    // seat's point then leaves only once, or the authority would relay the
    // repeat to every seat, and a seat already giving its orders would
    // refuse it and show its phase dialog again.
    const auto recorded = mClientSynched.find(playerID);
    const bool repeated = own && recorded != mClientSynched.end() && recorded->second;
    reachSynchPoint(playerID, (game->isServerMode() || own) && !repeated);
    // Only the wait looks at the points: a point that arrives in another
    // step is kept for the record and changes nothing else. Run through the
    // steps, a point reaching a phase held at step 0 after the game ended
    // would pop it, and the turn would go on to the deploy phase.
    if (mState != kWaitForClientSyncPlanningState)
        return true;
    return updateState();
}

void VXPlanningPhaseState::postWaitingText(int32_t playerID, const std::string& text) const
{
    Game* game = getGame();
    auto* timeBar = new DisplayAction(kPlayerTimeBarTextAction);
    timeBar->addArg(game->getGameID());
    timeBar->addArg(playerID);
    timeBar->addArg(text);
    game->queueDisplayAction(timeBar);
}

void VXPlanningPhaseState::writePhaseFields(BinaryStream& stream) const
{
    writeElement(stream, mClientSynched);
}

void VXPlanningPhaseState::readPhaseFields(BinaryStream& stream, int32_t version)
{
    mClientSynched.clear();
    if (version > 2)
        hv_require_read(readElement(stream, mClientSynched));
}
