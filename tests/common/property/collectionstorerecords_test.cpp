/*
 * Tests the CollectionDB through the files it keeps, one .vxn record per key in the collections
 * directory. Records are written by the store, by export or as raw bytes, then read back through
 * getCollection, an owner look-up or an import, and the files, the log and the key list show what
 * happened. A collection the cache is meant to take is released from its unique_ptr first, so that
 * it has no second owner.
 */
#include "collectionstorefixture.h"
#include "common/all/componentfactory.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"

#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class CollectionStoreRecordsTest : public CollectionStoreTest
{
protected:
    // Every file under the data directory.
    int64_t filesWritten() const
    {
        int64_t files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(mData.path()))
            files += entry.is_regular_file() ? 1 : 0;
        return files;
    }

    bool logEndsWith(const std::string& text) const
    {
        const std::string log = mLogs.read("hv_error.log");
        // Only the tail is compared, since the log grows from case to case. The size test must
        // come first, or the unsigned subtraction would wrap for a log shorter than the text.
        return log.size() >= text.size() && log.compare(log.size() - text.size(), text.size(), text) == 0;
    }
};

} // namespace

TEST_F(CollectionStoreRecordsTest, ARecordIsTheArchiveAloneAndTeardownSavesIt)
{
    CollectionData* collection = makeCollection("binder").release();
    collection->setModID(9);
    ASSERT_TRUE(store().cacheAndSave(collection));
    QFile record(QString::fromStdString(collectionPath("binder.vxn")));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QByteArray bytes = record.readAll();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), bytesOf(*collection->convertComponentToData()));

    collection->setNotes("changed");
    // The note was set after the save, so only the teardown can have written it. The next store()
    // call makes a new store that reads the record from disk, and the old pointer is not used
    // again.
    CollectionDB::destroyInstance();
    CollectionData* read = store().getCollection("binder");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getNotes(), "changed");
    EXPECT_EQ(read->getModID(), 9);
    EXPECT_EQ(read->getOwnerAccountName(), "ann");
    EXPECT_EQ(read->getReferenceCount(), 1);
    EXPECT_TRUE(read->hasInstance(InstanceID(1005, 7)));
}

TEST_F(CollectionStoreRecordsTest, ARecordTakesTheIdOfItsKey)
{
    const auto collection = makeCollection("x");
    store();
    // The file is named y but its bytes say x, which sets the key against the stored id.
    ASSERT_TRUE(store().exportCollection(collection.get(), collectionPath("y.vxn")));
    CollectionData* read = store().getCollection("y");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getCollectionID(), "y");
    EXPECT_EQ(store().getCollection("missing"), nullptr);
}

TEST_F(CollectionStoreRecordsTest, ADamagedRecordIsRefusedAndLogged)
{
    // The second case below names class 4000 and needs it to be unknown.
    ASSERT_FALSE(ComponentFactory::instance().isRegistered(4000));
    // Collection "c1" of version 1, its map holding one entry for archetype
    // 1005 (2d 3e) whose element follows.
    const std::vector<uint8_t> start = {0x23, 0x03, 0x01, 0x02, 'c', '1', 0x00, 0x00, 0x00, 0x00, 0x00,
                                        0x01, 0x2D, 0x3E};
    const struct {
        const char* name;
        std::vector<uint8_t> element;
    } cases[] = {
        {"an instance id where the item belongs", {0x2E, 0x15, 0x01, 0x2D, 0x3E, 0x00, 0x07}},
        {"a class that does not exist", {0x20, 0xFA, 0x01}},
        {"an item cut short", {0x24, 0x03, 0x06, 0x2D, 0x3E, 0x01}},
        {"no element", {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::vector<uint8_t> bytes = start;
        bytes.insert(bytes.end(), testCase.element.begin(), testCase.element.end());
        ASSERT_TRUE(writeCollectionFile("bad.vxn", bytes));
        EXPECT_EQ(store().getCollection("bad"), nullptr);
        EXPECT_TRUE(logEndsWith("Corrupted collection! bad\n"));
        // One listing is the file itself; a second would mean that the damaged collection had
        // entered the cache.
        EXPECT_EQ(timesListed("bad"), 1);
    }
}

TEST_F(CollectionStoreRecordsTest, KeysThatLeaveTheDirectoryAreRefused)
{
    const std::string imported = mData.path() + "/import.bin";
    for (const std::string key : {"", "/", "\\", ".", "..", "../outside", "a/b", "a\\b", "tab\tbed"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(CollectionDB::isValidKey(key));
        EXPECT_EQ(store().getCollection(key), nullptr);
        EXPECT_EQ(store().loadCollection(key), nullptr);
        const auto collection = makeCollection(key);
        EXPECT_FALSE(store().saveCollection(collection.get()));
        // An empty id trips an assertion in addToCache instead of a plain refusal, so it is
        // checked after the loop.
        if (!key.empty()) {
            EXPECT_FALSE(store().addToCache(collection.get()));
        }
        EXPECT_EQ(collection->getReferenceCount(), 0);

        // Export goes to a path given by the caller and accepts these ids, so the import meets the
        // bad key inside the file.
        ASSERT_TRUE(store().exportCollection(collection.get(), imported));
        EXPECT_EQ(store().importCollectionFile(imported), nullptr);
        // Deleted so that filesWritten can still demand zero files after the loop.
        std::filesystem::remove(imported);
        EXPECT_TRUE(logEndsWith("Refused a collection key that is not a plain file name\n"));
    }
    // The count covers the whole data directory, so it would also catch a record that ../outside
    // placed next to the collections directory.
    EXPECT_EQ(filesWritten(), 0);
    std::vector<std::string> keys;
    store().listCollectionKeys(keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(CollectionDB::isValidKey("a.b"));

    const auto unnamed = makeCollection("");
    EXPECT_HV_ASSERT(store().addToCache(unnamed.get()), "false");
    EXPECT_HV_ASSERT(store().addToCache(nullptr), "collection");
}

TEST_F(CollectionStoreRecordsTest, SaveAllKeepsNoTradeOrLimitedCollection)
{
    // A collection with its type unset is saved like the online and offline ones; just the trade
    // and limited types are passed over.
    const struct {
        const char* collectionID;
        int32_t type;
        bool saved;
    } cases[] = {{"unset", kCollectionTypeNotSet, true}, {"online", kOnlineCollection, true},
                 {"offline", kOfflineCollection, true}, {"deal", kTradeCollection, false},
                 {"pool", kLimitedCollection, false}};
    for (const auto& testCase : cases)
        ASSERT_TRUE(store().addToCache(makeCollection(testCase.collectionID, testCase.type).release()));
    store().saveAll();
    for (const auto& testCase : cases) {
        EXPECT_EQ(QFile::exists(QString::fromStdString(collectionPath(std::string(testCase.collectionID) + ".vxn"))),
                  testCase.saved)
            << testCase.collectionID;
    }
}

TEST_F(CollectionStoreRecordsTest, KeysListTheCacheThenTheRecords)
{
    storeRecord("a");
    storeRecord("b");
    std::vector<std::string> keys = {"kept"};
    store().listCollectionKeys(keys);
    // The listing appends, so the entry already there stays first, and the sort skips it. Sorting
    // is needed because the test relies on no order among the records.
    std::sort(keys.begin() + 1, keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"kept", "a", "b"}));

    ASSERT_NE(store().getCollection("b"), nullptr);
    keys.clear();
    store().listCollectionKeys(keys);
    // b counts twice, once cached and once stored, and with the record of a that makes three. The
    // cached one leads.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], "b");
}

TEST_F(CollectionStoreRecordsTest, CollectionsAreFoundByOwner)
{
    storeRecord("a", 1, "ann");
    storeRecord("b", 2, "bob");
    CollectionData* byID = store().findCollectionByOwner(2);
    ASSERT_NE(byID, nullptr);
    EXPECT_EQ(byID->getCollectionID(), "b");
    CollectionData* byName = store().findCollectionByOwnerName("ann");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getCollectionID(), "a");
    EXPECT_EQ(store().findCollectionByOwner(3), nullptr);
    EXPECT_EQ(store().findCollectionByOwnerName("cyd"), nullptr);
}

TEST_F(CollectionStoreRecordsTest, AnExportedCollectionImportsIntoTheCache)
{
    const std::string path = mData.path() + "/exported.vxn";
    const auto collection = makeCollection("binder", kOfflineCollection);
    ASSERT_TRUE(store().exportCollection(collection.get(), path));
    EXPECT_EQ(store().importCollectionFile(mData.path() + "/missing.vxn"), nullptr);

    // The file lies outside the collections directory, so the later getCollection can find the id
    // only in the cache.
    CollectionData* imported = store().importCollectionFile(path);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->getReferenceCount(), 1);
    EXPECT_EQ(imported->getCollectionType(), kOfflineCollection);
    EXPECT_TRUE(imported->hasInstance(InstanceID(1005, 7)));
    EXPECT_EQ(store().getCollection("binder"), imported);
}
