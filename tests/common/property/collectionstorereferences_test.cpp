/*
 * Follows the reference counts by which the CollectionDB shares collections. Adding to the cache,
 * getting, loading and finding take a reference, releaseCollection gives one back, and the last
 * release of a cached collection deletes it, apart from tournament pools. The tests read the
 * outcome from the count, from timesListed, where cache and record add one each, and from the
 * error log. Whoever gets true from releaseCollection must not touch the pointer again.
 */
#include "collectionstorefixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class CollectionStoreReferencesTest : public CollectionStoreTest
{
};

} // namespace

TEST_F(CollectionStoreReferencesTest, TwoGetsShareOneObjectThatTwoReleasesDelete)
{
    storeRecord("binder");
    CollectionData* first = store().getCollection("binder");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(store().getCollection("binder"), first);
    EXPECT_EQ(first->getReferenceCount(), 2);
    EXPECT_EQ(timesListed("binder"), 2);

    // Takes the count from 2 to 1, so the object lives on and may still be read.
    EXPECT_FALSE(store().releaseCollection(first));
    EXPECT_EQ(first->getReferenceCount(), 1);
    EXPECT_TRUE(store().releaseCollection(first));
    EXPECT_EQ(timesListed("binder"), 1);
    EXPECT_EQ(mLogs.read("hv_error.log"), "");
}

TEST_F(CollectionStoreReferencesTest, ALoadOfACachedCollectionReusesIt)
{
    storeRecord("binder", 42, "ann");
    CollectionData* held = store().getCollection("binder");
    ASSERT_NE(held, nullptr);
    // A note that exists only in memory tells reuse from a second read of the record, which would
    // lose it.
    held->setNotes("not saved yet");
    EXPECT_EQ(store().loadCollection("binder"), held);
    EXPECT_EQ(store().findCollectionByOwnerName("ann"), held);
    EXPECT_EQ(store().findCollectionByOwner(42), held);
    // One reference each from getCollection, loadCollection and the two finds.
    EXPECT_EQ(held->getReferenceCount(), 4);
    EXPECT_EQ(held->getNotes(), "not saved yet");
    EXPECT_EQ(timesListed("binder"), 2);
}

// A look-up by owner holds one reference on the collection it answers and
// gives back those it looked at: one held elsewhere keeps its count, one it
// read for the look-up alone is deleted again.
TEST_F(CollectionStoreReferencesTest, AFindByOwnerKeepsOnlyTheReferenceOfItsAnswer)
{
    storeRecord("a", 1, "ann");
    storeRecord("b", 2, "bob");
    storeRecord("c", 3, "cyd");
    CollectionData* held = store().getCollection("a");
    ASSERT_NE(held, nullptr);
    const struct {
        const char* name;
        std::function<CollectionData*()> find;
        const char* found;
    } cases[] = {
        {"by id", [] { return store().findCollectionByOwner(3); }, "c"},
        {"by name", [] { return store().findCollectionByOwnerName("cyd"); }, "c"},
        {"by id, nobody's", [] { return store().findCollectionByOwner(9); }, nullptr},
        {"by name, nobody's", [] { return store().findCollectionByOwnerName("dan"); }, nullptr},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        CollectionData* found = testCase.find();
        if (testCase.found) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->getCollectionID(), testCase.found);
            EXPECT_EQ(found->getReferenceCount(), 1);
            // With one reference the release deletes the collection, so the next case starts from
            // the same state.
            EXPECT_TRUE(store().releaseCollection(found));
        } else {
            EXPECT_EQ(found, nullptr);
        }
        EXPECT_EQ(held->getReferenceCount(), 1);
        // Listed once means stored but no longer cached, whether or not the search read it.
        EXPECT_EQ(timesListed("b"), 1);
        EXPECT_EQ(timesListed("c"), 1);
    }
}

TEST_F(CollectionStoreReferencesTest, TheLastReleaseDeletesAllButTournamentPools)
{
    // The league collection has the same type as the first entry and is still deleted, so the type
    // alone does not decide.
    const struct {
        std::string collectionID;
        int32_t type;
        bool deleted;
    } cases[] = {
        {CollectionDB::limitedCollectionID(7), kLimitedCollection, false},
        {CollectionDB::kLeagueCollectionID, kLimitedCollection, true},
        {"binder", kOnlineCollection, true},
        {"deal", kTradeCollection, true},
    };
    EXPECT_EQ(cases[0].collectionID, "limitedCollection-7");
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.collectionID);
        CollectionData* collection = makeCollection(testCase.collectionID, testCase.type).release();
        ASSERT_TRUE(store().addToCache(collection));
        EXPECT_EQ(store().releaseCollection(collection), testCase.deleted);
        EXPECT_EQ(timesListed(testCase.collectionID), testCase.deleted ? 0 : 1);
        if (!testCase.deleted) {
            // The pool stayed cached with no references, and a new get brings the same object back
            // to 1.
            EXPECT_EQ(store().getCollection(testCase.collectionID), collection);
            EXPECT_EQ(collection->getReferenceCount(), 1);
        }
    }
}

TEST_F(CollectionStoreReferencesTest, NoSecondObjectOfACachedCollectionIsTaken)
{
    CollectionData* cached = makeCollection("binder").release();
    ASSERT_TRUE(store().addToCache(cached));
    ASSERT_TRUE(store().saveCollection(cached));
    ASSERT_TRUE(store().exportCollection(cached, mData.path() + "/exported.vxn"));

    const auto copy = makeCollection("binder");
    EXPECT_FALSE(store().addToCache(copy.get()));
    EXPECT_FALSE(store().cacheAndSave(copy.get()));
    EXPECT_EQ(store().importCollectionFile(mData.path() + "/exported.vxn"), nullptr);
    EXPECT_EQ(copy->getReferenceCount(), 0);
    EXPECT_EQ(store().getCollection("binder"), cached);
    // One reference from addToCache and one from the get just above; the refusals added none.
    EXPECT_EQ(cached->getReferenceCount(), 2);
    // One line each for addToCache, cacheAndSave and the import.
    EXPECT_EQ(mLogs.read("hv_error.log"), "Refused a second copy of the collection binder\n"
                                          "Refused a second copy of the collection binder\n"
                                          "Refused a second copy of the collection binder\n");

    // An object that is not the cached one only loses a reference of its own.
    copy->addReference();
    copy->addReference();
    EXPECT_FALSE(store().releaseCollection(copy.get()));
    EXPECT_EQ(copy->getReferenceCount(), 1);
    EXPECT_EQ(cached->getReferenceCount(), 2);
    // Brings the count to 0 before the unique_ptr deletes the object, since deleting one with
    // references left is logged.
    copy->releaseReference();
}

TEST_F(CollectionStoreReferencesTest, ADeletedCollectionLeavesTheCache)
{
    CollectionData* held = makeCollection("binder").release();
    ASSERT_TRUE(store().addToCache(held));
    // Deleting directly bypasses the store, yet the entry must go or the cache would keep a
    // dangling pointer. The log line names owner 42, the default of makeCollection, and the one
    // reference from addToCache.
    delete held;
    EXPECT_EQ(timesListed("binder"), 0);
    EXPECT_EQ(mLogs.read("hv_error.log"), "Collection data for 42 still has refcount 1\n");
}

TEST_F(CollectionStoreReferencesTest, TradeCollectionsAreDiscardedWhateverTheirReferences)
{
    CollectionData* trade = makeCollection("deal", kTradeCollection, 7).release();
    ASSERT_TRUE(store().addToCache(trade));
    // The same object may be added again; it only gains a second reference, as the count in the
    // log shows.
    ASSERT_TRUE(store().addToCache(trade));
    CollectionData* kept = makeCollection("binder").release();
    ASSERT_TRUE(store().addToCache(kept));
    store().discardTradeCollections();
    EXPECT_EQ(timesListed("deal"), 0);
    EXPECT_EQ(store().getCollection("binder"), kept);
    EXPECT_EQ(mLogs.read("hv_error.log"), "Collection data for 7 still has refcount 2\n");
}

TEST_F(CollectionStoreReferencesTest, ACollectionTakenOutOfTheCacheLivesOnWhileHeld)
{
    CollectionData* held = makeCollection("binder").release();
    ASSERT_TRUE(store().addToCache(held));
    held->addReference();
    // Leaving the cache costs one of the two references, and the answer is false while the object
    // lives on.
    EXPECT_FALSE(store().removeFromCache(held));
    EXPECT_EQ(held->getReferenceCount(), 1);
    EXPECT_EQ(timesListed("binder"), 0);
    // Outside the cache a release only counts down: it reaches 0 and the object stays, so the test
    // deletes it itself.
    EXPECT_FALSE(store().releaseCollection(held));
    EXPECT_EQ(held->getReferenceCount(), 0);
    delete held;
}

TEST_F(CollectionStoreReferencesTest, ARenamedCollectionIsCachedUnderItsNewIdOnly)
{
    storeRecord("binder");
    CollectionData* held = store().getCollection("binder");
    ASSERT_NE(held, nullptr);
    CollectionData* other = makeCollection("trades").release();
    ASSERT_TRUE(store().addToCache(other));

    // The first id belongs to another cached collection and the second holds a separator; both
    // refusals leave the name and the entry as they were.
    EXPECT_FALSE(store().renameCollection(held, "trades"));
    EXPECT_FALSE(store().renameCollection(held, "sub/binder"));
    EXPECT_EQ(held->getCollectionID(), "binder");
    EXPECT_EQ(store().getCollection("binder"), held);
    // Gives back the reference of the get just above, leaving the one from the first get.
    EXPECT_FALSE(store().releaseCollection(held));

    ASSERT_TRUE(store().renameCollection(held, "my binder"));
    EXPECT_EQ(held->getCollectionID(), "my binder");
    EXPECT_EQ(store().getCollection("my binder"), held);
    EXPECT_FALSE(store().releaseCollection(held));
    // The old id reads its stored record again, as another collection.
    CollectionData* stored = store().getCollection("binder");
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored->getCollectionID(), held->getCollectionID());
    EXPECT_TRUE(store().releaseCollection(stored));
    // The last release deletes it and leaves no entry behind.
    EXPECT_TRUE(store().releaseCollection(held));
    // Nothing was saved under the new id, so the cache entry was its only listing, while the old
    // record stays on disk.
    EXPECT_EQ(timesListed("my binder"), 0);
    EXPECT_EQ(timesListed("binder"), 1);
    EXPECT_TRUE(store().releaseCollection(other));
}
