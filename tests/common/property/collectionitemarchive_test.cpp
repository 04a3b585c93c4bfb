/*
 * Checks how a CollectionItem is written to a BinaryStream and read back. The first two tests
 * build items with the setters, write them and read them into a fresh item, while the last two
 * feed hand-made bytes from itemRecord through load. Older versions are only read here; writing
 * gives version 6. Apart from the range test, a successful read must also use up the stream.
 */
#include "common/all/binarystream.h"
#include "common/property/collectionitem.h"
#include "testsupport/logdirectory.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

class CollectionItemArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override { registerTestFactories(); }

    TemporaryLogDirectory mLogs;
};

// Archetype 1005 (2d 3e), one owned and none wanted.
std::vector<uint8_t> itemRecord(uint8_t version, std::vector<uint8_t> rest)
{
    // The bytes up to the two quantities have the same form in the versions tested here, so a
    // caller passes only what follows, starting at the foil field. Archetype 1005 is 13 + 62 * 16:
    // the low four bits of 2d, then 3e.
    std::vector<uint8_t> bytes = {0x24, 0x03, version, 0x2D, 0x3E, 0x01, 0x00};
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

} // namespace

TEST_F(CollectionItemArchiveTest, CurrentFormBytesAndRoundTrip)
{
    CollectionItem item;
    item.setArchetypeID(1005);
    item.addInstance(InstanceID(1005, 2, 7));
    item.setQuantityDesired(3);
    item.setFoils(true);
    // Marking the instance does not own it a second time, so the quantity owned stays 1 while both
    // lists carry it.
    item.addNonTradableInstance(InstanceID(1005, 2, 7));
    BinaryStream stream;
    item.convertComponentToData(stream);
    // Class 52, version 6; archetype 1005, one owned, three wanted, foils;
    // then the instances and the non-tradable instances.
    EXPECT_EQ(bytesOf(stream), (std::vector<uint8_t>{0x24, 0x03, 0x06, 0x2D, 0x3E, 0x01, 0x03, 0x01,       //
                                                     0x01, 0x2E, 0x15, 0x01, 0x2D, 0x3E, 0x02, 0x07, //
                                                     0x01, 0x2E, 0x15, 0x01, 0x2D, 0x3E, 0x02, 0x07}));

    CollectionItem read;
    ASSERT_TRUE(read.reconstructComponentFromData(stream));
    // Leftover bytes would mean that reader and writer disagree on the layout even if the fields
    // below match.
    EXPECT_FALSE(stream.hasMoreData());
    EXPECT_EQ(read.getArchetypeID(), 1005);
    EXPECT_EQ(read.getQuantityOwned(), 1);
    EXPECT_EQ(read.getQuantityDesired(), 3);
    EXPECT_TRUE(read.getFoils());
    EXPECT_EQ(read.getInstances(), InstanceIDList{InstanceID(1005, 2, 7)});
    EXPECT_EQ(read.getNonTradableInstances(), InstanceIDList{InstanceID(1005, 2, 7)});
}

// Quantities beyond what a collection holds, or below none, are held to the
// range on reading.
TEST_F(CollectionItemArchiveTest, QuantitiesReadAreHeldToTheirRange)
{
    const struct {
        int32_t written;
        int32_t read;
    } cases[] = {{INT32_MAX, CollectionItem::kMaxQuantity},
                 {CollectionItem::kMaxQuantity + 1, CollectionItem::kMaxQuantity},
                 {CollectionItem::kMaxQuantity, CollectionItem::kMaxQuantity},
                 {7, 7},
                 {0, 0},
                 {-1, 0},
                 {INT32_MIN, 0}};
    for (const auto& each : cases) {
        CollectionItem item;
        item.setArchetypeID(1005);
        // The item has no instances, yet 7 comes back as 7, so the quantity read is the stored one
        // and not a count of the list.
        item.setQuantityOwned(each.written);
        item.setQuantityDesired(each.written);
        BinaryStream stream;
        item.convertComponentToData(stream);
        CollectionItem read;
        ASSERT_TRUE(read.reconstructComponentFromData(stream));
        EXPECT_EQ(read.getQuantityOwned(), each.read) << each.written;
        EXPECT_EQ(read.getQuantityDesired(), each.read) << each.written;
    }
}

TEST_F(CollectionItemArchiveTest, OlderVersionsReadTheirFields)
{
    // The older records below store an instance as archetype and number alone, so reading must
    // fill in series 0.
    const InstanceIDList pairSeven = {InstanceID(1005, 0, 7)};
    // In version 5 the rest reads as foils 01, one instance 01, its archetype 2d 3e and number 07,
    // then 00 for no non-tradable instances. Version 2 ends after the first list.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool foils;
        InstanceIDList instances;
        InstanceIDList nonTradable;
    } cases[] = {
        // A list of two foil flags, discarded; no instance lists.
        {"version 1", itemRecord(0x01, {0x02, 0x01, 0x01}), false, {}, {}},
        {"version 2", itemRecord(0x02, {0x00, 0x01, 0x2D, 0x3E, 0x07}), false, pairSeven, {}},
        {"version 3", itemRecord(0x03, {0x00, 0x01, 0x2D, 0x3E, 0x07, 0x01, 0x2D, 0x3E, 0x07}), false, pairSeven,
         pairSeven},
        {"version 5", itemRecord(0x05, {0x01, 0x01, 0x2D, 0x3E, 0x07, 0x00}), true, pairSeven, {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        BinaryStream stream;
        load(stream, testCase.bytes);
        CollectionItem item;
        ASSERT_TRUE(item.reconstructComponentFromData(stream));
        EXPECT_FALSE(stream.hasMoreData());
        EXPECT_EQ(item.getArchetypeID(), 1005);
        EXPECT_EQ(item.getQuantityOwned(), 1);
        EXPECT_EQ(item.getFoils(), testCase.foils);
        EXPECT_EQ(item.getInstances(), testCase.instances);
        EXPECT_EQ(item.getNonTradableInstances(), testCase.nonTradable);
    }
}

TEST_F(CollectionItemArchiveTest, EveryTruncatedRecordFails)
{
    const std::vector<std::vector<uint8_t>> records = {
        itemRecord(0x03, {0x00, 0x01, 0x2D, 0x3E, 0x07, 0x01, 0x2D, 0x3E, 0x07}),
        itemRecord(0x06, {0x00, 0x01, 0x2E, 0x15, 0x01, 0x2D, 0x3E, 0x02, 0x07, 0x00})};
    for (const auto& record : records) {
        // Lengths run from the empty stream to one byte short, 0 to 15 for the 16-byte version 3
        // record. The full length is left out because a whole record is meant to read.
        for (size_t length = 0; length < record.size(); ++length) {
            SCOPED_TRACE(length);
            BinaryStream stream;
            load(stream, std::vector<uint8_t>(record.begin(), record.begin() + static_cast<long>(length)));
            CollectionItem item;
            EXPECT_FALSE(item.reconstructComponentFromData(stream));
        }
    }
}
