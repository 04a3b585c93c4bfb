#include "rules/game/generatedgalaxy.h"
#include "testsupport/networkdefaults.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kGalaxySeed = 17;
// Routes asked for per iteration, between drawn systems.
constexpr int32_t kRoutesPerRun = 16;

// Pairs of a start and a destination drawn among the galaxy's systems, the
// start first.
std::vector<std::pair<VXCard*, int32_t>> drawnRoutes(GeneratedGalaxy& galaxy, int32_t systems)
{
    std::vector<std::pair<VXCard*, int32_t>> routes;
    for (int32_t route = 0; route < kRoutesPerRun; ++route) {
        VXCard* start = galaxy.nodes()[galaxy.draw(systems)];
        const int32_t destination = galaxy.nodes()[galaxy.draw(systems)]->getElementID();
        routes.emplace_back(start, destination);
    }
    return routes;
}

// Routes between drawn systems of a generated galaxy of the given size.
void BM_FindPath(benchmark::State& state)
{
    setTestNetworkDefaults();
    const auto systems = static_cast<int32_t>(state.range(0));
    GeneratedGalaxy galaxy(systems, kGalaxySeed);
    const std::vector<std::pair<VXCard*, int32_t>> routes = drawnRoutes(galaxy, systems);
    for (auto _ : state) {
        for (const auto& [start, destination] : routes) {
            std::vector<int32_t> path;
            start->findPath(path, destination, -1);
            benchmark::DoNotOptimize(path.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kRoutesPerRun);
}
BENCHMARK(BM_FindPath)->Arg(20)->Arg(40)->Arg(80);

// The same routes by collecting every simple route first, as the search
// did before; the search must choose the same routes (see the route test).
void BM_FindPathExhaustive(benchmark::State& state)
{
    setTestNetworkDefaults();
    const auto systems = static_cast<int32_t>(state.range(0));
    GeneratedGalaxy galaxy(systems, kGalaxySeed);
    const std::vector<std::pair<VXCard*, int32_t>> routes = drawnRoutes(galaxy, systems);
    for (auto _ : state) {
        for (const auto& [start, destination] : routes) {
            std::vector<int32_t> path = ExhaustiveRoutes(galaxy.game(), start, destination, 8).choose();
            benchmark::DoNotOptimize(path.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kRoutesPerRun);
}
BENCHMARK(BM_FindPathExhaustive)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);

// The travel time of a ship from the first system to drawn systems.
void BM_TravelTurnsTo(benchmark::State& state)
{
    setTestNetworkDefaults();
    const auto systems = static_cast<int32_t>(state.range(0));
    GeneratedGalaxy galaxy(systems, kGalaxySeed);
    std::vector<int32_t> destinations;
    for (int32_t route = 0; route < kRoutesPerRun; ++route)
        destinations.push_back(galaxy.nodes()[galaxy.draw(systems)]->getElementID());
    for (auto _ : state) {
        for (int32_t destination : destinations)
            benchmark::DoNotOptimize(galaxy.ship()->travelTurnsTo(destination, -1));
    }
    state.SetItemsProcessed(state.iterations() * kRoutesPerRun);
}
BENCHMARK(BM_TravelTurnsTo)->Arg(20)->Arg(40)->Arg(80);

} // namespace
