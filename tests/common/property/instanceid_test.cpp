/*
 * Pins down the value semantics and archive format of InstanceID, alone and in lists. Each object
 * is written as a class header followed by archetype, series and number, and reading checks that
 * header before it touches the fields. The byte tables fix the stored form, so a change to them
 * means that existing data no longer reads the same way.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/streamelements.h"
#include "common/property/instanceid.h"
#include "testsupport/logdirectory.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class InstanceIDTest : public ::testing::Test
{
protected:
    // The factories must be registered before ComponentFactory can create an instance from its
    // class id.
    void SetUp() override { registerTestFactories(); }

    TemporaryLogDirectory mLogs;
};

} // namespace

TEST_F(InstanceIDTest, EqualWhenAllThreeFieldsAre)
{
    const struct {
        const char* name;
        InstanceID first;
        InstanceID second;
        bool equal;
    } cases[] = {
        {"same fields", InstanceID(1, 2, 3), InstanceID(1, 2, 3), true},
        {"series only differs", InstanceID(1, 2, 3), InstanceID(1, 4, 3), false},
        {"archetype differs", InstanceID(1, 2, 3), InstanceID(9, 2, 3), false},
        {"number differs", InstanceID(1, 2, 3), InstanceID(1, 2, 9), false},
        {"two-field form has series 0", InstanceID(5, 6), InstanceID(5, 0, 6), true},
        {"default is all zero", InstanceID(), InstanceID(0, 0, 0), true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(testCase.first == testCase.second, testCase.equal);
        EXPECT_EQ(testCase.first != testCase.second, !testCase.equal);
    }
    EXPECT_EQ(InstanceID(5, 6).getSeriesID(), 0);
}

TEST_F(InstanceIDTest, ArchiveBytesAndRoundTrip)
{
    BinaryStream stream;
    InstanceID(20001, 2, -1).convertComponentToData(stream);
    // Integers are compact: 0x2E 0x15 is 350, that is 14 + 21 * 16, and 0x41 0xE2 0x04 is 20001,
    // that is 1 + 0x4E2 * 16. Small values such as 2 take one byte, and so does -1, as 0x10.
    EXPECT_EQ(bytesOf(stream), (std::vector<uint8_t>{0x2E, 0x15, 0x01, 0x41, 0xE2, 0x04, 0x02, 0x10}));

    InstanceID read;
    EXPECT_TRUE(read.reconstructComponentFromData(stream));
    EXPECT_EQ(read, InstanceID(20001, 2, -1));

    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(InstanceID::kClassID));
    EXPECT_NE(dynamic_cast<InstanceID*>(created.get()), nullptr);
}

TEST_F(InstanceIDTest, AnotherClassHeaderFailsWithoutChangingTheFields)
{
    BinaryStream stream;
    // Three readable fields follow the header of class 22, so only the class id can make the read
    // fail.
    load(stream, {0x26, 0x01, 0x01, 0x07, 0x08, 0x09});
    InstanceID instance(1, 2, 3);
    EXPECT_FALSE(instance.reconstructComponentFromData(stream));
    EXPECT_EQ(instance, InstanceID(1, 2, 3));
    EXPECT_EQ(mLogs.read("hv_error.log"), "Wanted classID 350, but got 22\n");
}

TEST_F(InstanceIDTest, ListsHoldCompleteObjects)
{
    const InstanceIDList instances = {InstanceID(1, 2, 3), InstanceID(4, 5), InstanceID(7, 8, 9)};
    BinaryStream stream;
    EXPECT_TRUE(ContainerWriter<InstanceIDList>(stream).write(instances));
    // The count, then per instance its header (350, version 1) and its three
    // fields.
    EXPECT_EQ(bytesOf(stream), (std::vector<uint8_t>{0x03,                                     //
                                                     0x2E, 0x15, 0x01, 0x01, 0x02, 0x03,       //
                                                     0x2E, 0x15, 0x01, 0x04, 0x00, 0x05,       //
                                                     0x2E, 0x15, 0x01, 0x07, 0x08, 0x09}));

    InstanceIDList read;
    EXPECT_TRUE(ContainerReader<InstanceIDList>(stream).read(read));
    EXPECT_EQ(read, instances);

    BinaryStream broken;
    // The count promises two instances, but the second ends after its archetype 4. The read fails
    // and keeps the complete first one; the half-read one is not appended.
    load(broken, {0x02, 0x2E, 0x15, 0x01, 0x01, 0x02, 0x03, 0x2E, 0x15, 0x01, 0x04});
    InstanceIDList partial;
    EXPECT_FALSE(ContainerReader<InstanceIDList>(broken).read(partial));
    EXPECT_EQ(partial, (InstanceIDList{InstanceID(1, 2, 3)}));
}
