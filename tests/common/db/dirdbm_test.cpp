/*
 * Tests a store that keeps each record as one file, named by its key plus an extension, in a
 * directory of its own. The fixture opens the store in a subdirectory of a temporary directory, so
 * a test can also place files beside it. Records go in through the store or straight to disk, and
 * are checked through the store's reads and by looking at the files. A read that is refused or
 * fails returns false and must leave the caller's stream as it was, which several tests check by
 * loading known bytes first.
 */
#include "common/all/binarystream.h"
#include "common/db/dirdbm.h"
#include "testsupport/assertions.h"
#include "testsupport/filesizelimit.h"
#include "testsupport/logdirectory.h"
#include "testsupport/streambytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

class DirDBMTest : public ::testing::Test
{
protected:
    // The extension carries its own dot, so key "A" becomes the file store/A.dat.
    void SetUp() override { mStore.open(path("store"), ".dat"); }

    std::string path(const std::string& name) const
    {
        return mDirectory.filePath(QString::fromStdString(name)).toStdString();
    }

    // Bypasses the store, so a test can make files that the store itself would not write. A failed
    // ASSERT here ends only this helper, not the calling test.
    static void writeFile(const std::string& path, const QByteArray& bytes)
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    void storeBytes(const std::string& key, const std::vector<uint8_t>& bytes)
    {
        BinaryStream stream;
        load(stream, bytes);
        ASSERT_TRUE(mStore.store(key, stream));
    }

    TemporaryLogDirectory mLogs;
    QTemporaryDir mDirectory;
    // Declared after the directory, so it is destroyed before the directory is removed.
    DirDBM mStore;
};

// Each byte equals its offset, so the bytes of a range show where it was read from.
const std::vector<uint8_t> kTenBytes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

} // namespace

TEST_F(DirDBMTest, OpenCreatesTheDirectoryAndRefusesAFile)
{
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path("store"))).isDir());

    writeFile(path("plain"), "x");
    DirDBM store;
    const auto thrown = catchException([&] { store.open(path("plain"), ".dat"); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->getErrorMsg(), "Directory name exists as file?");

    // Missing parents are created too, and an object whose open threw can be opened again.
    EXPECT_TRUE(store.open(path("missing/deeper"), ".dat"));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path("missing/deeper"))).isDir());
    // "plain" is a file, so no directory can be made below it; this fails with another message
    // than a path that is itself a file.
    const auto unmakeable = catchException([&] { store.open(path("plain/deeper"), ".dat"); });
    ASSERT_NE(unmakeable, nullptr);
    EXPECT_EQ(unmakeable->getErrorMsg(), "Couldn't create directory: " + path("plain/deeper"));
}

TEST_F(DirDBMTest, StoredBytesComeBackByteForByte)
{
    storeBytes("A", kTenBytes);
    QFile file(QString::fromStdString(path("store/A.dat")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The length is passed because the first byte is zero and would end a C string.
    EXPECT_EQ(file.readAll(), QByteArray("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09", 10));

    BinaryStream fetched;
    ASSERT_TRUE(mStore.fetch("A", fetched));
    EXPECT_EQ(bytesOf(fetched), kTenBytes);
    // The fetched stream is ready to be read from its start.
    EXPECT_EQ(fetched.getReadPosition(), 0);

    // A record of no bytes is still a record: its fetch succeeds, unlike that of a missing key.
    storeBytes("empty", {});
    BinaryStream empty;
    ASSERT_TRUE(mStore.fetch("empty", empty));
    EXPECT_EQ(empty.getLength(), 0);
}

TEST_F(DirDBMTest, FetchOfAMissingKeyLeavesTheStream)
{
    BinaryStream stream;
    load(stream, {7, 7});
    EXPECT_FALSE(mStore.exists("nothing"));
    EXPECT_FALSE(mStore.fetch("nothing", stream));
    EXPECT_EQ(bytesOf(stream), (std::vector<uint8_t>{7, 7}));
}

TEST_F(DirDBMTest, ListKeysMatchesTheExtension)
{
    std::vector<std::string> keys;
    // An empty directory answers false, just as a missing one does below.
    EXPECT_FALSE(mStore.listKeys(keys));
    for (const char* name : {"a.dat", "b.dat", "c.txt"})
        writeFile(path(std::string("store/") + name), "x");
    // A directory whose name has the extension is not a record and must not be listed.
    QDir().mkpath(QString::fromStdString(path("store/sub.dat")));
    EXPECT_TRUE(mStore.listKeys(keys));
    // The order of the listed keys is not part of what is tested.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));

    DirDBM missing;
    missing.open(path("other"), ".dat");
    std::filesystem::remove(path("other"));
    EXPECT_FALSE(missing.listKeys(keys));
}

TEST_F(DirDBMTest, RangesMustLieWithinTheFile)
{
    storeBytes("A", kTenBytes);
    BinaryStream range;
    // The length comes before the offset: 4 bytes at 6 end at 10, exactly the end of the file.
    ASSERT_TRUE(mStore.fetchRange("A", 4, 6, range));
    EXPECT_EQ(bytesOf(range), (std::vector<uint8_t>{6, 7, 8, 9}));

    // The first range would end at 12 in a file of 10 bytes. In the last one the sum of length and
    // offset does not fit in 32 bits, so a check that adds them as int32_t would overflow.
    const struct {
        int32_t length;
        int32_t offset;
    } refused[] = {{4, 8}, {11, 0}, {-1, 0}, {1, -1}, {INT32_MAX, INT32_MAX}};
    for (const auto& testCase : refused) {
        SCOPED_TRACE(testing::Message() << testCase.length << " at " << testCase.offset);
        BinaryStream untouched;
        load(untouched, {1});
        EXPECT_FALSE(mStore.fetchRange("A", testCase.length, testCase.offset, untouched));
        EXPECT_EQ(bytesOf(untouched), (std::vector<uint8_t>{1}));
    }
    EXPECT_FALSE(mStore.fetchRange("missing", 1, 0, range));
}

TEST_F(DirDBMTest, RangedReadsFollowRewritesAndOtherKeys)
{
    storeBytes("A", kTenBytes);
    BinaryStream range;
    ASSERT_TRUE(mStore.fetchRange("A", 2, 0, range));
    // The range read before must not leave old contents behind: 2 bytes at 1 are now 8 and 7,
    // where the old record had 1 and 2.
    storeBytes("A", {9, 8, 7});
    ASSERT_TRUE(mStore.fetchRange("A", 2, 1, range));
    EXPECT_EQ(bytesOf(range), (std::vector<uint8_t>{8, 7}));

    storeBytes("B", {5, 6});
    ASSERT_TRUE(mStore.fetchRange("B", 2, 0, range));
    EXPECT_EQ(bytesOf(range), (std::vector<uint8_t>{5, 6}));
}

TEST_F(DirDBMTest, KeysThatAreNoPlainFileNamesAreRefused)
{
    writeFile(path("outside.dat"), "secret");
    // Separators of both kinds, the parent directory, the empty key and control characters. The
    // explicit length keeps the zero byte inside "a\0b", which would otherwise become the valid
    // key "a".
    const std::string refused[] = {"../outside", "..", "a/b", "a\\b", "", "a\nb", std::string("a\0b", 3), "\x7f"};
    for (const std::string& key : refused) {
        SCOPED_TRACE(key);
        BinaryStream stream;
        load(stream, {1, 2});
        EXPECT_FALSE(DirDBM::isValidKey(key));
        EXPECT_FALSE(mStore.store(key, stream));
        EXPECT_FALSE(mStore.exists(key));
        EXPECT_FALSE(mStore.fetch(key, stream));
        EXPECT_FALSE(mStore.fetchRange(key, 1, 0, stream));
        EXPECT_EQ(bytesOf(stream), (std::vector<uint8_t>{1, 2}));
    }
    QFile outside(QString::fromStdString(path("outside.dat")));
    ASSERT_TRUE(outside.open(QIODevice::ReadOnly));
    EXPECT_EQ(outside.readAll(), "secret");
    // The refused keys left neither a file nor a directory in the store.
    EXPECT_EQ(QDir(QString::fromStdString(path("store"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
    EXPECT_NE(mLogs.read("hv_error.log").find("Refused the record key \"../outside\": not a plain file name"),
              std::string::npos);
    EXPECT_TRUE(DirDBM::isValidKey("msgIndexen"));
    // A dot inside a key is allowed; only ".." and the like are refused.
    EXPECT_TRUE(DirDBM::isValidKey("a.b"));
}

TEST_F(DirDBMTest, AWriteThatCannotOpenItsFileFails)
{
    BinaryStream stream;
    load(stream, {1});
    // These two take a whole path instead of a key, and a missing directory is not created for the
    // write.
    EXPECT_FALSE(mStore.writeFile(path("no/such/dir/file"), stream));
    EXPECT_FALSE(mStore.readFile(path("no/such/file"), stream));
    EXPECT_EQ(bytesOf(stream), (std::vector<uint8_t>{1}));
}

TEST_F(DirDBMTest, AWriteThatFailsPartWayKeepsTheOldFile)
{
    storeBytes("deck", kTenBytes);
    BinaryStream stream;
    // 64 KiB against a limit of 4096 bytes, so the file can be opened and the write fails only
    // after it has begun.
    load(stream, std::vector<uint8_t>(64 * 1024, 0xab));
    {
        const FileSizeLimit limit(4096);
        EXPECT_FALSE(mStore.store("deck", stream));
    }
    EXPECT_TRUE(mStore.fetch("deck", stream));
    EXPECT_EQ(bytesOf(stream), kTenBytes);
    // No partly written file may remain beside the old record.
    EXPECT_EQ(QDir(QString::fromStdString(path("store"))).entryList(QDir::Files), QStringList {"deck.dat"});
    EXPECT_EQ(mLogs.read("hv_error.log"), "");
}

TEST_F(DirDBMTest, PruneOldestKeepsTheNewest)
{
    // One reading of the clock serves all three files, so their ages differ by whole hours however
    // fast they are written.
    const auto now = std::filesystem::file_time_type::clock::now();
    const char* keys[] = {"old", "newest", "middle"};
    const int ageHours[] = {3, 1, 2};
    for (int i = 0; i < 3; ++i) {
        storeBytes(keys[i], {1});
        std::filesystem::last_write_time(path(std::string("store/") + keys[i] + ".dat"),
                                         now - std::chrono::hours(ageHours[i]));
    }
    // The argument is the number of records to keep: of three, the one aged 3 hours goes.
    mStore.pruneOldest(2);
    EXPECT_TRUE(mStore.exists("newest"));
    EXPECT_TRUE(mStore.exists("middle"));
    EXPECT_FALSE(mStore.exists("old"));
}
