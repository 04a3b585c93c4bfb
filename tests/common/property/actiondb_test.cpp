/*
 * Checks how the ActionDB moves actions between its index and storage files and its in-memory
 * cache. Most tests save two actions, destroy the store and work with a new instance, so that
 * lookups must go to the files. They then alter the files or the cache to show which of the two an
 * answer came from.
 */
#include "common/all/binarystream.h"
#include "common/db/indexedrecordfile.h"
#include "common/db/recordcompression.h"
#include "recordstorefixture.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ActionDBTest : public RecordStoreTest
{
protected:
    // Saves the actions 3 and 5 with data version 2 and starts a fresh store.
    void saveTwoActions()
    {
        // Added in descending order, so the index listing 3 before 5 shows that the order of
        // insertion does not matter.
        for (int32_t id : {5, 3}) {
            auto* action = new Action;
            action->setActionID(id);
            action->setDuration(id * 10);
            ActionDB::instance().addToCache(action);
        }
        ActionDB::instance().setDataVersion(2);
        ASSERT_TRUE(ActionDB::instance().save());
        // Drops the cache along with the instance; otherwise later lookups would never touch the
        // saved files.
        ActionDB::destroyInstance();
    }
};

} // namespace

TEST_F(ActionDBTest, ARecordIsReadOnceAndServedFromTheCache)
{
    saveTwoActions();
    ActionDB& store = ActionDB::instance();
    EXPECT_EQ(store.getDataVersion(), 2);
    std::vector<int32_t> ids;
    store.listIndexEntries(ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 5}));
    Action* action = store.getAction(5);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getDuration(), 50);
    const QByteArray storage = mData.readRecord("actionStorage.dat");
    // Blanks the storage but keeps its length and the index. Action 5 is still served from the
    // cache as the same object, while action 3, not yet read, can no longer be loaded.
    ASSERT_TRUE(mData.writeRecord("actionStorage.dat", QByteArray(storage.size(), '\0')));
    EXPECT_EQ(store.getAction(5), action);
    EXPECT_EQ(store.getAction(3), nullptr);
    EXPECT_EQ(store.getAction(4), nullptr);
}

TEST_F(ActionDBTest, RemovingAnActionNeverLookedUpReadsNothing)
{
    saveTwoActions();
    ActionDB& store = ActionDB::instance();
    // Removal concerns the cache only: it returns false for an action not loaded yet, and a
    // removed one is read from the file again on the next lookup.
    EXPECT_FALSE(store.removeAction(3));
    ASSERT_NE(store.getAction(3), nullptr);
    EXPECT_TRUE(store.removeAction(3));
    EXPECT_EQ(store.getAction(3)->getDuration(), 30);
}

TEST_F(ActionDBTest, ASecondActionOfAnIdIsAFatalError)
{
    auto* first = new Action;
    first->setActionID(5);
    ActionDB::instance().addToCache(first);
    auto* second = new Action;
    second->setActionID(5);
    const auto thrown = catchException([&] { ActionDB::instance().addToCache(second); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->getErrorMsg(), "actionID: 5 already in lookup Map!!");
    // The failed insertion must leave the first action in place.
    EXPECT_EQ(ActionDB::instance().getAction(5), first);
    EXPECT_HV_ASSERT(ActionDB::instance().addToCache(nullptr), "action");
}

// A record that holds another action answers for neither id: the action
// it holds is not the one asked for, and it is not cached as that one.
TEST_F(ActionDBTest, ARecordOfAnotherActionIsRefused)
{
    IndexedRecordFile records("actionIndex", "actionStorage");
    records.open(mData.path() + "/data/archetypes");
    Action misplaced;
    misplaced.setActionID(6);
    // Files action 6 under the index entry 5, so the id in the index and the id in the record
    // disagree.
    ASSERT_TRUE(records.save({5}, [&](int32_t, BinaryStream& storage, int32_t& plainLength) {
        return compressRecord(misplaced, storage, plainLength);
    }));
    records.close();
    EXPECT_EQ(ActionDB::instance().getAction(5), nullptr);
    EXPECT_EQ(ActionDB::instance().getAction(6), nullptr);
    EXPECT_NE(mLogs.read("hv_error.log").find("Couldn't read the stored record 5: it holds action 6"),
              std::string::npos);
}

TEST_F(ActionDBTest, SavedFilesRoundTripAndTheIndexFollowsTheSave)
{
    saveTwoActions();
    const QByteArray index = mData.readRecord("actionIndex.dat");
    const QByteArray storage = mData.readRecord("actionStorage.dat");
    ActionDB& store = ActionDB::instance();
    // Nothing has been looked up yet, so the save must bring in the stored records itself; writing
    // only the cache would lose both.
    ASSERT_TRUE(store.save());
    EXPECT_EQ(mData.readRecord("actionIndex.dat"), index);
    EXPECT_EQ(mData.readRecord("actionStorage.dat"), storage);

    auto* first = new Action;
    first->setActionID(1);
    store.addToCache(first);
    ASSERT_TRUE(store.save());
    // Returns true although the test never looked up 5, because saving loaded it. The next lookup
    // must then use the index of the latest save, as adding action 1 may have moved the record.
    EXPECT_TRUE(store.removeAction(5));
    ASSERT_NE(store.getAction(5), nullptr);
    EXPECT_EQ(store.getAction(5)->getDuration(), 50);
}
