/*
 * Compares two ways of getting 5000 archetypes out of a stored database: looking each one up by
 * id, and preloading them all at once. Both benchmarks share one generated store on disk and
 * destroy the ArchetypeDB instance at the start of each iteration, so that nothing cached carries
 * over and the closing is timed too.
 */
#include "generatedarchetypestore.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t kBenchmarkArchetypes = 5000;

const GeneratedArchetypeStore& generatedStore()
{
    // Generated on the first call and kept for the run, while use() runs on each call to point the
    // data directory back at this store.
    static const GeneratedArchetypeStore store(kBenchmarkArchetypes);
    store.use();
    return store;
}

// A fresh store that reads every archetype by id, one ranged read each.
void BM_ArchetypeDBColdLookups(benchmark::State& state)
{
    generatedStore();
    for (auto _ : state) {
        ArchetypeDB::destroyInstance();
        ArchetypeDB& store = ArchetypeDB::instance();
        for (int32_t number = 1; number <= kBenchmarkArchetypes; ++number)
            benchmark::DoNotOptimize(store.getArchetype(GeneratedCard::archetypeIDOf(number)));
    }
    ArchetypeDB::destroyInstance();
    state.SetItemsProcessed(state.iterations() * kBenchmarkArchetypes);
}
BENCHMARK(BM_ArchetypeDBColdLookups)->Unit(benchmark::kMillisecond);

// A fresh store that reads the storage record in one piece.
void BM_ArchetypeDBPreloadAll(benchmark::State& state)
{
    generatedStore();
    // For 5000 cards this is 1005000.
    const int32_t lastID = GeneratedCard::archetypeIDOf(kBenchmarkArchetypes);
    for (auto _ : state) {
        ArchetypeDB::destroyInstance();
        ArchetypeDB::instance().preloadAll();
        benchmark::DoNotOptimize(ArchetypeDB::instance().getArchetype(lastID));
    }
    ArchetypeDB::destroyInstance();
    state.SetItemsProcessed(state.iterations() * kBenchmarkArchetypes);
}
BENCHMARK(BM_ArchetypeDBPreloadAll)->Unit(benchmark::kMillisecond);

} // namespace
