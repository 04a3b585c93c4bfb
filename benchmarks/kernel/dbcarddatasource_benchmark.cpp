// The database card data source over 10,000 archetypes: listing them against
// a collection, and collecting and sorting the listing.

#include "common/all/datadirectory.h"
#include "common/all/valuedata.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/networking/networkservice.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"
#include "common/property/formatspecificdata.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kBenchmarkArchetypes = 10000;

// Generated cards in ten sets, saved to the archetype records, and a stored
// binder owning every third of them; made once for every benchmark.
class GeneratedDatabase
{
public:
    // The order matters: the data directory is set before anything is saved, so the records land
    // in the temporary directory, and the binder is filled while the archetypes are generated
    // because it needs their ids.
    GeneratedDatabase()
    {
        NetworkService::sDefaultHost = "play.vexhall.example";
        NetworkService::sDefaultPort = 3984;
        setDataDirectory(mDirectory.path().toStdString() + "/");
        auto* binder = new CollectionData;
        binder->setCollectionID("benchmark");
        binder->setCollectionName("Benchmark");
        for (int number = 1; number <= kBenchmarkArchetypes; ++number) {
            auto archetype = std::make_unique<Archetype>();
            auto data = std::make_unique<FormatSpecificData>();
            ValueData value;
            // Yields just 20 titles, 500 cards to each, so a sort by title meets many ties: number
            // 1 gives "card 7", number 3 "card 1" and number 20 "card 0".
            value.setString("card " + std::to_string(number * 7 % 20));
            data->setProperty(Archetype::kTitleKey, value);
            value.setInteger(number % 10 + 1);
            data->setProperty(Archetype::kSetKey, value);
            value.setInteger(number);
            data->setProperty(Archetype::kCardNumberKey, value);
            archetype->setFormatSpecificData(std::move(data));
            // The id is computed once the properties are in place, and is read for the binder
            // before the archetype is released to the cache.
            archetype->computeArchetypeID();
            // Owned cards get one to four copies: number 3 gives 4, 6 gives 3, 9 gives 2 and 12
            // gives 1. That makes 3,333 owned archetypes with 8,334 copies.
            if (number % 3 == 0)
                for (int copy = 1; copy <= number % 4 + 1; ++copy)
                    binder->itemFor(archetype->getArchetypeID()).addInstance(archetype->getArchetypeID(), copy);
            ArchetypeDB::instance().addToCache(archetype.release());
        }
        ArchetypeDB::instance().save();
        // Dropping the store after saving makes preloadAll() work on a new instance instead of the
        // objects generated above.
        ArchetypeDB::destroyInstance();
        ArchetypeDB::instance().preloadAll();
        CollectionDB::instance()->cacheAndSave(binder);
    }

private:
    // Removes the directory when destroyed, so it has to live as long as the database whose
    // records lie in it.
    QTemporaryDir mDirectory;
};

const GeneratedDatabase& generatedDatabase()
{
    // Built by whichever benchmark asks first and kept until the program ends; the callers ask
    // before their timed loops, so the generation is not measured.
    static const GeneratedDatabase database;
    return database;
}

void BM_DBCardDataSourceReload(benchmark::State& state)
{
    generatedDatabase();
    HVDBCardDataSource source(nullptr);
    for (auto _ : state) {
        source.setData(QString("benchmark"));
        benchmark::DoNotOptimize(source.getTotalCount());
    }
    state.SetItemsProcessed(state.iterations() * kBenchmarkArchetypes);
}
BENCHMARK(BM_DBCardDataSourceReload)->Unit(benchmark::kMillisecond);

// Collector order, then the listing sorted by title and by copies owned.
void BM_DBCardDataSourceCollectAndSort(benchmark::State& state)
{
    generatedDatabase();
    HVDBCardDataSource source(nullptr);
    source.setData(QString("benchmark"));
    // Both sorts are requested once, after the data is set and before the loop, so the timed part
    // is showAllElements() with the sorting already chosen.
    source.sort(Archetype::kTitleKey, true, true);
    source.sort(4039, false, false);
    for (auto _ : state) {
        source.showAllElements();
        benchmark::DoNotOptimize(source.topLevelReps().data());
    }
    state.SetItemsProcessed(state.iterations() * kBenchmarkArchetypes);
}
BENCHMARK(BM_DBCardDataSourceCollectAndSort)->Unit(benchmark::kMillisecond);

} // namespace
