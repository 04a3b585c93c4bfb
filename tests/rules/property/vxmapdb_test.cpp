/*
 * Checks the map store: how it numbers new maps, lays out its index and storage files, reads maps
 * on demand and reacts to damage or failed writes. The store is a singleton with a cache in front
 * of the two files. A test therefore saves maps, destroys the instance, and lets the next access
 * build a store that knows just what the files say. Some tests compare or overwrite the files'
 * bytes directly, or write them with the record writer, to reach states the store itself wouldn't
 * produce.
 */
#include "common/all/binarystream.h"
#include "common/db/indexedrecordfile.h"
#include "common/db/recordcompression.h"
#include "gamerecordfixture.h"
#include "mapfixture.h"
#include "rules/property/vxmapdb.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const QByteArray& bytes)
{
    return Bytes(bytes.begin(), bytes.end());
}

class VXMapDBTest : public GameRecordTest
{
protected:
    // Saves maps of the ids, each named after its id, and starts a fresh
    // store.
    static void saveMaps(std::initializer_list<int32_t> ids)
    {
        // The store takes over the raw pointers, so the maps are released to it and not deleted
        // here.
        for (int32_t id : ids)
            VXMapDB::instance().addToCache(makeFullMap(id, "Map " + std::to_string(id)).release());
        ASSERT_TRUE(VXMapDB::instance().saveAll());
        VXMapDB::destroyInstance();
    }

    // The id a map added without one gets.
    static int32_t newMapID()
    {
        // The id is assigned while the map is added, and it can be read back from the map because
        // the store keeps this same object.
        auto* map = new Map;
        VXMapDB::instance().addToCache(map);
        return map->getID();
    }

    // The ids come from the index, not from the cache: maps added since the last save are missing.
    static std::vector<int32_t> listedIDs()
    {
        std::vector<int32_t> ids;
        EXPECT_TRUE(VXMapDB::instance().getMapIDs(ids));
        return ids;
    }

    // Records written by the project's record writer with the stored forms
    // of the objects under the ids.
    void writeRecords(const std::vector<std::pair<int32_t, const PersistentComponent*>>& records)
    {
        // The id a record is filed under is independent of the object in it, so a test can file a
        // wrong class or a map with another id.
        IndexedRecordFile file("mapIndex", "mapStorage");
        file.open(mData.path() + "/data/archetypes");
        std::vector<int32_t> ids;
        for (const auto& record : records)
            ids.push_back(record.first);
        // The writer asks for the records by id. The callback finds the object, compresses it into
        // the storage and reports its uncompressed length; false means there is no such record.
        ASSERT_TRUE(file.save(ids, [&records](int32_t id, BinaryStream& storage, int32_t& plainLength) {
            for (const auto& [recordID, object] : records) {
                if (recordID == id)
                    return compressRecord(*object, storage, plainLength);
            }
            return false;
        }));
        // Closed before the tests have the store open the same files.
        file.close();
    }
};

} // namespace

TEST_F(VXMapDBTest, NewIdsFollowTheHighestIndexedIdAboveTheFirst)
{
    // Above 10000 the first new id is the highest indexed one plus 2, so 10020 gives 10022. Id
    // 10000 and an empty index both give 10001, and later ids go up by 1.
    const struct
    {
        std::initializer_list<int32_t> indexed;
        int32_t firstNewID;
    } cases[] = {{{5, 10020}, 10022}, {{10000}, 10001}, {{}, 10001}, {{10001, 10003}, 10005}};
    for (const auto& testCase : cases) {
        // Without this the maps of the case before would still be indexed and could raise the
        // highest id.
        std::filesystem::remove_all(mData.path() + "/data");
        saveMaps(testCase.indexed);
        EXPECT_EQ(newMapID(), testCase.firstNewID);
        EXPECT_EQ(newMapID(), testCase.firstNewID + 1);
        VXMapDB::destroyInstance();
    }
}

TEST_F(VXMapDBTest, TheLastIdLeavesNoRoomForANewOne)
{
    constexpr int32_t kLast = std::numeric_limits<int32_t>::max();
    // Two above this id would exceed the largest int32_t, and numbering starts at 10001 instead.
    // With kLast - 2 the sum is exactly kLast, which is still given out once.
    saveMaps({kLast - 1});
    EXPECT_EQ(newMapID(), 10001);
    VXMapDB::destroyInstance();

    std::filesystem::remove_all(mData.path() + "/data");
    saveMaps({kLast - 2});
    EXPECT_EQ(newMapID(), kLast);
    // The store owns what it is handed and deletes the refused map.
    EXPECT_NE(catchException([] { VXMapDB::instance().addToCache(new Map); }), nullptr);
}

TEST_F(VXMapDBTest, TheFilesHoldTheHeaderTheTimeAndEachMapCompressed)
{
    VXMapDB::instance().addToCache(makeFullMap(10001, "First").release());
    ASSERT_TRUE(VXMapDB::instance().saveAll());
    const Bytes archive = archiveBytes(*makeFullMap(10001, "First"));
    const Bytes storage = bytesOf(mData.readRecord("mapStorage.dat"));
    // Header 0, then 1000 seconds as 28 3e: the first map starts at 3.
    const Bytes leading = {0x00, 0x28, 0x3e};
    ASSERT_GT(storage.size(), leading.size());
    EXPECT_EQ(Bytes(storage.begin(), storage.begin() + 3), leading);
    const auto compressedLength = static_cast<int32_t>(storage.size() - 3);
    // The index opens with the same three bytes as the storage. Then each map has its id,
    // compressed length, plain length and offset.
    EXPECT_EQ(bytesOf(mData.readRecord("mapIndex.dat")), leading + compactInteger(10001)
                                                             + compactInteger(compressedLength)
                                                             + compactInteger(static_cast<int32_t>(archive.size()))
                                                             + compactInteger(3));
    BinaryStream compressed;
    compressed.setData(storage.data() + 3, compressedLength);
    BinaryStream plain;
    // The plain length must be supplied from outside, since the index holds it and the compressed
    // bytes are passed alone.
    ASSERT_TRUE(uncompressRecord(10001, compressed, static_cast<int32_t>(archive.size()), plain));
    EXPECT_EQ(::bytesOf(plain), archive);

    BinaryStream appended;
    // The return value is the length before compression, while the stream receives the compressed
    // bytes.
    EXPECT_EQ(VXMapDB::instance().compressMap(VXMapDB::instance().getMap(10001), appended),
              static_cast<int32_t>(archive.size()));
    EXPECT_EQ(::bytesOf(appended), Bytes(storage.begin() + 3, storage.end()));
    EXPECT_HV_ASSERT(VXMapDB::instance().compressMap(nullptr, appended), "map");
}

TEST_F(VXMapDBTest, AFreshStoreReadsTheSavedMapsOnceEach)
{
    // Set on the store that saveMaps then saves and destroys, so the 4 read below comes from the
    // file.
    VXMapDB::instance().setIndexHeader(4);
    saveMaps({10003, 10002});
    VXMapDB& store = VXMapDB::instance();
    EXPECT_TRUE(store.isIndexLoaded());
    EXPECT_EQ(store.getIndexHeader(), 4);
    EXPECT_EQ(listedIDs(), (std::vector<int32_t>{10002, 10003}));
    // Loading the index and listing its ids reads no map into the cache.
    EXPECT_EQ(store.getCacheSize(), 0);
    Map* map = store.getMap(10003);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(archiveBytes(*map), archiveBytes(*makeFullMap(10003, "Map 10003")));
    // Cached once read: the storage file is no longer asked.
    const QByteArray storage = mData.readRecord("mapStorage.dat");
    // Zeros of the same length make the storage unreadable without touching the index. Map 10003
    // still comes from the cache, 10002 is indexed but can't be read, and 10009 isn't indexed.
    ASSERT_TRUE(mData.writeRecord("mapStorage.dat", QByteArray(storage.size(), '\0')));
    EXPECT_EQ(store.getMap(10003), map);
    EXPECT_EQ(store.getMap(10002), nullptr);
    EXPECT_EQ(store.getMap(10009), nullptr);
    EXPECT_EQ(store.getCacheSize(), 1);
    // Takes the map out of the cache, so a second removal finds nothing and returns false.
    EXPECT_TRUE(store.removeMap(10003));
    EXPECT_FALSE(store.removeMap(10003));
    EXPECT_EQ(store.getCacheSize(), 0);
}

TEST_F(VXMapDBTest, ASaveWritesCachedMapsAfterTheIndexedOnesAndKeepsThemCached)
{
    saveMaps({10005, 10007});
    VXMapDB& store = VXMapDB::instance();
    Map* added = makeFullMap(10006, "Added").release();
    store.addToCache(added);
    EXPECT_EQ(listedIDs(), (std::vector<int32_t>{10005, 10007}));
    ASSERT_TRUE(store.saveAll());
    EXPECT_EQ(store.getMap(10006), added);
    // The save also read the two indexed maps into the cache, next to the added one.
    EXPECT_EQ(store.getCacheSize(), 3);
    EXPECT_EQ(listedIDs(), (std::vector<int32_t>{10005, 10006, 10007}));

    BinaryStream index;
    load(index, bytesOf(mData.readRecord("mapIndex.dat")));
    int32_t header = 0;
    IndexedRecordFile::Index entries;
    ASSERT_TRUE(IndexedRecordFile::parseIndex(index, header, entries));
    ASSERT_EQ(entries.size(), 3u);
    const auto offsetOf = [&entries](int32_t id) {
        const auto found =
            std::find_if(entries.begin(), entries.end(), [id](const auto& entry) { return entry.first == id; });
        return found == entries.end() ? -1 : found->second.offset;
    };
    // The first map follows the three leading bytes. The added map is stored behind 10007 although
    // its id is lower: storage order is indexed maps first, then new ones, while the listing is
    // sorted by id.
    EXPECT_EQ(offsetOf(10005), 3);
    EXPECT_LT(offsetOf(10007), offsetOf(10006));
    // The index in memory describes the new files.
    store.removeMap(10005);
    EXPECT_EQ(archiveBytes(*store.getMap(10005)), archiveBytes(*makeFullMap(10005, "Map 10005")));

    VXMapDB::destroyInstance();
    EXPECT_EQ(archiveBytes(*VXMapDB::instance().getMap(10006)), archiveBytes(*makeFullMap(10006, "Added")));
}

TEST_F(VXMapDBTest, DamagedRecordsReadAsMissingAndAreLogged)
{
    const std::unique_ptr<Map> map = makeFullMap(10001, "Good");
    const std::unique_ptr<Map> stranger = makeFullMap(10004, "Elsewhere");
    MapPlanet planet;
    // One sound record, one that holds an object of another class, and one whose map carries the
    // id 10004 and not the 10003 it is filed under.
    writeRecords({{10001, map.get()}, {10002, &planet}, {10003, stranger.get()}});
    EXPECT_NE(VXMapDB::instance().getMap(10001), nullptr);
    EXPECT_EQ(VXMapDB::instance().getMap(10002), nullptr);
    EXPECT_EQ(VXMapDB::instance().getMap(10003), nullptr);
    EXPECT_NE(mLogs.read("hv_error.log").find("it holds map 10004"), std::string::npos);

    // Bytes that zlib refuses, and an index that points beyond the file.
    VXMapDB::destroyInstance();
    QByteArray storage = mData.readRecord("mapStorage.dat");
    // Offset 3 is where the first record, 10001, begins.
    storage.replace(3, 8, QByteArray(8, '\x55'));
    ASSERT_TRUE(mData.writeRecord("mapStorage.dat", storage));
    EXPECT_EQ(VXMapDB::instance().getMap(10001), nullptr);
    EXPECT_NE(mLogs.read("hv_error.log").find("Couldn't uncompress an archetype: 10001 zres: "), std::string::npos);
    VXMapDB::destroyInstance();
    // Ten bytes leave 7 of the first record, so 10003 lies beyond the end. The index file is
    // intact, which is why the ids are still listed.
    ASSERT_TRUE(mData.writeRecord("mapStorage.dat", storage.left(10)));
    EXPECT_EQ(VXMapDB::instance().getMap(10003), nullptr);
    EXPECT_EQ(listedIDs(), (std::vector<int32_t>{10001, 10002, 10003}));
}

TEST_F(VXMapDBTest, ACachedIdAndANullMapAreRefused)
{
    VXMapDB& store = VXMapDB::instance();
    auto* first = new Map;
    first->setID(10002);
    store.addToCache(first);
    auto* second = new Map;
    second->setID(10002);
    // The refusal must leave the first map in place; replacing it would break pointers handed out
    // earlier.
    const auto thrown = catchException([&] { store.addToCache(second); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->getErrorMsg(), "mapID: 10002 already in lookup Map!!");
    EXPECT_EQ(store.getMap(10002), first);
    EXPECT_HV_ASSERT(store.addToCache(nullptr), "map");
}

TEST_F(VXMapDBTest, AFailedWriteIsReported)
{
    VXMapDB::instance().addToCache(makeFullMap(10001, "First").release());
    // Creates a directory under the storage file's own name, so the file can't be written.
    ASSERT_TRUE(QDir(QString::fromStdString(mData.recordPath("mapStorage.dat"))).mkpath("."));
    EXPECT_FALSE(VXMapDB::instance().saveAll());
    EXPECT_NE(mLogs.read("hv_error.log").find("Couldn't write the record \"mapStorage\""), std::string::npos);
    // A failed save doesn't empty the cache, so the unsaved map isn't lost.
    EXPECT_NE(VXMapDB::instance().getMap(10001), nullptr);
}
