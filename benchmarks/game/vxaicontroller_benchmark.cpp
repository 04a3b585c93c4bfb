#include "common/game/containmenttype.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/game/generatedgalaxy.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/values.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr uint32_t kGalaxySeed = 17;
constexpr int32_t kComputerPlayerID = 2;
// Each seat starts with this many ships at its home system.
constexpr int32_t kStartingShips = 3;

void addShip(VXGame& game, int32_t playerID, int32_t archetypeID, VXCard* at)
{
    auto* ship = new VXCard;
    ship->addCardToGameForPlayer(&game, playerID);
    ship->setArchetypeID(archetypeID);
    ship->moveTo(at, kBorneContainmentType);
    ship->setInPlay(true);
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
        addShip(game, 1, shipType, humanHome);
    for (int32_t ship = 0; ship < kStartingShips; ++ship)
        addShip(game, kComputerPlayerID, shipType, computerHome);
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

} // namespace
