/*
 * Exercises a map from keys to typed values through its setters, its typed getters and its archive
 * form. A value is stored under a key together with its type, and a getter for another type does
 * not see it. The archive holds a pair count and then the pairs in ascending key order, whatever
 * order they were set in. Restored maps are compared with their source byte for byte, and input
 * that is foreign or too short must end in an assertion.
 */
#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/rules/returnvaluemap.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class ReturnValueMapTest : public ::testing::Test
{
protected:
    void SetUp() override { registerTestFactories(); }

    TemporaryLogDirectory mLogs;
};

} // namespace

TEST_F(ReturnValueMapTest, ArchiveBytes)
{
    ReturnValueMap empty;
    // The fourth byte is the number of pairs, 0 here. With one pair stored it becomes 1 and the
    // key, 0x07, comes right after it.
    EXPECT_EQ(archiveBytes(empty), (std::vector<uint8_t>{0x29, 0x17, 0x01, 0x00}));

    ReturnValueMap map;
    map.setBooleanValue(kResultReturn, false);
    EXPECT_EQ(archiveBytes(map),
              (std::vector<uint8_t>{0x29, 0x17, 0x01, 0x01, 0x07, 0x26, 0x01, 0x04, 0x01, 0x01, 0x00}));
}

TEST_F(ReturnValueMapTest, TypedAccessAnswersOnlyForItsType)
{
    ReturnValueMap map;
    map.setBooleanValue(kForceReturn, true);
    map.setIntegerValue(kPlayerReturn, 2);
    ValueData text;
    text.setString("done");
    map.setValue(kButton1Return, text);

    EXPECT_TRUE(map.hasKey(kForceReturn));
    EXPECT_FALSE(map.hasIntegerKey(kForceReturn));
    EXPECT_TRUE(map.hasBooleanKey(kForceReturn));
    EXPECT_TRUE(map.hasStringKey(kButton1Return));
    // Asking for the wrong type converts nothing: a stored true does not read as 1, and a stored 2
    // reads neither as true nor as "2". The answer is 0, false or an empty string.
    EXPECT_EQ(map.getIntegerValue(kForceReturn), 0);
    EXPECT_FALSE(map.getBooleanValue(kPlayerReturn));
    EXPECT_EQ(map.getStringValue(kPlayerReturn), "");
    EXPECT_EQ(map.getIntegerValue(kPlayerReturn), 2);
    EXPECT_EQ(map.getStringValue(kButton1Return), "done");
    EXPECT_EQ(map.getValue(kTarget1Return), nullptr);
    ValueData copy;
    EXPECT_FALSE(map.copyValue(kTarget1Return, copy));
    EXPECT_TRUE(map.copyValue(kButton1Return, copy));
    EXPECT_EQ(copy.getValueAsString(), "done");

    // A second value replaces the first, type and all.
    map.setIntegerValue(kForceReturn, 5);
    EXPECT_TRUE(map.hasIntegerKey(kForceReturn));
    EXPECT_FALSE(map.hasBooleanKey(kForceReturn));
    EXPECT_EQ(map.getIntegerValue(kForceReturn), 5);
}

TEST_F(ReturnValueMapTest, CopiesAndArchivesKeepEveryPairInKeyOrder)
{
    ReturnValueMap map;
    // The keys are set out of order on purpose, with key 7 in the middle, so an archive that kept
    // insertion order would fail below.
    map.setIntegerValue(kCardPlayedReturn, 200003);
    map.setBooleanValue(kResultReturn, true);
    map.setIntegerValue(kPlayerReturn, 1);

    ReturnValueMap copy(map);
    // The source must still hold 1 afterwards, which would fail if the two maps shared their
    // stored values.
    copy.setIntegerValue(kPlayerReturn, 2);
    EXPECT_EQ(map.getIntegerValue(kPlayerReturn), 1);
    EXPECT_EQ(copy.getIntegerValue(kCardPlayedReturn), 200003);

    BinaryStream stream;
    map.convertComponentToData(stream);
    std::unique_ptr<ReturnValueMap> read;
    ASSERT_TRUE(readComponent(stream, read));
    // Reading leaves the stream's bytes in place, so bytesOf still returns the whole archive for
    // comparison.
    EXPECT_EQ(archiveBytes(*read), bytesOf(stream));
    EXPECT_EQ(read->getIntegerValue(kCardPlayedReturn), 200003);
    EXPECT_TRUE(read->getBooleanValue(kResultReturn));
    // Keys 3, 4 and 7 in ascending order.
    EXPECT_EQ(bytesOf(stream)[4], 0x03);
}

TEST_F(ReturnValueMapTest, AStreamThatIsNoMapFailsTheAssertion)
{
    BinaryStream foreign;
    ValueData().convertComponentToData(foreign);
    ReturnValueMap map;
    EXPECT_HV_ASSERT(map.reconstructComponentFromData(foreign), "false");

    // The one-pair archive with its count raised from 1 to 2: the bytes run out where the second
    // pair should start.
    const std::vector<uint8_t> shortPairs = {0x29, 0x17, 0x01, 0x02, 0x07, 0x26, 0x01, 0x04, 0x01, 0x01, 0x00};
    BinaryStream truncated;
    truncated.setData(shortPairs.data(), static_cast<int32_t>(shortPairs.size()));
    EXPECT_HV_ASSERT(map.reconstructComponentFromData(truncated), "false");
}
