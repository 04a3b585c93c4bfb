/*
 * Checks how components are written to a BinaryStream and created again from it. A component
 * writes a header with its class id and version, then its fields; an owned pointer puts a flag
 * byte before that. Reading an owned pointer takes the class id from the stream and has
 * ComponentFactory create the object, so a class must be registered first. Missing data or an
 * object of the wrong type makes the read return false, while an unregistered class id throws.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/exception.h"
#include "common/all/persistentio.h"
#include "common/all/streamelements.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"

#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A small persistent class of the tests' own, with an id no real class uses.
class Probe : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 19999;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    std::string getClassName() const override { return "Probe"; }

    // Reads in the order convertComponentToData writes: header, value, end. The value is not
    // touched if the header is refused, and the version is read but makes no difference here.
    bool reconstructComponentFromData(BinaryStream& stream) override
    {
        int32_t version = 0;
        if (!readHeader(stream, version) || !stream.readInt(mValue))
            return false;
        return endReading(stream);
    }

    BinaryStream& convertComponentToData(BinaryStream& stream) const override
    {
        writeHeader(stream);
        stream.writeInt(mValue);
        return endWriting(stream);
    }

    int32_t mValue = 0;
};

class PersistenceTest : public ::testing::Test
{
protected:
    // Runs before each test, and a later registration replaces an earlier one, so the special
    // creator from LaterRegistrationWins does not carry over to another test.
    void SetUp() override
    {
        ComponentFactory::registerPersistentClass<Probe>();
        ComponentFactory::registerPersistentClass<Exception>();
    }

    TemporaryLogDirectory mLogs;
};

} // namespace

TEST_F(PersistenceTest, StartWritingGivesTheHeader)
{
    Probe probe;
    // startWriting yields a stream with the header alone, so the bytes end with version 3 and
    // mValue is absent.
    const auto stream = probe.startWriting();
    // 19999 = 0x4E1F: low nibble F, then 0xE1, 0x04.
    EXPECT_EQ(bytesOf(*stream), (std::vector<uint8_t>{0x4F, 0xE1, 0x04, 0x03}));
}

TEST_F(PersistenceTest, ReadHeaderReportsAMismatchedClassOnce)
{
    Exception exception;
    BinaryStream probeHeader;
    Probe().writeHeader(probeHeader);
    int32_t version = 0;
    EXPECT_FALSE(exception.readHeader(probeHeader, version));
    EXPECT_EQ(mLogs.read("hv_error.log"), "Wanted classID 131, but got 19999\n");

    // With no id to compare, an empty stream fails without a log entry. The log is read as a
    // whole, so the same single line shows that nothing was added.
    BinaryStream empty;
    EXPECT_FALSE(exception.readHeader(empty, version));
    EXPECT_EQ(mLogs.read("hv_error.log"), "Wanted classID 131, but got 19999\n");
}

TEST_F(PersistenceTest, OwnedPointerOfNothingIsOneByte)
{
    BinaryStream stream;
    writeOwnedPointer(stream, nullptr);
    EXPECT_EQ(bytesOf(stream), (std::vector<uint8_t>{0x01}));

    // The pointer starts out holding an object to show that the flag 0x01, meaning nothing
    // follows, clears it and still counts as a successful read.
    auto held = std::make_unique<Probe>();
    EXPECT_TRUE(readOwnedPointer(stream, held));
    EXPECT_EQ(held, nullptr);
}

TEST_F(PersistenceTest, OwnedPointerRoundTripsThroughTheFactory)
{
    Probe probe;
    probe.mValue = -5;
    BinaryStream stream;
    writeOwnedPointer(stream, &probe);
    // Flag 0x00 announces an object; then come the four header bytes and the value -5 as 0x14.
    EXPECT_EQ(bytesOf(stream), (std::vector<uint8_t>{0x00, 0x4F, 0xE1, 0x04, 0x03, 0x14}));

    std::unique_ptr<PersistentComponent> read;
    ASSERT_TRUE(readOwnedPointer(stream, read));
    // The pointer read into has the base type, so the cast succeeds only if the factory chose
    // Probe from the id in the stream.
    auto* typed = dynamic_cast<Probe*>(read.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->mValue, -5);
}

TEST_F(PersistenceTest, OwnedPointerWithNothingBehindTheFlagFails)
{
    BinaryStream stream;
    // The flag promises an object but the stream ends. The read fails, and the object held before
    // is given up rather than kept.
    load(stream, {0x00});
    auto held = std::make_unique<Probe>();
    EXPECT_FALSE(readOwnedPointer(stream, held));
    EXPECT_EQ(held, nullptr);
}

TEST_F(PersistenceTest, OwnedPointerOfTheWrongClassFails)
{
    BinaryStream stream;
    Exception exception;
    // The bytes form a complete Exception, which is registered and can be created; the read fails
    // because the target holds a Probe.
    writeOwnedPointer(stream, &exception);
    std::unique_ptr<Probe> held;
    EXPECT_FALSE(readOwnedPointer(stream, held));
    EXPECT_EQ(held, nullptr);
}

TEST_F(PersistenceTest, CreatingAnUnregisteredClassIsFatal)
{
    const auto thrown = catchException([] { ComponentFactory::instance().create(424242); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->getErrorMsg(), "Couldn't get class 424242");
    EXPECT_EQ(mLogs.read("hv_error.log"), "Couldn't get class 424242\n");
}

TEST_F(PersistenceTest, ReadingAnUnregisteredClassIdThrowsInsteadOfCrashing)
{
    BinaryStream stream;
    // The flag announces an object whose class id has no creator. Unlike the failures above, this
    // throws, so callers cannot rely on the return value alone.
    load(stream, {0x00, 0x2F, 0x0F, 0x01});
    std::unique_ptr<PersistentComponent> read;
    const auto thrown = catchException([&] { readOwnedPointer(stream, read); });
    EXPECT_NE(thrown, nullptr);
    EXPECT_EQ(read, nullptr);
}

TEST_F(PersistenceTest, LaterRegistrationWins)
{
    // The creator returns a raw pointer that the caller of create must own, hence the unique_ptr
    // below. The cast gives the lambda the base pointer as its return type.
    ComponentFactory::instance().registerClass(Probe::kClassID, [] {
        auto* probe = new Probe;
        probe->mValue = 77;
        return static_cast<PersistentComponent*>(probe);
    });
    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(Probe::kClassID));
    EXPECT_EQ(dynamic_cast<Probe&>(*created).mValue, 77);
}

TEST_F(PersistenceTest, ComponentsInContainersAreCreatedByClassId)
{
    std::vector<std::unique_ptr<Probe>> probes;
    for (int32_t value : {1, 2}) {
        probes.push_back(std::make_unique<Probe>());
        probes.back()->mValue = value;
    }
    BinaryStream stream;
    // The elements are owned pointers, so reading creates new Probe objects and keeps their order.
    // The size is asserted first because the last check indexes the vector.
    ASSERT_TRUE(writeElement(stream, probes));
    std::vector<std::unique_ptr<Probe>> read;
    ASSERT_TRUE(readElement(stream, read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1]->mValue, 2);
}
