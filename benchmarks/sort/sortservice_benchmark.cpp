/*
 * Times SortService's filter, search and sort on the same 10000 generated archetypes and a binder
 * that owns a third of them. The data is made on the first call of generatedBinder and then shared
 * read-only by the three benchmarks. Each one sets up two criteria before its loop and passes them
 * with the element list, and each pass fills a new output list, so the growth of that list is part
 * of the time.
 */
#include "common/all/datadirectory.h"
#include "common/all/valuedata.h"
#include "common/networking/networkservice.h"
#include "common/property/archetype.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"
#include "common/property/collectionitem.h"
#include "common/property/formatspecificdata.h"
#include "common/sort/collectionsortkeys.h"
#include "common/sort/filtercriteria.h"
#include "common/sort/searchcriteria.h"
#include "common/sort/sortcriteria.h"
#include "common/sort/sortservice.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kBenchmarkArchetypes = 10000;

// Generated cards in ten sets with twenty titles, and a binder owning every
// third of them, made once for every benchmark of the run.
class GeneratedBinder
{
public:
    GeneratedBinder()
    {
        // Archetypes answer for the logged-in account of the client
        // application, which opens the network service.
        NetworkService::sDefaultHost = "play.vexhall.example";
        NetworkService::sDefaultPort = 3984;
        setDataDirectory(mDirectory.path().toStdString() + "/");
        mBinder = new CollectionData;
        mBinder->setCollectionID("benchmark");
        for (int32_t number = 1; number <= kBenchmarkArchetypes; ++number) {
            auto archetype = std::make_unique<Archetype>();
            // The leading digit is the set number, as in 4001234 for card 1234 of set 4. Numbers
            // stay far below 1000000, so no two ids are equal.
            archetype->setArchetypeID(number % 10 * 1000000 + number);
            auto data = std::make_unique<FormatSpecificData>();
            ValueData value;
            // Multiplying by 7 scatters the titles over the list, and since 7 and 20 share no
            // factor each of the twenty titles gets 500 cards. Card 9 gives 63 % 20, so "card 3".
            value.setString("card " + std::to_string(number * 7 % 20));
            data->setProperty(Archetype::kTitleKey, value);
            value.setInteger(number % 10);
            data->setProperty(Archetype::kSetKey, value);
            archetype->setFormatSpecificData(std::move(data));
            if (number % 3 == 0) {
                auto item = std::make_unique<CollectionItem>();
                item->setArchetypeID(archetype->getArchetypeID());
                // Owned quantities run from 1 to 4: card 3 gets 4, card 6 gets 3, card 9 gets 2
                // and card 12 gets 1.
                item->setQuantityOwned(number % 4 + 1);
                mBinder->addItem(archetype->getArchetypeID(), item);
            }
            // Taken before the move below gives the archetype to mArchetypes. The pointer stays
            // valid when that vector grows, because only the unique_ptr moves and not the
            // archetype.
            mElements.push_back(archetype.get());
            mArchetypes.push_back(std::move(archetype));
        }
        CollectionDB::instance()->addToCache(mBinder);
    }

    const SortableList& elements() const { return mElements; }
    // A reference for a filter criterion to take over.
    CollectionData* referencedBinder() const
    {
        // Adds one reference per call, so each call must be matched by one criterion that takes it
        // over.
        mBinder->addReference();
        return mBinder;
    }
    // The plain pointer, with no reference added for the caller.
    CollectionData* binder() const { return mBinder; }

private:
    QTemporaryDir mDirectory;
    std::vector<std::unique_ptr<Archetype>> mArchetypes;
    SortableList mElements;
    CollectionData* mBinder = nullptr;
};

const GeneratedBinder& generatedBinder()
{
    static const GeneratedBinder binder;
    return binder;
}

// A template because FilterCriteria and SearchCriteria are filled through the same three setters.
template <typename Criterion>
void fill(Criterion& criterion, int32_t key, int32_t comparison, const ValueData& operand)
{
    criterion.setPropertyKey(key);
    criterion.setComparison(comparison);
    criterion.setValue(operand);
}

// The owned cards of five sets.
void BM_SortServiceFilter(benchmark::State& state)
{
    const GeneratedBinder& binder = generatedBinder();
    FilterCriteria owned;
    ValueData operand;
    operand.setInteger(0);
    // The operand stands on the left of the comparison: 0 < quantity owned keeps the owned cards.
    fill(owned, kQuantityOwnedSortKey, kLessComparison, operand);
    owned.setCollection(binder.referencedBinder());
    FilterCriteria sets;
    operand.setInteger(5);
    // Read the same way, 5 > set keeps sets 0 to 4. Both criteria hold for 1666 of the 10000
    // cards.
    fill(sets, Archetype::kSetKey, kGreaterComparison, operand);
    for (auto _ : state) {
        SortableList output;
        SortService::instance()->filter(binder.elements(), output, {&owned, &sets});
        benchmark::DoNotOptimize(output.data());
    }
    // Counts the cards examined, not the cards that pass.
    state.SetItemsProcessed(state.iterations() * kBenchmarkArchetypes);
}
BENCHMARK(BM_SortServiceFilter)->Unit(benchmark::kMillisecond);

// The cards of one title or of one set: a tenth and a twentieth of the cards.
void BM_SortServiceSearch(benchmark::State& state)
{
    const GeneratedBinder& binder = generatedBinder();
    SearchCriteria title;
    ValueData operand;
    operand.setString("card 3");
    // Title "card 3" belongs to numbers ending in 09, 29, 49, 69 and 89, and set 4 to numbers
    // ending in 4. The two groups do not overlap, so 500 and 1000 cards make 1500 matches.
    fill(title, Archetype::kTitleKey, kEqualComparison, operand);
    SearchCriteria set;
    operand.setInteger(4);
    fill(set, Archetype::kSetKey, kEqualComparison, operand);
    for (auto _ : state) {
        SortableList output;
        SortService::instance()->search(binder.elements(), output, {&title, &set});
        benchmark::DoNotOptimize(output.data());
    }
    state.SetItemsProcessed(state.iterations() * kBenchmarkArchetypes);
}
BENCHMARK(BM_SortServiceSearch)->Unit(benchmark::kMillisecond);

// By title, then by the quantity owned from the most.
void BM_SortServiceSort(benchmark::State& state)
{
    const GeneratedBinder& binder = generatedBinder();
    // Twenty titles over 10000 cards leave 500 equal cards each, so the second criterion is needed
    // often.
    SortCriteria title;
    title.setPropertyKey(Archetype::kTitleKey);
    title.setDirection(1);
    SortCriteria owned;
    // Within one title the owned cards all have the same quantity, 2 for "card 3", so this key in
    // effect puts the owned cards of a title before the others.
    owned.setPropertyKey(kQuantityOwnedSortKey);
    owned.setDirection(SortCriteria::kDescending);
    owned.setCollection(binder.binder());
    for (auto _ : state) {
        SortableList output;
        SortService::instance()->sort(binder.elements(), output, {&title, &owned});
        benchmark::DoNotOptimize(output.data());
    }
    state.SetItemsProcessed(state.iterations() * kBenchmarkArchetypes);
}
BENCHMARK(BM_SortServiceSort)->Unit(benchmark::kMillisecond);

} // namespace
