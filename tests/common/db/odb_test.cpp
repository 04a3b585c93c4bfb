/*
 * Checks the object database through its calls and through the bytes it leaves on disk. Every test
 * makes a database with odb_create in a temporary directory, changes it through the handle, and
 * then looks at the handle's index and block map, reopens the directory or reads the files back.
 * The later tests write the marker, the index or the objects file by hand and watch what odb_open
 * refuses or drops. A changed database has to be synced, by odb_sync or by closing with true,
 * before odb_open accepts it again.
 */
#include "common/all/binarystream.h"
#include "common/db/odb.h"
#include "testsupport/streambytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <numeric>

namespace {

// googletest builds a new fixture for each test, so files made by one test are not seen by
// another.
class ODBTest : public ::testing::Test
{
protected:
    // The name may contain a subdirectory, as in "odb/index". The path is only put together;
    // nothing is created.
    std::string path(const std::string& name = "odb") const
    {
        return mDirectory.filePath(QString::fromStdString(name)).toStdString();
    }

    // A missing or unreadable file gives the same empty array as an empty file, so absence has to
    // be tested with QFile::exists.
    QByteArray readFile(const std::string& name) const
    {
        QFile file(QString::fromStdString(path(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The directory must exist already, since QFile creates none: "odb/.clean" needs a database
    // first. A failed open leaves only this helper; the calling test goes on.
    void writeFile(const std::string& name, const QByteArray& bytes) const
    {
        QFile file(QString::fromStdString(path(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Puts an object of the size whose bytes count up from the seed.
    static bool put(ODBHandle* handle, int32_t id, int32_t size, uint8_t seed = 0)
    {
        // The size must not be negative, as the cast would turn it into a huge count.
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        // The values wrap at eight bits: with seed 7, byte 299 is 306 - 256 = 50.
        std::iota(bytes.begin(), bytes.end(), seed);
        return odb_put(handle, bytes.data(), size, id);
    }

    // An unknown id fails the test without stopping it, so the offset returned in that case means
    // nothing.
    static int32_t offsetOf(const ODBHandle* handle, int32_t id)
    {
        int32_t length = 0;
        int32_t offset = 0;
        EXPECT_TRUE(handle->index.lookup(id, length, offset));
        return offset;
    }

    // Opens a database that is expected to be refused and gives what went to
    // the standard error stream.
    std::string refusal(const std::string& name = "odb")
    {
        // googletest allows one capture of the error stream at a time, so each must be fetched
        // before the next begins.
        testing::internal::CaptureStderr();
        ODBHandle* handle = odb_open(path(name));
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_EQ(handle, nullptr);
        if (handle)
            odb_close(handle, false);
        return messages;
    }

    // A closed database with one named object of three bytes.
    void makeSmallDatabase()
    {
        // In a new database the first name gets id 0, and seed 1 makes the bytes 1, 2, 3. Tests
        // that reopen this database count on both.
        ODBHandle* handle = odb_create(path());
        ASSERT_NE(handle, nullptr);
        const int32_t id = odb_add_name(handle, "a");
        ASSERT_TRUE(put(handle, id, 3, 1));
        ASSERT_TRUE(odb_close(handle, true));
    }

    // Removes the directory with its contents when the fixture is destroyed.
    QTemporaryDir mDirectory;
};

} // namespace

TEST_F(ODBTest, CreateWritesTheCleanMarker)
{
    ODBHandle* handle = odb_create(path());
    ASSERT_NE(handle, nullptr);
    // The marker is a name and four numbers, one to a line. The refusal message tested further
    // down prints the same values as <foo> 0.0-1 (module key 0).
    EXPECT_EQ(readFile("odb/.clean"), "foo\n0\n0\n1\n0\n");
    EXPECT_EQ(odb_find(handle, "anything"), -1);
    EXPECT_FALSE(odb_exists(handle, 0));
    // Starts at 7 so that the -1 below can only come from the failed seek.
    int32_t length = 7;
    EXPECT_EQ(odb_seek(handle, length, 0), nullptr);
    EXPECT_EQ(length, -1);
    EXPECT_TRUE(odb_close(handle, true));
}

TEST_F(ODBTest, IndexAndObjectsFilesHaveTheirLayout)
{
    makeSmallDatabase();
    // One entry (id 0, length 3, offset 0), one name "a" for id 0.
    EXPECT_EQ(readFile("odb/index"), QByteArray("\x01\x00\x03\x00\x01\x01" "a" "\x00\x00", 9));
    // The stored bytes differ from the 1, 2, 3 that were put, because objects are scrambled on
    // disk.
    EXPECT_EQ(readFile("odb/objects"), QByteArray("\x5d\x5e\x5f", 3));

    ODBHandle* handle = odb_open(path());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(odb_find(handle, "a"), 0);
    // After reopening, numbering goes on behind the stored id 0 instead of handing it out again.
    EXPECT_EQ(odb_add_name(handle, "b"), 1);
    std::vector<uint8_t> buffer;
    int32_t length = 0;
    ASSERT_TRUE(odb_get(handle, buffer, length, 0));
    EXPECT_EQ(length, 3);
    EXPECT_EQ(buffer, (std::vector<uint8_t>{1, 2, 3}));

    // odb_seek gives the file at the start of the object with its raw bytes, so the reader has to
    // undo the scrambling. odb_get does that for its caller.
    std::FILE* file = odb_seek(handle, length, 0);
    ASSERT_NE(file, nullptr);
    uint8_t raw[3];
    ASSERT_EQ(std::fread(raw, 1, 3, file), 3u);
    odb_scramble(raw, 3);
    EXPECT_EQ(std::vector<uint8_t>(raw, raw + 3), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(odb_close(handle, false));
}

TEST_F(ODBTest, ANameAddedAfterAPutTakesAFreshId)
{
    // An id given directly to odb_put counts as taken too: after object 5 the name gets 6, not 0.
    // Each round has a directory of its own.
    for (const auto& [putID, nameID] : {std::pair{0, 1}, std::pair{5, 6}}) {
        SCOPED_TRACE(putID);
        ODBHandle* handle = odb_create(path("odb" + std::to_string(putID)));
        ASSERT_NE(handle, nullptr);
        ASSERT_TRUE(put(handle, putID, 2));
        EXPECT_EQ(odb_add_name(handle, "late"), nameID);
        EXPECT_TRUE(odb_close(handle, false));
    }
}

TEST_F(ODBTest, ObjectsArePlacedInBlocks)
{
    ODBHandle* handle = odb_create(path());
    ASSERT_NE(handle, nullptr);
    // Room is given out in blocks of 256 bytes: 100 bytes take block 0, then 300 bytes take blocks
    // 1 and 2, from offset 256.
    ASSERT_TRUE(put(handle, 1, 100));
    ASSERT_TRUE(put(handle, 2, 300));
    EXPECT_EQ(offsetOf(handle, 1), 0);
    EXPECT_EQ(offsetOf(handle, 2), 256);
    EXPECT_TRUE(handle->blockMap.isUsed(1) && handle->blockMap.isUsed(2));

    // Replacing with a smaller object keeps its place.
    ASSERT_TRUE(put(handle, 1, 200, 50));
    EXPECT_EQ(offsetOf(handle, 1), 0);

    // A larger one whose next blocks are taken moves; its old block is free.
    ASSERT_TRUE(put(handle, 1, 600, 9));
    // 600 bytes need three blocks. Blocks 1 and 2 belong to object 2, so the run starts at block
    // 3, and 3 * 256 = 768.
    EXPECT_EQ(offsetOf(handle, 1), 768);
    EXPECT_FALSE(handle->blockMap.isUsed(0));
    // Two blocks of object 2 and three of object 1.
    EXPECT_EQ(handle->blockMap.getBlocksInUse(), 5);

    // The search for room goes on from just after the last place taken.
    ASSERT_TRUE(put(handle, 3, 256));
    // Block 0 is free and large enough, yet the object goes to block 6, and 6 * 256 = 1536.
    EXPECT_EQ(offsetOf(handle, 3), 1536);

    std::vector<uint8_t> buffer;
    int32_t length = 0;
    ASSERT_TRUE(odb_get(handle, buffer, length, 1));
    std::vector<uint8_t> expected(600);
    std::iota(expected.begin(), expected.end(), uint8_t{9});
    EXPECT_EQ(buffer, expected);
    EXPECT_TRUE(odb_close(handle, true));
}

TEST_F(ODBTest, AnObjectAtOffset512TakesBlocksTwoAndThree)
{
    ODBHandle* handle = odb_create(path());
    ASSERT_NE(handle, nullptr);
    // 512 bytes fill blocks 0 and 1 exactly; counting one block too many would push object 2 on to
    // 768.
    ASSERT_TRUE(put(handle, 1, 512));
    ASSERT_TRUE(put(handle, 2, 300, 7));
    EXPECT_EQ(offsetOf(handle, 2), 512);
    ASSERT_TRUE(odb_close(handle, true));

    handle = odb_open(path());
    ASSERT_NE(handle, nullptr);
    // The new handle gets its block map from the stored entries: offset 512 plus length 300 ends
    // at 812, inside block 3.
    EXPECT_TRUE(handle->blockMap.isUsed(2) && handle->blockMap.isUsed(3));
    EXPECT_FALSE(handle->blockMap.isUsed(4));
    // One more than the highest stored id.
    EXPECT_EQ(handle->nextID, 3);
    std::vector<uint8_t> buffer;
    int32_t length = 0;
    ASSERT_TRUE(odb_get(handle, buffer, length, 2));
    EXPECT_EQ(length, 300);
    EXPECT_EQ(buffer[0], 7);
    EXPECT_EQ(buffer[299], static_cast<uint8_t>(7 + 299));
    EXPECT_TRUE(odb_close(handle, false));
}

TEST_F(ODBTest, DeleteOverwritesTheOldPlace)
{
    ODBHandle* handle = odb_create(path());
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(put(handle, 4, 300, 1));
    ASSERT_TRUE(odb_delete(handle, 4));
    EXPECT_FALSE(odb_exists(handle, 4));
    EXPECT_FALSE(odb_delete(handle, 4));
    std::vector<uint8_t> buffer;
    int32_t length = 0;
    EXPECT_FALSE(odb_get(handle, buffer, length, 4));
    EXPECT_EQ(length, -1);
    EXPECT_EQ(handle->blockMap.getBlocksInUse(), 0);
    ASSERT_TRUE(odb_close(handle, true));
    const QByteArray objects = readFile("odb/objects");
    // The first block of the old place now holds six letters, filled up with zeros to 256 bytes.
    EXPECT_EQ(objects.left(256), QByteArray("delobj") + QByteArray(250, '\0'));
}

TEST_F(ODBTest, AChangeWithoutSyncLeavesADatabaseThatIsRefused)
{
    ODBHandle* handle = odb_create(path());
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(put(handle, 1, 10));
    // The put itself removes the marker, so a process that ends before the next sync leaves a
    // database that is recognised as unfinished.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("odb/.clean"))));
    EXPECT_NE(refusal().find("Binary database (\"" + path() + "\") is corrupted, aborting..."), std::string::npos);
    // The sync puts the marker back while the handle stays open, so the close at the end needs no
    // sync of its own.
    ASSERT_TRUE(odb_sync(handle));
    EXPECT_EQ(readFile("odb/.clean"), "foo\n0\n0\n1\n0\n");
    EXPECT_TRUE(odb_close(handle, false));
}

TEST_F(ODBTest, UnusableDatabasesAreRefusedWithoutEndingTheProcess)
{
    EXPECT_NE(refusal("none").find("Cannot find binary directory"), std::string::npos);
    writeFile("plain", "x");
    EXPECT_NE(refusal("plain").find("is not a directory"), std::string::npos);

    makeSmallDatabase();
    // The name and the third number differ from the marker that odb_create writes, and the message
    // shows both sides.
    writeFile("odb/.clean", "bar\n0\n0\n2\n0\n");
    const std::string foreign = refusal();
    EXPECT_NE(foreign.find("** it:   <bar> 0.0-2 (module key 0)\n** this: <foo> 0.0-1 (module key 0)\n"),
              std::string::npos);
    EXPECT_NE(foreign.find("Unable to load database \"" + path() + "\": incompatible."), std::string::npos);

    // The right marker is put back so that odb_open gets as far as the index.
    writeFile("odb/.clean", "foo\n0\n0\n1\n0\n");
    writeFile("odb/index", QByteArray("\x05\x00", 2));
    EXPECT_NE(refusal().find("has a damaged index"), std::string::npos);

    // The index is still the damaged one here, yet the missing objects file is reported.
    std::filesystem::remove(path("odb/objects"));
    EXPECT_NE(refusal().find("Cannot open object database file"), std::string::npos);
}

// Object 1 claims the block of object 0, so that deleting either would free
// the other's bytes; object 2147483647 would leave no id for the next object.
TEST_F(ODBTest, OverlappingEntriesAndTheLastIdAreDropped)
{
    makeSmallDatabase();
    // Saving an index directly allows entries that overlap, while the marker of the small database
    // stays valid.
    odblookup index;
    index.setPath(path("odb/index"));
    index.set(0, 3, 0);
    index.set(1, 2, 0);
    index.set(INT32_MAX, 0, 0);
    ASSERT_TRUE(index.save());
    testing::internal::CaptureStderr();
    ODBHandle* handle = odb_open(path());
    const std::string messages = testing::internal::GetCapturedStderr();
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(messages.find("object 1 overlaps another object, dropped"), std::string::npos);
    EXPECT_NE(messages.find("object 2147483647 leaves no id after it, dropped"), std::string::npos);
    EXPECT_TRUE(odb_exists(handle, 0));
    EXPECT_FALSE(odb_exists(handle, 1));
    EXPECT_FALSE(odb_exists(handle, INT32_MAX));
    // The next id follows the kept object 0; the ids of dropped entries are free again.
    EXPECT_EQ(odb_add_name(handle, "b"), 1);
    EXPECT_EQ(handle->blockMap.getBlocksInUse(), 1);
    EXPECT_TRUE(odb_close(handle, false));
}

// Entries in the order of their ids: each that shares a block with one kept
// before it is dropped; touching runs and objects of no bytes are kept.
TEST_F(ODBTest, AnEntryIsDroppedOnlyWhenItSharesABlockWithOneKept)
{
    makeSmallDatabase();
    // Ten blocks hold all the entries below, the last one ending exactly at byte 2560, so overlap
    // alone decides what is dropped.
    writeFile("odb/objects", QByteArray(10 * 256, 'x'));
    const struct {
        int32_t id;
        int32_t firstBlock;
        int32_t length;
        bool kept;
    } entries[] = {
        {0, 2, 768, true},   // blocks 2 to 4
        {1, 5, 256, true},   // right after it
        {2, 1, 1, true},     // right before it
        {3, 4, 10, false},   // inside object 0
        {4, 0, 600, false},  // from block 0 into object 2
        {5, 6, 0, true},     // no bytes
        {6, 6, 300, true},   // blocks 6 and 7
        {7, 7, 256, false},  // the last block of object 6
        {8, 9, 256, true},
    };
    odblookup index;
    index.setPath(path("odb/index"));
    for (const auto& entry : entries)
        index.set(entry.id, entry.length, entry.firstBlock * 256);
    ASSERT_TRUE(index.save());
    testing::internal::CaptureStderr();
    ODBHandle* handle = odb_open(path());
    // Ends the capture; the messages themselves are checked in the neighbouring tests.
    testing::internal::GetCapturedStderr();
    ASSERT_NE(handle, nullptr);
    for (const auto& entry : entries)
        EXPECT_EQ(odb_exists(handle, entry.id), entry.kept) << entry.id;
    // Blocks 1 to 7 and block 9. Block 0 stays free because object 4 was dropped as a whole.
    EXPECT_EQ(handle->blockMap.getBlocksInUse(), 8);
    EXPECT_TRUE(odb_close(handle, false));
}

TEST_F(ODBTest, EntriesBeyondTheObjectsFileAreDropped)
{
    makeSmallDatabase();
    // Object 0 claims 5000 bytes of a 3-byte file, object 9 lies far beyond it.
    odblookup index;
    index.setPath(path("odb/index"));
    index.set(0, 5000, 0);
    // Fits the three bytes of the file exactly. It shares offset 0 with object 0, which takes no
    // block once it is dropped.
    index.set(1, 3, 0);
    // The offset is a multiple of 256, and offset plus length still fits into 32 bits, so the
    // entry fails for its place and not for an overflow.
    index.set(9, 1, 0x7fffff00);
    ASSERT_TRUE(index.save());
    testing::internal::CaptureStderr();
    ODBHandle* handle = odb_open(path());
    const std::string messages = testing::internal::GetCapturedStderr();
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(messages.find("object 0 lies outside the objects file, dropped"), std::string::npos);
    EXPECT_NE(messages.find("object 9 lies outside the objects file, dropped"), std::string::npos);
    EXPECT_FALSE(odb_exists(handle, 0));
    EXPECT_TRUE(odb_exists(handle, 1));
    std::vector<uint8_t> buffer;
    int32_t length = 0;
    EXPECT_TRUE(odb_get(handle, buffer, length, 1));
    EXPECT_FALSE(odb_exists(handle, 9));
    EXPECT_TRUE(odb_close(handle, false));
}
