/*
 * Checks how a trade card data source lists card instances and compares two traders' collections.
 * The fixture saves two collections, "41" with wanted cards and "42t" without, and each test loads
 * sources from them by id or starts with an empty source and adds instances by hand. Comparison
 * needs both steps: setPartner links the sources, and setCompareMode switches the count keys to
 * the partner's numbers. The info box then reads its rows from a source prepared in this way.
 */
#include "cardcatalog.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvtradecarddatasource.h"
#include "common/widgets/hvbinderinfoboxsprite.h"
#include "testsupport/messagecapture.h"
#include "testsupport/qtapplication.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The instances of a collection item, each (series, number), the listed
// numbers not tradable.
struct ItemInstances {
    int archetype;
    std::vector<std::pair<int, int>> instances;
    // Matched by number alone, so a number listed here blocks that number in whatever series the
    // item has it.
    std::vector<int> nonTradable;
    int wanted = 0;
};

// Returns nothing because ASSERT_TRUE can be used only in a function returning void.
void storeInstances(const std::string& id, const std::vector<ItemInstances>& items)
{
    auto* collection = new CollectionData;
    collection->setCollectionID(id);
    collection->setCollectionType(kOnlineCollection);
    for (const ItemInstances& each : items) {
        CollectionItem& item = collection->itemFor(each.archetype);
        for (const auto& [series, number] : each.instances) {
            const InstanceID instance(each.archetype, series, number);
            // A non-tradable instance is added like the others and then marked as well, so it
            // still counts as owned: First in "41" has 3 owned but 2 tradable.
            item.addInstance(instance);
            if (std::find(each.nonTradable.begin(), each.nonTradable.end(), number) != each.nonTradable.end())
                item.addNonTradableInstance(instance);
        }
        item.setQuantityDesired(each.wanted);
    }
    ASSERT_TRUE(CollectionDB::instance()->cacheAndSave(collection));
    // The collection is cached and saved by now, so this function gives up its own reference and
    // the sources later ask for the collection by its id.
    CollectionDB::instance()->releaseCollection(collection);
}

class TradeCardDataSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        // The catalogue hands out the archetype numbers, so it has to be filled before the
        // collections that are built from them.
        mFirst = mCatalog.add({1, 1, "First"});
        mSecond = mCatalog.add({1, 2, "Second"});
        mThird = mCatalog.add({2, 1, "Third"});
        mCatalog.save();
        storeInstances("41", {{mFirst, {{0, 1}, {0, 2}, {0, 3}}, {2}, 1}, {mSecond, {{7, 1}}, {}, 4}});
        storeInstances("42t", {{mFirst, {{0, 4}}, {}}, {mThird, {{0, 1}, {0, 2}}, {}}});
    }

    std::unique_ptr<HVTradeCardDataSource> loaded(const char* name, const char* collection)
    {
        auto source = std::make_unique<HVTradeCardDataSource>(nullptr, name);
        source->setData(QString(collection));
        return source;
    }

    // Element ids belong to one source and are not archetype numbers, so they must be looked up in
    // the source being asked. A card outside its collection works too, as Second does in "42t".
    int elementOf(HVTradeCardDataSource& source, int archetype)
    {
        return source.getRepForDataID(archetype)->getElementID();
    }

    CardCatalog mCatalog;
    int mFirst = 0;
    int mSecond = 0;
    int mThird = 0;
};

TEST_F(TradeCardDataSourceTest, ListsEachTradableInstanceOnceAfterEveryReload)
{
    std::unique_ptr<HVTradeCardDataSource> yours = loaded("yourDS", "41");
    EXPECT_EQ(yours->objectName(), "yourDS");
    for (int reload = 0; reload < 2; ++reload) {
        SCOPED_TRACE(reload);
        // Number 2 is missing because it is not tradable. The second round runs after dataChanged
        // and would show doubled entries if a reload added to the old list instead of replacing
        // it.
        EXPECT_EQ(yours->getInstances(mFirst), (InstanceIDList{{mFirst, 0, 1}, {mFirst, 0, 3}}));
        EXPECT_EQ(yours->getInstances(mSecond), (InstanceIDList{{mSecond, 7, 1}}));
        yours->dataChanged();
    }
    // Every card made for the source is listed.
    std::vector<int> listed;
    // Counted after two reloads, so entries left over from either would push the size past 3.
    yours->getLayoutElementIDs(listed);
    EXPECT_EQ(listed.size(), 3u);
}

TEST_F(TradeCardDataSourceTest, InstanceEntriesComeAndGo)
{
    HVTradeCardDataSource offer(nullptr, "youGetDS");
    // Asking for instances is not a pure lookup: an archetype without any gets an empty entry,
    // which the next line sees.
    EXPECT_TRUE(offer.getInstances(mThird).empty());
    EXPECT_EQ(offer.instanceArchetypes(), std::vector<int32_t>{mThird});
    const InstanceID firstSeries(mFirst, 1, 5);
    const InstanceID secondSeries(mFirst, 2, 5);
    offer.addInstance(firstSeries);
    offer.addInstance(secondSeries);
    // Both instances share archetype and number, so the series has to be compared as well or the
    // wrong one could go.
    offer.removeInstance(secondSeries);
    EXPECT_EQ(offer.getInstances(mFirst), InstanceIDList{firstSeries});
    // Removing the last instance drops the archetype's entry too, while the empty entry made by
    // the query for Third stays. Asking for First again brings its entry back, listed ahead of
    // Third.
    offer.removeInstance(firstSeries);
    EXPECT_EQ(offer.instanceArchetypes(), std::vector<int32_t>{mThird});
    EXPECT_TRUE(offer.getInstances(mFirst).empty());
    EXPECT_EQ(offer.instanceArchetypes(), (std::vector<int32_t>{mFirst, mThird}));
}

TEST_F(TradeCardDataSourceTest, RemovingAnUnknownInstanceChangesNothing)
{
    HVTradeCardDataSource offer(nullptr, "theyGetDS");
    offer.addInstance({mFirst, 0, 1});
    MessageCapture messages;
    // Each call fails at a different step: an archetype without an entry, an unknown number, and a
    // known number in the wrong series. The message leaves out the series, so the third names
    // number 1 although {mFirst, 0, 1} is present.
    offer.removeInstance({mSecond, 0, 1});
    offer.removeInstance({mFirst, 0, 2});
    offer.removeInstance({mFirst, 3, 1});
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{
                                    "couldn't find " + std::to_string(mSecond) + " in map",
                                    "couldn't find instanceID(" + std::to_string(mFirst) + ", 2) in list",
                                    "couldn't find instanceID(" + std::to_string(mFirst) + ", 1) in list",
                                }));
    EXPECT_EQ(offer.getInstances(mFirst), (InstanceIDList{{mFirst, 0, 1}}));
}

TEST_F(TradeCardDataSourceTest, CompareModeShowsThePartnersNumbers)
{
    std::unique_ptr<HVTradeCardDataSource> yours = loaded("yourDS", "41");
    std::unique_ptr<HVTradeCardDataSource> theirs = loaded("theirDS", "42t");
    // The partner is handed over as a plain pointer. As yours is declared first, it is destroyed
    // last and outlives the source that refers to it.
    theirs->setPartner(yours.get());
    // In compare mode 4086 gives the partner's owned count and 4087 the partner's wanted count
    // less the owned one: First gives 1 - 3 = -2, Second 4 - 1 = 3, and Third, which the partner
    // lacks, 0. With the mode off, the same keys for First give 0 and 1.
    struct Case {
        int card;
        int key;
        bool compare;
        const char* text;
    };
    // Yours: First 3 owned, 1 wanted; Second 1 owned, 4 wanted. Theirs:
    // First 1, Third 2.
    const Case cases[] = {
        {mFirst, 4086, true, "3"},  {mFirst, 4087, true, "-2"}, {mSecond, 4086, true, "1"},
        {mSecond, 4087, true, "3"}, {mThird, 4086, true, "0"},  {mThird, 4087, true, "0"},
        {mFirst, 4088, true, "-1"}, {mThird, 4039, true, "2"},  {mFirst, 4086, false, "0"},
        {mFirst, 4087, false, "1"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.card << " key " << each.key << " compare " << each.compare);
        theirs->setCompareMode(each.compare);
        EXPECT_EQ(theirs->getElementText(elementOf(*theirs, each.card), each.key), each.text);
    }
}

TEST_F(TradeCardDataSourceTest, InfoBoxTellsWhatTheyHaveAgainstWhatYouHaveAndWant)
{
    std::unique_ptr<HVTradeCardDataSource> yours = loaded("yourDS", "41");
    std::unique_ptr<HVTradeCardDataSource> theirs = loaded("theirDS", "42t");
    theirs->setPartner(yours.get());
    theirs->setCompareMode(true);
    using Row = HVBinderInfoBoxSprite::Row;
    // The wanted row stops at zero: for First 1 - 3 would be -2, which key 4087 does show, but the
    // box says 0. For Second 4 - 1 leaves 3.
    HVBinderInfoBoxSprite first(nullptr, theirs.get(), elementOf(*theirs, mFirst));
    EXPECT_EQ(first.rows(), (QList<Row>{{"They Have", 1}, {"You Have", 3}, {"You Want", 0}}));
    HVBinderInfoBoxSprite second(nullptr, theirs.get(), elementOf(*theirs, mSecond));
    EXPECT_EQ(second.rows(), (QList<Row>{{"They Have", 0}, {"You Have", 1}, {"You Want", 3}}));
    // The quantity is the source's own count of the card, not the item's.
    theirs->setShowQuantity(true);
    // Takes one copy of Third out of the source, whose count falls from 2 to 1, while the
    // collection item keeps its 2.
    theirs->removeElement(elementOf(*theirs, mThird), false);
    EXPECT_EQ(theirs->ownedQuantity(elementOf(*theirs, mThird)), 1);
    EXPECT_EQ(theirs->getCollectionItem(elementOf(*theirs, mThird))->getQuantityOwned(), 2);
}

} // namespace
