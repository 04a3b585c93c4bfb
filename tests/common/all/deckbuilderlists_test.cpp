/*
 * Checks the ban and restriction list files, from their bytes up to the answers of the
 * deck-builder utilities. FormatArchetypeLists turns a stream into one general list and a list for
 * each play format, and the utilities load both files when their shared instance is created. Tests
 * therefore write the files before the first call that needs the instance, and destroy it to load
 * again. Damaged files are made by cutting a known good one.
 */
#include "common/all/binarystream.h"
#include "common/all/deckbuilderutilities.h"
#include "common/all/formatarchetypelists.h"
#include "deckbuilderfixture.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using IDList = std::vector<int32_t>;

// Builds the lists through their setters, so a test can state the content of a file in one
// expression.
FormatArchetypeLists makeLists(const IDList& general, const FormatArchetypeLists::FormatMap& formats)
{
    FormatArchetypeLists lists;
    lists.setGeneralList(general);
    for (const auto& [formatID, archetypeIDs] : formats)
        lists.setFormatList(formatID, archetypeIDs);
    return lists;
}

// The general list {1005} and the list {2, 1005} of play format 20001.
const std::vector<uint8_t> kListFile = {
    0x01, 0x2D, 0x3E,                          // one id: 1005
    0x01,                                      // one format:
    0x41, 0xE2, 0x04, 0x02, 0x02, 0x2D, 0x3E,  //   20001, two ids: 2, 1005
};

} // namespace

// Writing must give exactly the expected bytes, and reading the same stream back must use them up.
TEST_F(DeckBuilderTest, AListFileIsTheGeneralListAndTheFormatLists)
{
    BinaryStream stream;
    makeLists({1005}, {{20001, {2, 1005}}}).write(stream);
    EXPECT_EQ(bytesOf(stream), kListFile);

    FormatArchetypeLists read;
    ASSERT_EQ(read.read(stream), FormatArchetypeLists::ReadResult::kRead);
    EXPECT_FALSE(stream.hasMoreData());
    EXPECT_EQ(read.getGeneralList(), IDList{1005});
    EXPECT_EQ(read.getFormatLists(), (FormatArchetypeLists::FormatMap{{20001, {2, 1005}}}));

    // A format named twice keeps its first list.
    BinaryStream repeated;
    // An empty general list, then two entries for format 1 with the lists {5} and {6}. The second
    // is read but dropped, and the lists from the read above are gone.
    load(repeated, {0x00, 0x02, 0x01, 0x01, 0x05, 0x01, 0x01, 0x06});
    ASSERT_EQ(read.read(repeated), FormatArchetypeLists::ReadResult::kRead);
    EXPECT_EQ(read.getFormatLists(), (FormatArchetypeLists::FormatMap{{1, {5}}}));
}

TEST_F(DeckBuilderTest, AFormatWithoutAListOfItsOwnGetsTheGeneralList)
{
    writeLists("ban.dat", makeLists({10, 11}, {{20001, {12}}}));
    // Format 20008 has a list of its own that is empty. It is answered as empty and does not fall
    // back to the general {20}, so having no entry and having an empty one differ.
    writeLists("restrict.dat", makeLists({20}, {{1, {21}}, {20008, {}}}));

    EXPECT_EQ(utilities().getBannedArchetypes(20001), IDList{12});
    EXPECT_EQ(utilities().getBannedArchetypes(20002), (IDList{10, 11}));
    EXPECT_EQ(utilities().getBannedArchetypes(1), (IDList{10, 11}));
    EXPECT_EQ(utilities().getRestrictedArchetypes(1), IDList{21});
    EXPECT_EQ(utilities().getRestrictedArchetypes(20008), IDList{});
    EXPECT_EQ(utilities().getRestrictedArchetypes(20001), IDList{20});
}

TEST_F(DeckBuilderTest, AMissingOrMalformedListFileIsReportedAndRefused)
{
    // Two bytes hold the count 1 and the first byte of 1005, so the cut falls inside the general
    // list.
    const std::vector<uint8_t> cutGeneralList(kListFile.begin(), kListFile.begin() + 2);
    // Only the second byte of the last 1005 is gone: the general list is whole and the cut falls
    // in the format lists.
    const std::vector<uint8_t> cutFormatLists(kListFile.begin(), kListFile.end() - 1);
    const struct {
        const char* fileName;
        const std::vector<uint8_t>* bytes;  // null: no file
        const char* report;                 // before and after the path
        const char* reason;
        const char* assertion;
    } cases[] = {
        {"ban.dat", nullptr, "Could not read the archetype list file ", "", "result != false"},
        {"restrict.dat", nullptr, "Could not read the archetype list file ", "", "result != false"},
        {"ban.dat", &cutGeneralList, "Refused the archetype list file ", ": its general list is malformed",
         "result != false"},
        {"ban.dat", &cutFormatLists, "Refused the archetype list file ", ": its format lists are malformed", "false"},
        {"restrict.dat", &cutFormatLists, "Refused the archetype list file ", ": its format lists are malformed",
         "false"},
    };
    for (const auto& file : cases) {
        SCOPED_TRACE(std::string(file.fileName) + file.reason);
        // Without an instance, the first call below has to load the files anew for this case.
        DeckBuilderUtilities::destroyInstance();
        // Removes the reports of earlier cases, which could otherwise satisfy the search in the
        // log.
        QFile::remove(QString::fromStdString(mLogs.path("hv_error.log")));
        // Both files start out good and only the one named by the case is then replaced, so the
        // report can be due to that file alone.
        writeLists("ban.dat", makeLists({10}, {{1, {11}}}));
        writeLists("restrict.dat", makeLists({20}, {{1, {21}}}));
        QFile written(QString::fromStdString(listPath(file.fileName)));
        ASSERT_TRUE(written.remove());
        // With null bytes the file stays removed, which is the case of a file that cannot be read.
        if (file.bytes) {
            ASSERT_TRUE(written.open(QIODevice::WriteOnly));
            written.write(reinterpret_cast<const char*>(file.bytes->data()), static_cast<qint64>(file.bytes->size()));
            written.close();
        }

        EXPECT_HV_ASSERT(DeckBuilderUtilities::instance(), file.assertion);
        const std::string report = file.report + listPath(file.fileName) + file.reason + "\n";
        EXPECT_NE(mLogs.read("hv_error.log").find(report), std::string::npos) << mLogs.read("hv_error.log");
        // Reported once: the utilities stay, without the refused lists.
        EXPECT_EQ(catchException([] { DeckBuilderUtilities::instance(); }), nullptr);
        // Holds for the ban.dat cases too, although restrict.dat is good there: a refused ban list
        // leaves the restrictions empty as well.
        EXPECT_EQ(utilities().getRestrictedArchetypes(1), IDList{});
    }
}

TEST_F(DeckBuilderTest, EveryCutOfAListFileIsRefusedWithinItsBytes)
{
    // Starts with a general list of {7}, so that the first refused read has something to clear.
    FormatArchetypeLists lists = makeLists({7}, {});
    // Cuts from zero bytes to one short of the whole. From three bytes on the general list is
    // complete, yet it must still come out empty: a refused read leaves none of the lists behind.
    for (size_t length = 0; length < kListFile.size(); ++length) {
        SCOPED_TRACE(length);
        BinaryStream stream;
        load(stream, std::vector<uint8_t>(kListFile.begin(), kListFile.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_NE(lists.read(stream), FormatArchetypeLists::ReadResult::kRead);
        EXPECT_LE(stream.getReadPosition(), stream.getLength());
        EXPECT_EQ(lists.getGeneralList(), IDList{});
        EXPECT_TRUE(lists.getFormatLists().empty());
    }
    // A count far beyond the bytes present.
    BinaryStream stream;
    // The count is 2147483647 with a single id behind it. The read has to end in a refusal of the
    // general list.
    load(stream, {0x8F, 0xFF, 0xFF, 0xFF, 0x07, 0x05});
    EXPECT_EQ(lists.read(stream), FormatArchetypeLists::ReadResult::kMalformedGeneralList);
}
