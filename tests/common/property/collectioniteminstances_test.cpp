/*
 * Pins down the bookkeeping of a CollectionItem in memory: the owned instances, the separate
 * non-tradable list and the quantity owned. Operations on owned instances keep the quantity in
 * step with their list, while those on the non-tradable list leave it alone, so the two lists may
 * disagree. Further tests derive surplus, shortfall and tradability from this state, copy it, and
 * look up display style and category in the ArchetypeDB by archetype id.
 */
#include "common/property/collectionitem.h"
#include "recordstorefixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const InstanceID kFirst(1005, 2, 7);
const InstanceID kSecond(1005, 2, 8);

// Only the test that reads the archetype store needs this fixture; the others use items alone.
class CollectionItemArchetypeTest : public RecordStoreTest
{
};

} // namespace

TEST(CollectionItemInstancesTest, InstanceOperationsKeepTheQuantityOwned)
{
    // Each action runs on a new item, so a case states the whole outcome: the quantity and both
    // lists, compared in order.
    const struct {
        const char* name;
        std::function<void(CollectionItem&)> act;
        int32_t owned;
        InstanceIDList instances;
        InstanceIDList nonTradable;
    } cases[] = {
        {"an instance added twice is held once",
         [](CollectionItem& item) {
             item.addInstance(kFirst);
             item.addInstance(kFirst);
         },
         1, {kFirst}, {}},
        {"adding recounts a quantity set by hand",
         [](CollectionItem& item) { item.setQuantityOwned(5); item.addInstance(kFirst); }, 1, {kFirst}, {}},
        {"the two-field form is series 0",
         [](CollectionItem& item) { item.addInstance(1005, 7); item.addInstance(InstanceID(1005, 0, 7)); }, 1,
         {InstanceID(1005, 0, 7)}, {}},
        {"removing one only non-tradable leaves the count",
         [](CollectionItem& item) {
             item.addInstance(kFirst);
             item.addNonTradableInstance(kSecond);
             // kSecond was never owned, so only its mark goes and the one owned instance still
             // counts.
             item.removeInstance(kSecond);
         },
         1, {kFirst}, {}},
        {"removing an owned non-tradable instance drops it from both",
         [](CollectionItem& item) {
             item.setInstances({kFirst, kSecond});
             item.addNonTradableInstance(kFirst);
             item.removeInstance(kFirst);
         },
         1, {kSecond}, {}},
        {"removing an absent instance changes nothing",
         [](CollectionItem& item) { item.addInstance(kFirst); item.removeInstance(kSecond); }, 1, {kFirst}, {}},
        {"setting instances counts them",
         [](CollectionItem& item) { item.setQuantityOwned(9); item.setInstances({kFirst, kSecond}); }, 2,
         {kFirst, kSecond}, {}},
        {"clearing instances leaves the non-tradable list",
         [](CollectionItem& item) {
             item.setInstances({kFirst, kSecond});
             item.addNonTradableInstance(kFirst);
             // The count drops from 2 to 0, but the mark on kFirst outlives the ownership.
             item.clearInstances();
         },
         0, {}, {kFirst}},
        {"non-tradable instances change no count and keep repeats",
         [](CollectionItem& item) {
             item.setQuantityOwned(3);
             item.addNonTradableInstance(kFirst);
             item.addNonTradableInstance(1005, 7);
             item.addNonTradableInstance(kFirst);
             // The list is kFirst, series 0 number 7, kFirst; removal takes the first match only,
             // which leaves the series 0 entry ahead of the later kFirst.
             item.removeNonTradableInstance(kFirst);
         },
         3, {}, {InstanceID(1005, 0, 7), kFirst}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        CollectionItem item;
        testCase.act(item);
        EXPECT_EQ(item.getQuantityOwned(), testCase.owned);
        EXPECT_EQ(item.getInstances(), testCase.instances);
        EXPECT_EQ(item.getNonTradableInstances(), testCase.nonTradable);
    }
}

TEST(CollectionItemInstancesTest, TradableMeansOwnedAndNotMarked)
{
    CollectionItem item;
    item.setInstances({kFirst, kSecond});
    item.addNonTradableInstance(kSecond);
    // Number 9 is marked without being owned, so it must count neither as held nor as tradable.
    item.addNonTradableInstance(InstanceID(1005, 2, 9));
    const struct {
        InstanceID instance;
        bool has;
        bool nonTradable;
        bool tradable;
    } cases[] = {{kFirst, true, false, true},
                 {kSecond, true, true, false},
                 {InstanceID(1005, 2, 9), false, true, false},
                 {InstanceID(1005, 3, 7), false, false, false}};
    for (const auto& testCase : cases) {
        // Folds series and number into one readable value, so kFirst shows as 207 and the instance
        // of series 3 as 307.
        SCOPED_TRACE(testCase.instance.getSeriesID() * 100 + testCase.instance.getInstanceNumber());
        EXPECT_EQ(item.hasInstance(testCase.instance), testCase.has);
        EXPECT_EQ(item.isNonTradable(testCase.instance), testCase.nonTradable);
        EXPECT_EQ(item.isTradable(testCase.instance), testCase.tradable);
    }
}

TEST(CollectionItemInstancesTest, SurplusShortfallAndCopies)
{
    CollectionItem item;
    item.setArchetypeID(1005);
    item.setInstances({kFirst, kSecond});
    item.setQuantityDesired(5);
    item.setFoils(true);
    item.addNonTradableInstance(kSecond);
    // Two owned less five wanted gives -3, and the shortfall is the same gap as a positive number.
    EXPECT_EQ(item.getSurplus(), -3);
    EXPECT_EQ(item.getShortfall(), 3);

    CollectionItem copy;
    // A null source is accepted and leaves the new item unset.
    copy.copyFrom(nullptr);
    EXPECT_EQ(copy.getArchetypeID(), 0);
    copy.copyFrom(&item);
    EXPECT_EQ(copy.getArchetypeID(), 1005);
    EXPECT_EQ(copy.getQuantityOwned(), 2);
    EXPECT_EQ(copy.getQuantityDesired(), 5);
    EXPECT_TRUE(copy.getFoils());
    EXPECT_EQ(copy.getInstances(), item.getInstances());
    EXPECT_EQ(copy.getNonTradableInstances(), InstanceIDList{kSecond});
}

TEST_F(CollectionItemArchetypeTest, StyleAndCategoryComeFromTheArchetypeStore)
{
    std::unique_ptr<Archetype> archetype = makeArchetype(1, 5, "Comet");
    archetype->setDisplayStyle(6);
    archetype->setCategory(4);
    ASSERT_TRUE(ArchetypeDB::instance().addToCache(archetype.release()));
    CollectionItem known;
    known.setArchetypeID(1000005);
    EXPECT_EQ(known.getDisplayStyle(), 6);
    EXPECT_EQ(known.getCategory(), 4);
    // An id the store does not hold answers 0 for both rather than failing.
    CollectionItem unknown;
    unknown.setArchetypeID(1000006);
    EXPECT_EQ(unknown.getDisplayStyle(), 0);
    EXPECT_EQ(unknown.getCategory(), 0);
}
