/*
 * Tests a pair of files that hold many records: a storage file with the records one after another,
 * and an index file that gives each id its stored length, plain length and offset. A save asks a
 * callback for the bytes of each record, writes both files and takes the new index, which later
 * lookups and reads use. The tests compare the files byte by byte, so the fixture fixes the clock
 * whose time goes into both headers. They also check that a failed save or load does not replace
 * the index held in memory.
 */
#include "common/all/binarystream.h"
#include "common/all/clock.h"
#include "common/db/indexedrecordfile.h"
#include "testsupport/logdirectory.h"
#include "testsupport/streambytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class IndexedRecordFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Clock::setFixedTime(1000 * 1000);
        mRecords.open(directory());
    }
    // The fixed time is set on the class and would otherwise last into later tests.
    void TearDown() override { Clock::useSystemTime(); }

    std::string directory() const { return mDirectory.path().toStdString(); }

    // A file that cannot be opened gives an empty array, the same as an empty file.
    QByteArray readFile(const std::string& name) const
    {
        QFile file(mDirectory.filePath(QString::fromStdString(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Each record of the ids is the id's byte repeated id times.
    static bool writeRepeated(int32_t id, BinaryStream& storage, int32_t& plainLength)
    {
        // The plain length is only a number for the index here, chosen to differ from the stored
        // length: id 3 stores 3 bytes and claims 30.
        plainLength = id * 10;
        const std::vector<uint8_t> bytes(static_cast<size_t>(id), static_cast<uint8_t>(id));
        return storage.writeBytes(bytes.data(), id);
    }

    TemporaryLogDirectory mLogs;
    QTemporaryDir mDirectory;
    IndexedRecordFile mRecords{"idx", "sto"};
};

} // namespace

TEST_F(IndexedRecordFileTest, IndexRecordsAreDecodedEntryByEntry)
{
    // The bytes start with the data version and the time stamp, then come entries of id, stored
    // length, plain length and offset: 05 02 03 02 is id 5 with {2, 3, 2}. When an entry is cut
    // short the result is false, yet the entries before it stay in the index.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool complete;
        IndexedRecordFile::Index index;
    } cases[] = {
        {"header only", {0x07, 0x00}, true, {}},
        {"two entries", {0x07, 0x00, 0x05, 0x02, 0x03, 0x02, 0x01, 0x01, 0x01, 0x04}, true,
         {{1, {1, 1, 4}}, {5, {2, 3, 2}}}},
        {"repeated id keeps the first", {0x07, 0x00, 0x05, 0x02, 0x03, 0x02, 0x05, 0x09, 0x09, 0x09}, true,
         {{5, {2, 3, 2}}}},
        {"repeated id out of order keeps the first",
         {0x07, 0x00, 0x05, 0x02, 0x03, 0x02, 0x01, 0x01, 0x01, 0x04, 0x05, 0x09, 0x09, 0x09}, true,
         {{1, {1, 1, 4}}, {5, {2, 3, 2}}}},
        {"entry cut short", {0x07, 0x00, 0x05, 0x02, 0x03, 0x02, 0x06, 0x01}, false, {{5, {2, 3, 2}}}},
        {"negative length", {0x07, 0x00, 0x05, 0x10, 0x03, 0x02}, false, {}},
        {"no time stamp", {0x07}, false, {}},
        {"nothing", {}, false, {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        BinaryStream stream;
        load(stream, testCase.bytes);
        int32_t dataVersion = 0;
        IndexedRecordFile::Index index;
        EXPECT_EQ(IndexedRecordFile::parseIndex(stream, dataVersion, index), testCase.complete);
        EXPECT_EQ(index, testCase.index);
    }
}

TEST_F(IndexedRecordFileTest, SaveWritesBothRecordsAndTakesTheNewIndex)
{
    mRecords.setDataVersion(7);
    // The ids are given out of order but written in ascending order. Three header bytes put record
    // 2 at offset 3, and its two bytes put record 3 at 5.
    ASSERT_TRUE(mRecords.save({3, 2}, writeRepeated));
    EXPECT_EQ(readFile("sto.dat"), QByteArray("\x07\x28\x3e\x02\x02\x03\x03\x03", 8));
    // (2, length 2, plain 20, offset 3), (3, length 3, plain 30, offset 5).
    EXPECT_EQ(readFile("idx.dat"), QByteArray("\x07\x28\x3e\x02\x02\x24\x01\x03\x03\x03\x2e\x01\x05", 13));
    ASSERT_NE(mRecords.findEntry(3), nullptr);
    EXPECT_EQ(*mRecords.findEntry(3), (RecordIndexEntry{3, 30, 5}));

    BinaryStream record;
    ASSERT_TRUE(mRecords.readRecord(*mRecords.findEntry(3), record));
    // The bytes come back as stored; the plain length of 30 does not expand them.
    EXPECT_EQ(bytesOf(record), (std::vector<uint8_t>{3, 3, 3}));

    // A further save with longer records and a new id 1, written after the
    // indexed ones; reads follow the new offsets at once.
    ASSERT_TRUE(mRecords.save({1}, [](int32_t id, BinaryStream& storage, int32_t& plainLength) {
        // Two calls double each record, while the plain length is assigned again and stays at ten
        // times the id.
        return writeRepeated(id, storage, plainLength) && writeRepeated(id, storage, plainLength);
    }));
    ASSERT_TRUE(mRecords.readRecord(*mRecords.findEntry(3), record));
    EXPECT_EQ(bytesOf(record), (std::vector<uint8_t>{3, 3, 3, 3, 3, 3}));
    // The save also rewrote ids 2 and 3: record 2 takes 4 bytes from offset 3, record 3 takes 6
    // from offset 7, and the new record 1 follows at 13.
    EXPECT_EQ(mRecords.findEntry(3)->offset, 7);
    EXPECT_EQ(mRecords.findEntry(1)->offset, 13);

    // A second object reads the index from disk, which shows that the file and the index in memory
    // agree.
    IndexedRecordFile fresh("idx", "sto");
    fresh.open(directory());
    fresh.loadIndex();
    EXPECT_EQ(fresh.getIndex(), mRecords.getIndex());
    EXPECT_EQ(fresh.getDataVersion(), 7);
}

TEST_F(IndexedRecordFileTest, SlicesMustLieInsideTheStorage)
{
    BinaryStream storage;
    load(storage, {1, 2, 3, 4});
    const uint8_t* slice = nullptr;
    // The entry is length, plain length and offset: 2 bytes at 2 end exactly at the end of the
    // storage.
    ASSERT_TRUE(IndexedRecordFile::sliceRecord(storage, {2, 0, 2}, slice));
    EXPECT_EQ(std::vector<uint8_t>(slice, slice + 2), (std::vector<uint8_t>{3, 4}));
    EXPECT_FALSE(IndexedRecordFile::sliceRecord(storage, {2, 0, 3}, slice));
    // Length plus offset does not fit in 32 bits here, so the check must not wrap around.
    EXPECT_FALSE(IndexedRecordFile::sliceRecord(storage, {INT32_MAX, 0, INT32_MAX}, slice));
}

TEST_F(IndexedRecordFileTest, FailedWritesAreReported)
{
    // A directory with the storage file's name makes the write fail.
    QDir(mDirectory.path()).mkdir("sto.dat");
    EXPECT_FALSE(mRecords.save({1}, writeRepeated));
    EXPECT_NE(mLogs.read("hv_error.log").find("Couldn't write the record \"sto\""), std::string::npos);
    // The new index is not taken when the storage cannot be written.
    EXPECT_EQ(mRecords.findEntry(1), nullptr);

    QDir(mDirectory.path()).rmdir("sto.dat");
    // A callback that returns false stops the save before a storage file appears.
    EXPECT_FALSE(mRecords.save({1}, [](int32_t, BinaryStream&, int32_t&) { return false; }));
    EXPECT_FALSE(QFile::exists(mDirectory.filePath("sto.dat")));
}

TEST_F(IndexedRecordFileTest, ALanguageWithoutRecordsKeepsTheLoadedOnes)
{
    ASSERT_TRUE(mRecords.save({4}, writeRepeated));
    EXPECT_FALSE(mRecords.loadIndexOf("idxfr", "stofr"));
    // The failed load keeps the old keys as well as the old entries.
    EXPECT_EQ(mRecords.getIndexKey(), "idx");
    EXPECT_NE(mRecords.findEntry(4), nullptr);
    // No new ids are needed to save under other keys, and the object then uses those keys.
    ASSERT_TRUE(mRecords.saveAs("idxde", "stode", {}, writeRepeated));
    EXPECT_EQ(mRecords.getStorageKey(), "stode");
    EXPECT_TRUE(mRecords.loadIndexOf("idx", "sto"));
    EXPECT_NE(mRecords.findEntry(4), nullptr);
}
