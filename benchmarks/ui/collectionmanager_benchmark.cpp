// The collection manager over a collection of 10,000 cards: marking every
// card for trade, and filling the wanted count down the whole listing.

#include "common/all/datadirectory.h"
#include "common/all/valuedata.h"
#include "common/kernel/hvcmcarddatasource.h"
#include "common/networking/networkservice.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"
#include "common/property/formatspecificdata.h"
#include "common/ui/hvcollectionmanagerscreen.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvfilterpanel.h"
#include "testsupport/temporarysettings.h"
#include "testsupport/testfactories.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBenchmarkCards = 10000;
constexpr int kDesiredKey = 4086;

class BenchmarkCollectionScreen : public HVCollectionManagerScreen
{
public:
    BenchmarkCollectionScreen() : HVCollectionManagerScreen(nullptr, "collectionManager") {}
    void createFilterPanel() override { mFilterPanel = new HVFilterPanel(this, "filterPanel"); }
};

// Settings in a temporary directory, generated cards saved to the archetype
// records, the offline collection "default" owning one to four copies of
// each, and the screen showing it with every card listed; made once for every
// benchmark.
class CollectionFixture
{
public:
    CollectionFixture()
    {
        // The records read back need their classes registered.
        registerTestFactories();
        NetworkService::sDefaultHost = "play.vexhall.example";
        NetworkService::sDefaultPort = 3984;
        setDataDirectory(mDirectory.path().toStdString() + "/");
        auto* collection = new CollectionData;
        collection->setCollectionID("default");
        collection->setCollectionName("Benchmark");
        collection->setCollectionType(kOfflineCollection);
        for (int number = 1; number <= kBenchmarkCards; ++number) {
            auto archetype = std::make_unique<Archetype>();
            auto data = std::make_unique<FormatSpecificData>();
            ValueData value;
            value.setString("card " + std::to_string(number * 7 % 20));
            data->setProperty(Archetype::kTitleKey, value);
            value.setInteger(number % 10 + 1);
            data->setProperty(Archetype::kSetKey, value);
            value.setInteger(number);
            data->setProperty(Archetype::kCardNumberKey, value);
            archetype->setFormatSpecificData(std::move(data));
            archetype->setCategory(1);
            archetype->computeArchetypeID();
            for (int copy = 1; copy <= number % 4 + 1; ++copy)
                collection->itemFor(archetype->getArchetypeID()).addInstance(archetype->getArchetypeID(), copy);
            ArchetypeDB::instance().addToCache(archetype.release());
        }
        ArchetypeDB::instance().save();
        ArchetypeDB::destroyInstance();
        ArchetypeDB::instance().preloadAll();
        CollectionDB::instance()->cacheAndSave(collection);
        // The table page: every card is in the listing, not only a binder page.
        mSettings.settings().writeAccountEntry("/collManager/canvas", 0);
        mScreen = std::make_unique<BenchmarkCollectionScreen>();
        mScreen->buildScreen();
        mScreen->collectionPanel()->setCurrentTab(mScreen->offlineTab());
        // The panel's run for the collection chosen comes first.
        QCoreApplication::processEvents();
        mScreen->currentDataSource()->showAllElements();
        QCoreApplication::processEvents();
        mScreen->currentDataSource()->getAllElementIDs(mOrder);
    }

    HVCollectionManagerScreen* screen() const { return mScreen.get(); }
    int firstElement() const { return mOrder.front(); }

private:
    QTemporaryDir mDirectory;
    TemporarySettings mSettings;
    std::unique_ptr<BenchmarkCollectionScreen> mScreen;
    std::vector<int> mOrder;
};

// Kept to the end of the process: its widgets must not outlive the
// application, which main destroys before the static objects go.
CollectionFixture& fixture()
{
    static CollectionFixture* made = new CollectionFixture;
    return *made;
}

void BM_CollectionManagerMarkAllForTrade(benchmark::State& state)
{
    HVCollectionManagerScreen* screen = fixture().screen();
    for (auto _ : state)
        screen->respondToCollectionPopup(HVCollectionManagerScreen::kMarkAllItem, 0);
    state.SetItemsProcessed(state.iterations() * kBenchmarkCards);
}
BENCHMARK(BM_CollectionManagerMarkAllForTrade)->Unit(benchmark::kMillisecond);

void BM_CollectionManagerFillDown(benchmark::State& state)
{
    HVCollectionManagerScreen* screen = fixture().screen();
    const int first = fixture().firstElement();
    for (auto _ : state)
        screen->respondToCollectionPopup(HVCollectionManagerScreen::kFillDownItems + kDesiredKey, first);
    state.SetItemsProcessed(state.iterations() * kBenchmarkCards);
}
BENCHMARK(BM_CollectionManagerFillDown)->Unit(benchmark::kMillisecond);

} // namespace
