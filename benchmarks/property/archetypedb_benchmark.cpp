#include "common/all/corefactories.h"
#include "common/all/datadirectory.h"
#include "common/all/valuedata.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/property/recordfactories.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int32_t kBenchmarkArchetypes = 5000;

// A data directory holding an archetype store of generated cards, saved once
// for every benchmark of the run.
class GeneratedArchetypeStore
{
public:
    GeneratedArchetypeStore()
    {
        registerCoreFactories();
        registerRecordFactories();
        setDataDirectory(mDirectory.path().toStdString() + "/");
        ArchetypeDB& store = ArchetypeDB::instance();
        for (int32_t number = 1; number <= kBenchmarkArchetypes; ++number) {
            auto archetype = std::make_unique<Archetype>();
            archetype->setArchetypeID(1000000 + number);
            auto data = std::make_unique<FormatSpecificData>();
            ValueData value;
            value.setString("Generated card " + std::to_string(number));
            data->setProperty(Archetype::kTitleKey, value);
            value.setInteger(number % 7);
            data->setProperty(Archetype::kCardTypeKey, value);
            value.ensureIntegerList();
            value.getValueAsIntegerList() = {number, number + 1, number + 2};
            data->setProperty(FormatSpecificData::kActionsKey, value);
            archetype->setFormatSpecificData(std::move(data));
            store.addToCache(archetype.release());
        }
        store.save();
        ArchetypeDB::destroyInstance();
    }

private:
    QTemporaryDir mDirectory;
};

const GeneratedArchetypeStore& generatedStore()
{
    static const GeneratedArchetypeStore store;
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
            benchmark::DoNotOptimize(store.getArchetype(1000000 + number));
    }
    ArchetypeDB::destroyInstance();
    state.SetItemsProcessed(state.iterations() * kBenchmarkArchetypes);
}
BENCHMARK(BM_ArchetypeDBColdLookups)->Unit(benchmark::kMillisecond);

// A fresh store that reads the storage record in one piece.
void BM_ArchetypeDBPreloadAll(benchmark::State& state)
{
    generatedStore();
    for (auto _ : state) {
        ArchetypeDB::destroyInstance();
        ArchetypeDB::instance().preloadAll();
        benchmark::DoNotOptimize(ArchetypeDB::instance().getArchetype(1000000 + kBenchmarkArchetypes));
    }
    ArchetypeDB::destroyInstance();
    state.SetItemsProcessed(state.iterations() * kBenchmarkArchetypes);
}
BENCHMARK(BM_ArchetypeDBPreloadAll)->Unit(benchmark::kMillisecond);

} // namespace
