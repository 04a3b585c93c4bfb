/*
 * Checks a set of values keyed by integer, and the HasProperties holder that forwards to such a
 * set. The tests fill sets through fillProperties and compare them as text through propertiesText,
 * so one string shows keys, values and order together. The two ways of combining sets differ: a
 * merge lets the other set's values win, while reading an archive into a filled set keeps the
 * values already there. Other tests feed damaged archives byte by byte, check the debug dump
 * against the application's logging switch, and take the holder's set away to see which calls then
 * assert.
 */
#include "common/all/binarystream.h"
#include "common/all/hasproperties.h"
#include "common/all/persistentio.h"
#include "common/all/propertyset.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

ValueData integerProperty(int32_t number)
{
    ValueData value;
    value.setInteger(number);
    return value;
}

using PropertyEntries = std::vector<std::pair<int32_t, int32_t>>;

// Entries go through setProperty, so a key listed twice would end up with its last number.
void fillProperties(PropertySet& properties, const PropertyEntries& entries)
{
    for (const auto& [key, number] : entries)
        properties.setProperty(key, integerProperty(number));
}

// The set as "key=value" pairs in key order.
std::string propertiesText(const PropertySet& properties)
{
    std::vector<int32_t> keys;
    properties.getKeys(keys);
    std::string text;
    for (const int32_t key : keys) {
        ValueData* value = nullptr;
        // The key has just come from getKeys, so the lookup cannot miss and the pointer can be
        // used unchecked. Each pair ends with a space, which is why the expected texts do too, and
        // an empty set gives an empty text.
        properties.getPropertyPointer(key, value);
        text += std::to_string(key) + "=" + value->toString() + " ";
    }
    return text;
}

class PropertySetTest : public ::testing::Test
{
protected:
    // The factories must be registered before an archive is read, because the values inside it are
    // created by class id.
    void SetUp() override
    {
        registerTestFactories();
        setTestNetworkDefaults();
    }

    // The dump test creates the application and switches its debug logging, which must not reach
    // later tests. Deleting a null pointer does nothing, so no check is needed.
    void TearDown() override { delete ClientApplication::existingInstance(); }

    TemporaryLogDirectory mLogs;
};

// A holder whose set can be taken away, as a deriving class's reader may, and
// whose merge is counted.
class CountingHolder : public HasProperties
{
public:
    void dropPropertySet() { mPropertySet.reset(); }

    // Counts the call and still does the real merge, so tests can see both that
    // mergePropertiesFrom came through this override and what it changed.
    void mergeProperties(const PropertySet& propertySet) override
    {
        ++mMerges;
        HasProperties::mergeProperties(propertySet);
    }

    int mMerges = 0;
};

} // namespace

TEST_F(PropertySetTest, SetAndGetCopyValues)
{
    PropertySet properties;
    EXPECT_TRUE(properties.setProperty(5, integerProperty(3)));
    ValueData value;
    EXPECT_TRUE(properties.getProperty(5, value));
    EXPECT_EQ(value.getValueAsInteger(), 3);

    // The value read is a copy: changing it to 4 leaves 3 in the set until it is stored again.
    value.setInteger(4);
    EXPECT_EQ(propertiesText(properties), "5=3 ");
    EXPECT_TRUE(properties.setProperty(5, value));
    EXPECT_EQ(propertiesText(properties), "5=4 ");

    ValueData untouched;
    untouched.setString("kept");
    EXPECT_FALSE(properties.getProperty(6, untouched));
    EXPECT_EQ(untouched.getValueAsString(), "kept");
    // On an absent key getProperty leaves its output as it was, but getPropertyPointer sets it to
    // null. The pointer starts non-null to make that visible.
    ValueData* pointer = &untouched;
    EXPECT_FALSE(properties.getPropertyPointer(6, pointer));
    EXPECT_EQ(pointer, nullptr);
}

TEST_F(PropertySetTest, AddReplaceAndRemoveReportAbsentKeys)
{
    PropertySet properties;
    fillProperties(properties, {{1, 10}});
    // Adding a key that exists changes nothing, so 10 stays. A new key receives a default value,
    // which is the boolean false.
    EXPECT_FALSE(properties.addProperty(1));
    EXPECT_EQ(propertiesText(properties), "1=10 ");
    EXPECT_TRUE(properties.addProperty(2));
    ValueData added;
    properties.getProperty(2, added);
    EXPECT_TRUE(added.isBooleanValue());
    EXPECT_FALSE(added.getValueAsBoolean());

    // replaceProperty does not insert: with key 3 absent it returns false and the key stays
    // absent.
    EXPECT_FALSE(properties.replaceProperty(3, integerProperty(30)));
    EXPECT_FALSE(properties.hasKey(3));
    EXPECT_TRUE(properties.replaceProperty(1, integerProperty(11)));

    EXPECT_FALSE(properties.removeProperty(3));
    EXPECT_TRUE(properties.removeProperty(2));
    EXPECT_EQ(properties.getNumProperties(), 1);
    EXPECT_FALSE(properties.hasProperty(2));
    EXPECT_EQ(propertiesText(properties), "1=11 ");
}

TEST_F(PropertySetTest, MergeKeepsKeysOnlyThisSetHolds)
{
    PropertySet properties;
    fillProperties(properties, {{2, 5}, {3, 7}});
    PropertySet other;
    fillProperties(other, {{1, 10}, {2, 20}});
    // Key 2 is in both sets and takes the other's 20 over its own 5; key 1 is added and key 3
    // stays.
    properties.mergeFrom(other);
    EXPECT_EQ(propertiesText(properties), "1=10 2=20 3=7 ");

    PropertySet copied;
    copied.copyProperties(other);
    EXPECT_EQ(propertiesText(copied), "1=10 2=20 ");
}

// An entry is removed when the other set has the same key and value. The result tells whether the
// other set held something this one did not match: in the first case 2=21 against 2=20, and the
// missing key 4. Keys found only in this set stay and do not count as a difference, as key 2 shows
// in the second case.
TEST_F(PropertySetTest, RemoveMatchingKeepsOnlyWhatDiffers)
{
    const struct {
        const char* name;
        PropertyEntries other;
        bool differs;
        const char* left;
    } cases[] = {
        {"a differing and a missing key", {{1, 10}, {2, 21}, {4, 1}}, true, "2=20 "},
        {"matching keys only", {{1, 10}}, false, "2=20 "},
        {"nothing to match", {}, false, "1=10 2=20 "},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        PropertySet properties;
        fillProperties(properties, {{1, 10}, {2, 20}});
        PropertySet other;
        fillProperties(other, testCase.other);
        EXPECT_EQ(properties.removeMatching(other), testCase.differs);
        EXPECT_EQ(propertiesText(properties), testCase.left);
    }

    PropertySet properties;
    fillProperties(properties, {{1, 10}, {2, 20}});
    // Compared with itself, a set matches in every entry and ends up empty. The removal must
    // therefore cope with erasing from the very set it is comparing against.
    EXPECT_FALSE(properties.removeMatching(properties));
    EXPECT_EQ(properties.getNumProperties(), 0);
}

TEST_F(PropertySetTest, KeysAreAppendedInAscendingOrder)
{
    PropertySet properties;
    fillProperties(properties, {{9, 1}, {-3, 1}, {4, 1}});
    // The 100 already in the vector shows that getKeys appends without clearing. Keys are ordered
    // as signed numbers, so -3 comes before 4.
    std::vector<int32_t> keys = {100};
    properties.getKeys(keys);
    EXPECT_EQ(keys, (std::vector<int32_t>{100, -3, 4, 9}));
}

TEST_F(PropertySetTest, ArchiveBytesAndRoundTrip)
{
    PropertySet properties;
    fillProperties(properties, {{7, 1}});
    BinaryStream stream;
    properties.convertComponentToData(stream);
    // The set's header takes three bytes and the entry count, 1, one more. Then comes key 7,
    // followed by its value as a component with a header of its own, ending in the number 1.
    EXPECT_EQ(bytesOf(stream),
              (std::vector<uint8_t>{0x27, 0x01, 0x01, 0x01, 0x07, 0x26, 0x01, 0x04, 0x02, 0x01, 0x01}));

    std::unique_ptr<PropertySet> read;
    EXPECT_TRUE(readComponent(stream, read));
    EXPECT_EQ(propertiesText(*read), "7=1 ");
}

TEST_F(PropertySetTest, ReadingAddsToTheSetAndKeepsValuesAlreadyThere)
{
    PropertySet stored;
    fillProperties(stored, {{1, 10}, {2, 20}});
    BinaryStream stream;
    stored.convertComponentToData(stream);

    PropertySet properties;
    fillProperties(properties, {{2, 5}, {3, 7}});
    // Key 2 keeps its 5 although the archive holds 20, the reverse of mergeFrom. Key 1 is added
    // and key 3 stays.
    EXPECT_TRUE(properties.reconstructComponentFromData(stream));
    EXPECT_EQ(propertiesText(properties), "1=10 2=5 3=7 ");
}

TEST_F(PropertySetTest, AnEntryThatIsNotAValueEndsTheEntriesButNotTheRead)
{
    BinaryStream stream;
    // The count announces two entries: key 7 with a proper value, then key 8, behind which the
    // next statements append a whole property set in place of a value. That object can be created
    // but has the wrong type, so key 8 is not added, yet the read reports success.
    load(stream, {0x27, 0x01, 0x01, 0x02, 0x07, 0x26, 0x01, 0x04, 0x02, 0x01, 0x01, 0x08});
    PropertySet nested;
    nested.convertComponentToData(stream);

    PropertySet properties;
    EXPECT_TRUE(properties.reconstructComponentFromData(stream));
    EXPECT_EQ(propertiesText(properties), "7=1 ");
}

// Archives of one property set: a key the archive repeats keeps its first
// value and the entries after it are read; an entry whose value is missing is
// not added; a value of a class the factory does not know is fatal and adds
// nothing.
TEST_F(PropertySetTest, ReadingRepeatedMissingAndUnknownEntries)
{
    // These helpers build archives by hand: value gives a stored integer, keyed puts a key in
    // front of it, and archive puts the set's header and entry count before the entries. The count
    // is passed separately and is not checked against them.
    const auto value = [](uint8_t number) { return std::vector<uint8_t>{0x26, 0x01, 0x04, 0x02, 0x01, number}; };
    const auto archive = [](uint8_t count, const std::vector<std::vector<uint8_t>>& entries) {
        std::vector<uint8_t> bytes{0x27, 0x01, 0x01, count};
        for (const auto& entry : entries)
            bytes.insert(bytes.end(), entry.begin(), entry.end());
        return bytes;
    };
    const auto keyed = [](uint8_t key, std::vector<uint8_t> bytes) {
        bytes.insert(bytes.begin(), key);
        return bytes;
    };

    BinaryStream repeated;
    // The second value for key 7 is dropped but its bytes are still consumed. Otherwise key 8
    // would be read from the wrong place and data would be left over.
    load(repeated, archive(3, {keyed(7, value(1)), keyed(7, value(2)), keyed(8, value(3))}));
    PropertySet properties;
    EXPECT_TRUE(properties.reconstructComponentFromData(repeated));
    EXPECT_EQ(propertiesText(properties), "7=1 8=3 ");
    EXPECT_FALSE(repeated.hasMoreData());

    BinaryStream missing;
    // The second entry is a bare key and the stream ends where its value should begin. The read
    // still returns true, so success does not prove that all the announced entries arrived.
    load(missing, archive(2, {keyed(7, value(1)), {0x08}}));
    PropertySet truncated;
    EXPECT_TRUE(truncated.reconstructComponentFromData(missing));
    EXPECT_EQ(propertiesText(truncated), "7=1 ");

    BinaryStream unknown;
    // Here the value's class cannot be created and the read throws. Key 7 was added before that
    // and remains, so a caller that catches the exception has a partly filled set.
    load(unknown, archive(2, {keyed(7, value(1)), {0x08, 0x28, 0x3E, 0x01}}));
    PropertySet partial;
    EXPECT_NE(catchException([&] { partial.reconstructComponentFromData(unknown); }), nullptr);
    EXPECT_EQ(propertiesText(partial), "7=1 ");
}

TEST_F(PropertySetTest, DumpWritesThePropertiesLogOnlyWhileTheApplicationsDebugLoggingIsOn)
{
    PropertySet properties;
    fillProperties(properties, {{5, 3}});
    properties.setProperty(12, ValueData());
    // This first dump comes before the test has asked for an application, and the second runs with
    // debug logging off. Neither may write to the log.
    properties.dump();
    ClientApplication::instance()->setDebugLogging(false);
    properties.dump();
    EXPECT_EQ(mLogs.read("hv_properties.log"), "");

    ClientApplication::instance()->setDebugLogging(true);
    properties.dump();
    // The dump prints the set's address in upper-case hex without padding. PRIXPTR fits the
    // pointer width of the platform, and 32 characters leave room for 0x, 16 digits and the
    // terminator.
    char address[32];
    std::snprintf(address, sizeof address, "0x%" PRIXPTR, reinterpret_cast<uintptr_t>(&properties));
    // Keys are right-aligned to three characters, so 5 gets two spaces of padding and 12 gets one.
    // The default value stored under 12 shows up as boolean false.
    EXPECT_EQ(mLogs.read("hv_properties.log"),
              std::string("PropertySet <begin> ") + address + "\n"
                  + "\t Property Type =   5, Value = (value integer 3)\n"
                  + "\t Property Type =  12, Value = (value boolean false)\n"
                  + "PropertySet <end> " + address + "\n");
}

TEST_F(PropertySetTest, HolderForwardsToItsSet)
{
    // A new holder already has a set, so properties can be stored at once. Storing key 4 again
    // replaces 40 with 41 and also returns true.
    CountingHolder holder;
    EXPECT_TRUE(holder.setProperty(4, integerProperty(40)));
    EXPECT_TRUE(holder.setProperty(4, integerProperty(41)));
    EXPECT_TRUE(holder.hasProperty(4));
    ValueData value;
    EXPECT_TRUE(holder.getProperty(4, value));
    EXPECT_EQ(value.getValueAsInteger(), 41);
    ValueData* pointer = nullptr;
    EXPECT_TRUE(holder.getPropertyPointer(4, pointer));
    EXPECT_EQ(pointer->getValueAsInteger(), 41);

    CountingHolder other;
    other.setProperty(6, integerProperty(60));
    // The other holder's set is passed to the virtual mergeProperties, so a deriving class sees
    // the merge; the count of 1 proves it.
    holder.mergePropertiesFrom(other);
    EXPECT_EQ(holder.mMerges, 1);
    std::vector<int32_t> keys;
    holder.getPropertyKeys(keys);
    EXPECT_EQ(keys, (std::vector<int32_t>{4, 6}));
    EXPECT_EQ(propertiesText(*holder.getPropertySet()), "4=41 6=60 ");

    EXPECT_TRUE(holder.removeProperty(4));
    EXPECT_FALSE(holder.hasProperty(4));
}

TEST_F(PropertySetTest, HolderWithoutASetAssertsOrIgnores)
{
    CountingHolder holder;
    holder.dropPropertySet();
    ValueData value;
    ValueData* pointer = nullptr;
    // Calls that read or change a single property need the set and assert when it is gone.
    EXPECT_HV_ASSERT(holder.getProperty(1, value), "mPropertySet");
    EXPECT_HV_ASSERT(holder.getPropertyPointer(1, pointer), "mPropertySet");
    EXPECT_HV_ASSERT(holder.setProperty(1, value), "mPropertySet");
    EXPECT_HV_ASSERT(holder.hasProperty(1), "mPropertySet");
    EXPECT_HV_ASSERT(holder.removeProperty(1), "mPropertySet");

    CountingHolder other;
    other.setProperty(6, integerProperty(60));
    // Merging into a holder without a set neither asserts nor creates one, and asking for its keys
    // adds none.
    holder.mergePropertiesFrom(other);
    std::vector<int32_t> keys;
    holder.getPropertyKeys(keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(holder.getPropertySet(), nullptr);

    // In the other direction there is no set to take from, so mergeProperties is not called at
    // all: the count stays 0 and 6=60 is unchanged.
    other.mergePropertiesFrom(holder);
    EXPECT_EQ(other.mMerges, 0);
    EXPECT_EQ(propertiesText(*other.getPropertySet()), "6=60 ");
}
