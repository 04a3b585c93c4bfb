/*
 * Exercises CollectionData as a map from archetype id to one owned CollectionItem: adding and
 * removing items, totals, look-up of instances, emptying, merging and copying. itemWith builds an
 * item, addItemTo hands it to the collection, and quantitiesOf reduces the collection to pairs so
 * that a whole state can be compared at once. Merging brings over instances alone, while copying
 * takes the wanted quantity, foils and non-tradable list as well.
 */
#include "common/property/archetype.h"
#include "common/property/collectiondata.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

// The item of the archetype holding the instances numbered 1 to n.
std::unique_ptr<CollectionItem> itemWith(int32_t archetypeID, int32_t owned, int32_t desired = 0)
{
    auto item = std::make_unique<CollectionItem>();
    item->setArchetypeID(archetypeID);
    // Numbering from 1 makes two items of one archetype overlap: owned 2 and owned 3 share numbers
    // 1 and 2. With owned 0 the loop adds nothing.
    for (int32_t number = 1; number <= owned; ++number)
        item->addInstance(archetypeID, number);
    item->setQuantityDesired(desired);
    return item;
}

void addItemTo(CollectionData& collection, std::unique_ptr<CollectionItem> item)
{
    // Taken before the call because a successful addItem empties the pointer.
    const int32_t archetypeID = item->getArchetypeID();
    ASSERT_TRUE(collection.addItem(archetypeID, item));
}

// Archetype id and quantity owned of every item, in the collection's order.
std::vector<std::pair<int32_t, int32_t>> quantitiesOf(const CollectionData& collection)
{
    std::vector<std::pair<int32_t, int32_t>> quantities;
    for (const auto& [archetypeID, item] : collection.getItems())
        quantities.emplace_back(archetypeID, item->getQuantityOwned());
    return quantities;
}

class CollectionOperationsTest : public ::testing::Test
{
protected:
    TemporaryLogDirectory mLogs;
};

} // namespace

TEST_F(CollectionOperationsTest, ANewCollectionIsEmptyAndUnset)
{
    const CollectionData collection;
    EXPECT_EQ(collection.getItemCount(), 0);
    EXPECT_EQ(collection.getCollectionType(), kCollectionTypeNotSet);
    EXPECT_EQ(collection.getModID(), -1);
    EXPECT_EQ(collection.getReferenceCount(), 0);
    EXPECT_EQ(collection.getItem(1005), nullptr);
}

TEST_F(CollectionOperationsTest, OneItemPerArchetypeAndTheFirstStays)
{
    CollectionData collection;
    auto first = itemWith(1005, 1);
    // The raw pointer identifies the object after the collection has taken it over.
    const CollectionItem* kept = first.get();
    ASSERT_TRUE(collection.addItem(1005, first));
    EXPECT_EQ(first, nullptr);

    auto second = itemWith(1005, 3);
    EXPECT_FALSE(collection.addItem(1005, second));
    // A refused item stays with the caller, who still owns it.
    EXPECT_NE(second, nullptr);
    std::unique_ptr<CollectionItem> none;
    EXPECT_FALSE(collection.addItem(1006, none));

    EXPECT_EQ(collection.getItemCount(), 1);
    EXPECT_EQ(collection.getItem(1005), kept);
    Archetype archetype;
    archetype.setArchetypeID(1005);
    EXPECT_EQ(collection.getItemForArchetype(archetype), kept);
    collection.removeItem(1005);
    // Removing an id that is already gone does nothing.
    collection.removeItem(1005);
    EXPECT_EQ(collection.getItem(1005), nullptr);
}

TEST_F(CollectionOperationsTest, ItemOperationsAcrossTheCollection)
{
    CollectionData collection;
    addItemTo(collection, itemWith(3000, 0, 3));
    addItemTo(collection, itemWith(1005, 2));
    addItemTo(collection, itemWith(2000, 1));
    collection.getItem(2000)->addNonTradableInstance(2000, 1);
    // Added as 3000, 1005, 2000, the items come back in ascending id order.
    EXPECT_EQ(quantitiesOf(collection), (std::vector<std::pair<int32_t, int32_t>>{{1005, 2}, {2000, 1}, {3000, 0}}));
    // The three wanted cards of 3000 do not count: 2 + 1 + 0.
    EXPECT_EQ(collection.getTotalQuantityOwned(), 3);
    // The total of quantities that each fit their own type.
    CollectionData large;
    addItemTo(large, itemWith(1005, 0));
    addItemTo(large, itemWith(2000, 0));
    // The sum is 4294967294, beyond a 32-bit signed total, so the total needs a wider type than
    // the single quantities.
    large.getItem(1005)->setQuantityOwned(INT32_MAX);
    large.getItem(2000)->setQuantityOwned(INT32_MAX);
    EXPECT_EQ(large.getTotalQuantityOwned(), 2LL * INT32_MAX);

    // itemWith gave 1005 the numbers 1 and 2 in series 0, so number 3 is not held, nor is number 2
    // of series 1.
    const struct {
        InstanceID instance;
        bool held;
    } instances[] = {{InstanceID(1005, 2), true}, {InstanceID(1005, 3), false}, {InstanceID(1005, 1, 2), false},
                     {InstanceID(9999, 1), false}};
    for (const auto& testCase : instances)
        EXPECT_EQ(collection.hasInstance(testCase.instance), testCase.held) << testCase.instance.getInstanceNumber();

    // Wanting cards keeps no item of which nothing is owned.
    collection.removeEmptyItems();
    EXPECT_EQ(quantitiesOf(collection), (std::vector<std::pair<int32_t, int32_t>>{{1005, 2}, {2000, 1}}));

    // The items stay, with quantity 0, and their non-tradable lists are emptied too, unlike
    // clearing the instances of a single item.
    collection.clearAllInstances();
    EXPECT_EQ(quantitiesOf(collection), (std::vector<std::pair<int32_t, int32_t>>{{1005, 0}, {2000, 0}}));
    EXPECT_TRUE(collection.getItem(2000)->getNonTradableInstances().empty());

    collection.clearItems();
    EXPECT_EQ(collection.getItemCount(), 0);
}

TEST_F(CollectionOperationsTest, MergingAddsOnlyInstances)
{
    CollectionData own;
    addItemTo(own, itemWith(1005, 2, 4));
    CollectionData other;
    addItemTo(other, itemWith(2000, 1, 5));
    auto overlapping = itemWith(1005, 3, 1);
    overlapping->setFoils(true);
    overlapping->addNonTradableInstance(1005, 3);
    addItemTo(other, std::move(overlapping));

    own.mergeFrom(&other);
    // Numbers 1 and 2 are in both items, so 1005 ends with 3 instances and not 5.
    EXPECT_EQ(quantitiesOf(own), (std::vector<std::pair<int32_t, int32_t>>{{1005, 3}, {2000, 1}}));
    const CollectionItem* merged = own.getItem(1005);
    EXPECT_EQ(merged->getQuantityDesired(), 4);
    EXPECT_FALSE(merged->getFoils());
    EXPECT_TRUE(merged->getNonTradableInstances().empty());
    // The item made for 2000 starts afresh, without the 5 that the other collection wanted.
    EXPECT_EQ(own.getItem(2000)->getQuantityDesired(), 0);
    EXPECT_EQ(own.getItem(2000)->getArchetypeID(), 2000);
    EXPECT_HV_ASSERT(own.mergeFrom(nullptr), "collection");
}

TEST_F(CollectionOperationsTest, CopyingItemsCopiesEveryField)
{
    CollectionData source;
    auto item = itemWith(1005, 2, 4);
    item->setFoils(true);
    item->addNonTradableInstance(1005, 1);
    addItemTo(source, std::move(item));
    CollectionData copy;
    copy.copyItemsFrom(nullptr);
    copy.copyItemsFrom(&source);
    const CollectionItem* copied = copy.getItem(1005);
    ASSERT_NE(copied, nullptr);
    // The copy must be an object of its own, so that neither collection depends on the other's
    // items.
    EXPECT_NE(copied, source.getItem(1005));
    EXPECT_EQ(copied->getQuantityOwned(), 2);
    EXPECT_EQ(copied->getQuantityDesired(), 4);
    EXPECT_TRUE(copied->getFoils());
    EXPECT_EQ(copied->getNonTradableInstances(), InstanceIDList{InstanceID(1005, 1)});
}
