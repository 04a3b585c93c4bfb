/*
 * Checks the archive record of a collection against literal bytes, for version 3 as written today
 * and for versions 1 and 2. Records are pieced together from a header, the entries and the
 * trailing owner, type and mod id, so a test can replace just the part it is about. Wrong or
 * shortened data must make the read return false.
 */
#include "common/all/binarystream.h"
#include "common/property/collectiondata.h"
#include "testsupport/logdirectory.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The header of a collection of the version with the id "c1", the name
// "Mine" and no notes.
std::vector<uint8_t> collectionStart(uint8_t version)
{
    // Only the version byte varies; versions 1 to 3 share the rest of the header.
    return {0x23, 0x03, version, 0x02, 'c', '1', 0x00, 0x04, 'M', 'i', 'n', 'e', 0x00, 0x00, 0x00};
}

// The first argument is taken by value, so appending to it leaves shared constants such as
// kOneItem unchanged.
std::vector<uint8_t> joined(std::vector<uint8_t> bytes, const std::vector<uint8_t>& rest)
{
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

// One entry: archetype 1005 with an item holding its instance 7.
const std::vector<uint8_t> kOneItem = {0x01, 0x2D, 0x3E, 0x24, 0x03, 0x06, 0x2D, 0x3E, 0x01, 0x00, 0x00,
                                       0x01, 0x2E, 0x15, 0x01, 0x2D, 0x3E, 0x00, 0x07, 0x00};
// Owner 42 "ann", type 2, mod id 9.
const std::vector<uint8_t> kOwnerTypeAndModID = {0x2A, 0x02, 0x03, 'a', 'n', 'n', 0x00, 0x02, 0x09};

class CollectionArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override { registerTestFactories(); }

    TemporaryLogDirectory mLogs;
};

} // namespace

TEST_F(CollectionArchiveTest, RecordBytesAndRoundTrip)
{
    CollectionData collection;
    collection.setCollectionID("c1");
    collection.setCollectionName("Mine");
    collection.setOwnerAccountID(42);
    collection.setOwnerAccountName("ann");
    collection.setCollectionType(kOfflineCollection);
    collection.setModID(9);
    // The reference count belongs to the object in memory and is not archived: the collection read
    // below must start with 0. The release at the end balances this call.
    collection.addReference();
    auto item = std::make_unique<CollectionItem>();
    item->setArchetypeID(1005);
    item->addInstance(1005, 7);
    ASSERT_TRUE(collection.addItem(1005, item));

    const std::vector<uint8_t> expected = joined(joined(collectionStart(0x03), kOneItem), kOwnerTypeAndModID);
    const std::unique_ptr<BinaryStream> record = collection.convertComponentToData();
    EXPECT_EQ(bytesOf(*record), expected);
    BinaryStream given;
    // The second form of the call appends to a stream the caller supplies, so the 77 written first
    // must still stand before the record.
    given.writeInt(77);
    collection.convertComponentToData(given);
    EXPECT_EQ(bytesOf(given), joined({0x2D, 0x04}, expected));

    CollectionData read;
    ASSERT_TRUE(read.reconstructComponentFromData(*record));
    EXPECT_FALSE(record->hasMoreData());
    EXPECT_EQ(read.getCollectionID(), "c1");
    EXPECT_EQ(read.getCollectionName(), "Mine");
    EXPECT_EQ(read.getNotes(), "");
    EXPECT_EQ(read.getOwnerAccountID(), 42);
    EXPECT_EQ(read.getOwnerAccountName(), "ann");
    EXPECT_EQ(read.getCollectionType(), kOfflineCollection);
    EXPECT_EQ(read.getModID(), 9);
    EXPECT_EQ(read.getReferenceCount(), 0);
    ASSERT_EQ(read.getItemCount(), 1);
    EXPECT_EQ(read.getItem(1005)->getInstances(), InstanceIDList{InstanceID(1005, 7)});
    collection.releaseReference();
}

TEST_F(CollectionArchiveTest, OlderVersionsLeaveTheLaterFieldsAtTheirDefaults)
{
    // Version 1 ends after the entries, so the owner stays 0, the type not set and the mod id -1.
    // Version 2 adds owner and type, but still no mod id.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t owner;
        int32_t type;
        int32_t modID;
    } cases[] = {
        {"version 1", joined(collectionStart(0x01), {0x00}), 0, kCollectionTypeNotSet, -1},
        {"version 2", joined(collectionStart(0x02), {0x00, 0x2A, 0x02, 0x00, 0x00, 0x04}), 42, kLimitedCollection,
         -1},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        BinaryStream stream;
        load(stream, testCase.bytes);
        CollectionData collection;
        ASSERT_TRUE(collection.reconstructComponentFromData(stream));
        EXPECT_FALSE(stream.hasMoreData());
        EXPECT_EQ(collection.getCollectionName(), "Mine");
        EXPECT_EQ(collection.getOwnerAccountID(), testCase.owner);
        EXPECT_EQ(collection.getCollectionType(), testCase.type);
        EXPECT_EQ(collection.getModID(), testCase.modID);
    }
}

TEST_F(CollectionArchiveTest, ARepeatedArchetypeKeepsTheFirstItem)
{
    std::vector<uint8_t> twoEntries = kOneItem;
    // The leading byte is the number of entries and must match the two that follow. The second
    // entry is therefore copied without it.
    twoEntries[0] = 0x02;
    // The second entry's item holds instance 8 instead.
    std::vector<uint8_t> second(kOneItem.begin() + 1, kOneItem.end());
    // The instance id is the last but one byte of the entry, 7 in kOneItem.
    second[second.size() - 2] = 0x08;
    BinaryStream stream;
    load(stream, joined(joined(joined(collectionStart(0x03), twoEntries), second), kOwnerTypeAndModID));
    CollectionData collection;
    ASSERT_TRUE(collection.reconstructComponentFromData(stream));
    // The second entry still has to be consumed, because the owner fields come after it, but its
    // item is dropped and instance 7 stays.
    ASSERT_EQ(collection.getItemCount(), 1);
    EXPECT_EQ(collection.getItem(1005)->getInstances(), InstanceIDList{InstanceID(1005, 7)});
}

TEST_F(CollectionArchiveTest, AnElementThatIsNoItemFailsTheRead)
{
    // Archetype 1005 with an instance id where its item belongs.
    BinaryStream stream;
    // These are the bytes kOneItem uses for its instance id, so the element is well formed and
    // just of the wrong class.
    load(stream, joined(joined(collectionStart(0x03), {0x01, 0x2D, 0x3E, 0x2E, 0x15, 0x01, 0x2D, 0x3E, 0x00, 0x07}),
                        kOwnerTypeAndModID));
    CollectionData collection;
    EXPECT_FALSE(collection.reconstructComponentFromData(stream));
    EXPECT_EQ(collection.getItemCount(), 0);
}

TEST_F(CollectionArchiveTest, EveryTruncatedRecordFails)
{
    const std::vector<uint8_t> record = joined(joined(collectionStart(0x03), kOneItem), kOwnerTypeAndModID);
    // The full length is left out, since that record is valid. Each cut must end in a false
    // result; an exception would fail the test too.
    for (size_t length = 0; length < record.size(); ++length) {
        SCOPED_TRACE(length);
        BinaryStream stream;
        load(stream, std::vector<uint8_t>(record.begin(), record.begin() + static_cast<long>(length)));
        CollectionData collection;
        EXPECT_FALSE(collection.reconstructComponentFromData(stream));
    }
}
