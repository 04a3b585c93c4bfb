#include "benchmarkmatch.h"

#include "common/game/containmenttype.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/property/actiondb.h"
#include "common/state/statemachine.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/game/generatedgalaxy.h"
#include "rules/game/vxfleet.h"
#include "rules/property/vxaction.h"
#include "rules/queuedcommands/queuedcommand_changeproduction.h"
#include "rules/state/vxplanningphasestate.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/values.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t kGalaxySeed = 17;
constexpr int32_t kComputerPlayerID = 2;
// Each seat starts with this many ships at its home system.
constexpr int32_t kStartingShips = 3;

VXCard* addUnit(VXGame& game, int32_t playerID, int32_t archetypeID, VXCard* at)
{
    auto* ship = new VXCard;
    ship->addCardToGameForPlayer(&game, playerID);
    ship->setArchetypeID(archetypeID);
    ship->moveTo(at, kBorneContainmentType);
    ship->setInPlay(true);
    return ship;
}

// The computer's assessment and valuations of a turn on a generated galaxy,
// the human's home at the first system and the computer's at the last, each
// with its starting ships.
void BM_PrePlanning(benchmark::State& state)
{
    setTestNetworkDefaults();
    const auto systems = static_cast<int32_t>(state.range(0));
    GeneratedGalaxy galaxy(systems, kGalaxySeed);
    VXGame& game = galaxy.game();
    game.addPlayer(new VXPlayer);
    game.seedRandomSource(1);
    const int32_t shipType = galaxy.ship()->getArchetypeID();
    VXCard* humanHome = galaxy.nodes().front();
    VXCard* computerHome = galaxy.nodes().back();
    for (int32_t ship = 1; ship < kStartingShips; ++ship)
        addUnit(game, 1, shipType, humanHome);
    for (int32_t ship = 0; ship < kStartingShips; ++ship)
        addUnit(game, kComputerPlayerID, shipType, computerHome);
    humanHome->setProperty(VXCard::kSystemTypeKey, integerValue(VXCard::kIndustrialSystem));
    computerHome->setProperty(VXCard::kSystemTypeKey, integerValue(VXCard::kIndustrialSystem));
    for (const auto& [playerID, home] : {std::pair{1, humanHome}, {kComputerPlayerID, computerHome}}) {
        if (Card* holder = game.getPlayer(playerID)->getHolderCard())
            holder->setProperty(VXCard::kHomePlanetKey, integerValue(home->getElementID()));
    }
    VXAIController seat;
    seat.setGame(&game);
    seat.setPlayerID(kComputerPlayerID);
    for (auto _ : state) {
        seat.globalAssessment();
        seat.baseValuations();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrePlanning)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);

constexpr int32_t kMidGameTurn = 20;
constexpr int32_t kTurnKey = 20697;
constexpr int32_t kBuildPoints = 12;
// The systems' kinds, taken in turn by the systems a seat holds and by the
// free ones.
constexpr int32_t kSystemKinds[] = {VXCard::kIndustrialSystem, VXCard::kBarrenSystem, VXCard::kArtifactSystem,
                                    VXCard::kIndustrialSystem};

// A seat's units at one of its systems, in one fleet staying there: two
// ships of strength 2 and 3 and, at every other system, a persona.
void addFleet(VXGame& game, int32_t playerID, VXCard* at, int32_t shipType, int32_t personaType, bool withPersona)
{
    auto* fleet = new VXFleet;
    fleet->setPlayerID(playerID);
    fleet->addToGame(&game);
    for (int32_t ship = 0; ship < 2; ++ship) {
        VXCard* unit = addUnit(game, playerID, shipType, at);
        unit->setProperty(VXCard::kCombatStrengthKey, integerValue(2 + ship));
        fleet->addEntity(unit);
    }
    if (withPersona) {
        VXCard* persona = addUnit(game, playerID, personaType, at);
        persona->setProperty(VXCard::kInfluenceKey, integerValue(2));
        fleet->addEntity(persona);
    }
    fleet->setLocationID(at->getElementID());
}

// The evaluation kinds of the cards in the computer's hand: own, enemy,
// neutral and enemy-else-neutral targets, and modified ones.
constexpr int32_t kEvaluationKindKey = 20803;
constexpr int32_t kEventCardType = 20016;
constexpr int32_t kHandKinds[] = {20001, 20002, 20007, 20008, 20003, 20001};

// Cards of the computer's hand, whose play action takes any target.
void dealHand(VXGame& game)
{
    static const int32_t eventType = defineCard(1907, kEventCardType, {});
    if (!ActionDB::instance().getAction(Card::kDefaultPlayActionID)) {
        auto* play = new VXAction;
        play->setActionID(Card::kDefaultPlayActionID);
        play->setActionType(1);
        ActionDB::instance().addToCache(play);
    }
    PilePlayArea* hand = game.getPlayer(kComputerPlayerID)->getPlayArea()->getHand();
    for (const int32_t kind : kHandKinds) {
        auto* card = new VXCard;
        card->addCardToGameForPlayer(&game, kComputerPlayerID);
        card->setArchetypeID(eventType);
        card->setProperty(kEvaluationKindKey, integerValue(kind));
        card->moveTo(hand, kPlayAreaContainmentType);
    }
}

// The four units a system builds and their costs.
constexpr int32_t kUnitCosts[][2] = {{QueuedCommand_ChangeProduction::kBuildQueueBomber, 6},
                                     {QueuedCommand_ChangeProduction::kBuildQueueCitizen, 4},
                                     {QueuedCommand_ChangeProduction::kBuildQueueCruiser, 5},
                                     {QueuedCommand_ChangeProduction::kBuildQueueScout, 2}};

// A system held by the seat, of the given kind, with build points and the
// costs of the units it may build.
void holdSystem(VXCard* system, int32_t playerID, int32_t kind)
{
    system->setPlayerID(playerID);
    system->setProperty(VXCard::kSystemTypeKey, integerValue(kind));
    system->setProperty(VXCard::kBuildPointsKey, integerValue(kBuildPoints));
    for (const auto& [choice, cost] : kUnitCosts)
        system->setProperty(QueuedCommand_ChangeProduction::costKey(choice), integerValue(cost));
}

// A fresh planning phase takes the orders of the same turn again: the same
// draws, the held systems' build points for planning whole again and
// nothing queued.
void startPlanning(VXGame& game, StateMachine* machine, const std::vector<VXCard*>& heldSystems)
{
    machine->clearStates();
    game.seedRandomSource(1);
    for (VXCard* system : heldSystems) {
        system->setProperty(VXCard::kPlanningBuildPointsKey, integerValue(kBuildPoints));
        for (const auto& [choice, cost] : kUnitCosts)
            system->setProperty(QueuedCommand_ChangeProduction::planningQueueKey(choice), integerValue(0));
    }
    machine->pushState(new VXPlanningPhaseState(machine));
}

// The computer's whole planning turn, its orders taken by a fresh planning
// phase each time, in the middle of a match on a generated galaxy: each
// seat holds the quarter of the systems at its end of the list, its home
// the first of them, with a fleet of ships at each and personas at every
// other one; the free systems between are of every kind. The computer
// holds a hand of cards of every kind valued.
void BM_PlanningTurn(benchmark::State& state)
{
    setTestNetworkDefaults();
    static const int32_t personaType = defineCard(1905, VXCard::kPersonaType, {});
    static const int32_t galaxyType = defineCard(1906, VXCard::kGalaxyType, {});
    const auto systems = static_cast<int32_t>(state.range(0));
    GeneratedGalaxy galaxy(systems, kGalaxySeed);
    VXGame& game = galaxy.game();
    game.addPlayer(new VXPlayer);
    game.setServerMode(true);
    game.setStandaloneGame(true);
    auto* galaxyCard = new VXCard;
    galaxyCard->addCardToGameForPlayer(&game, 0);
    galaxyCard->setArchetypeID(galaxyType);
    galaxyCard->setProperty(kTurnKey, integerValue(kMidGameTurn));
    galaxyCard->setInPlay(true);
    game.setGalaxyID(galaxyCard->getElementID());
    const int32_t shipType = galaxy.ship()->getArchetypeID();
    const std::vector<VXCard*>& nodes = galaxy.nodes();
    const int32_t held = systems / 4;
    std::vector<VXCard*> heldSystems;
    for (int32_t index = 0; index < systems; ++index) {
        const int32_t kind = kSystemKinds[index % std::size(kSystemKinds)];
        const int32_t fromEnd = systems - 1 - index;
        const int32_t playerID = index < held ? 1 : fromEnd < held ? kComputerPlayerID : 0;
        if (playerID == 0) {
            nodes[index]->setProperty(VXCard::kSystemTypeKey, integerValue(kind));
            continue;
        }
        holdSystem(nodes[index], playerID, kind);
        heldSystems.push_back(nodes[index]);
        const int32_t rank = playerID == 1 ? index : fromEnd;
        addFleet(game, playerID, nodes[index], shipType, personaType, rank % 2 == 0);
    }
    for (const auto& [playerID, home] : {std::pair{1, nodes.front()}, {kComputerPlayerID, nodes.back()}}) {
        if (Card* holder = game.getPlayer(playerID)->getHolderCard())
            holder->setProperty(VXCard::kHomePlanetKey, integerValue(home->getElementID()));
    }
    dealHand(game);
    VXAIController seat;
    seat.setGame(&game);
    seat.setPlayerID(kComputerPlayerID);
    seat.setAIMode(2);
    StateMachine* machine = game.getCurrentTurn()->createStateMachine();
    for (auto _ : state) {
        state.PauseTiming();
        startPlanning(game, machine, heldSystems);
        state.ResumeTiming();
        seat.doPlanningPhase();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlanningTurn)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);

constexpr int32_t kLaneCardType = 20033;

// The computer's safe-route search from the first system to the last. On a
// dense map every pair of the systems of a generated galaxy is joined once
// more, and again, by lanes of 1 to 5, as a map record may join them; the
// galaxies themselves stand for the maps a match is played on (the client
// bundles no map store).
void BM_SafeRoutes(benchmark::State& state)
{
    setTestNetworkDefaults();
    static const int32_t laneType = defineCard(1908, kLaneCardType, {});
    const auto systems = static_cast<int32_t>(state.range(0));
    const bool dense = state.range(1) != 0;
    GeneratedGalaxy galaxy(systems, kGalaxySeed);
    VXGame& game = galaxy.game();
    const std::vector<VXCard*>& nodes = galaxy.nodes();
    for (int32_t first = 0; dense && first < systems; ++first) {
        for (int32_t second = first + 1; second < systems; ++second) {
            for (int32_t listed = 0; listed < 2; ++listed) {
                auto* lane = new VXCard;
                lane->addCardToGameForPlayer(&game, 0);
                lane->setArchetypeID(laneType);
                lane->setProperty(VXCard::kDistanceKey, integerValue(1 + (first * 7 + second * 3) % 5));
                game.addEdge(lane->getElementID(), nodes[first]->getElementID(), nodes[second]->getElementID(),
                             false);
            }
        }
    }
    VXAIController seat;
    seat.setGame(&game);
    seat.setPlayerID(kComputerPlayerID);
    for (auto _ : state) {
        game.seedRandomSource(1);
        benchmark::DoNotOptimize(
            seat.getPathOptions(nodes.front()->getElementID(), nodes.back()->getElementID(), -1));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SafeRoutes)
    ->ArgNames({"systems", "dense"})
    ->Args({8, 1})
    ->Args({12, 1})
    ->Args({16, 1})
    ->Args({24, 1})
    ->Args({20, 0})
    ->Args({40, 0})
    ->Args({80, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace
