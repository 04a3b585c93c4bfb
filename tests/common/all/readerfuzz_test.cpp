/*
 * Runs the stream readers over cut, altered and random bytes and over a very deeply nested value,
 * to check that bad input ends in a failed read or an Exception and not in a read past the end.
 * seedInput writes one valid stream with the matching writers; the first test cuts it at each
 * length, then changes bytes in copies of it, and hands each result to readEverything. That
 * function gives the same bytes to a row of different reads, each on a stream of its own. Both
 * tests register the component factories before they read.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/exception.h"
#include "common/all/propertyset.h"
#include "common/all/valuedata.h"
#include "common/all/streamelements.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Every reader of outside bytes, run over one input; a reader may fail or throw
// an Exception record, but must never read outside the buffer (the sanitizers
// watch that).
void readEverything(const std::vector<uint8_t>& bytes)
{
    using Record = std::tuple<int32_t, int32_t, bool, bool, std::string, std::vector<int32_t>>;
    // Each read gets a fresh stream with the same bytes, so the place where one read stops cannot
    // affect the next. The record of a thrown Exception is deleted here, and the position check
    // runs whether the read threw or not.
    const auto run = [&bytes](auto&& read) {
        BinaryStream stream;
        load(stream, bytes);
        delete catchException([&] { read(stream); }).release();
        EXPECT_LE(stream.getReadPosition(), stream.getLength());
    };
    run([](BinaryStream& s) { int32_t v; while (s.readInt(v)) {} });
    run([](BinaryStream& s) { std::string t; while (s.readString(t)) {} });
    run([](BinaryStream& s) { std::pair<int32_t, int32_t> p; while (s.readIntPair(p)) {} });
    run([](BinaryStream& s) { std::string t; s.readByteString(t); int16_t h; s.readInt16(h); int32_t w; s.readInt32(w); });
    run([](BinaryStream& s) { std::vector<Record> r; readElement(s, r); });
    run([](BinaryStream& s) { std::vector<ByteBuffer> b; readElement(s, b); });
    run([](BinaryStream& s) { std::map<int32_t, std::vector<std::string>> m; readElement(s, m); });
    run([](BinaryStream& s) { std::unique_ptr<PersistentComponent> o; readOwnedPointer(s, o); });
    run([](BinaryStream& s) { std::vector<std::unique_ptr<PersistentComponent>> o; readElement(s, o); });
    run([](BinaryStream& s) { Exception e; e.reconstructComponentFromData(s); });
    // A ValueData read can report success on a record that is cut short, so its result alone would
    // not end this loop; hasMoreData does.
    run([](BinaryStream& s) { ValueData v; while (s.hasMoreData() && v.reconstructComponentFromData(s)) {} });
    run([](BinaryStream& s) { PropertySet p; p.reconstructComponentFromData(s); });
}

// A well-formed stream to cut short and to mutate.
std::vector<uint8_t> seedInput()
{
    BinaryStream stream;
    Exception exception;
    exception.setErrorMsg("message");
    exception.setExpression("x == y");
    writeOwnedPointer(stream, &exception);
    writeElement(stream, std::vector<std::string>{"alpha", "beta"});
    writeElement(stream, ByteBuffer{{1, 2, 3, 4}});
    stream.writeInt(-100000);
    ValueData list;
    list.ensureValueDataList();
    for (int32_t i = 0; i < 3; ++i)
        list.getValueAsValueDataList().push_back(std::make_unique<ValueData>());
    list.getValueAsValueDataList()[1]->setString("text");
    list.convertComponentToData(stream);
    PropertySet properties;
    ValueData map;
    map.setIntValueMapEntry(4, &list);
    properties.setProperty(9, map);
    // The nesting is deliberate: a value holds a property set, which holds a map under key 9,
    // which holds the list under key 4, so changed bytes also reach the inner readers.
    ValueData nested;
    nested.setPropertySet(&properties);
    nested.convertComponentToData(stream);
    return bytesOf(stream);
}

} // namespace

TEST(ReaderFuzzTest, TruncatedAndRandomBytesNeverReadOutOfBounds)
{
    TemporaryLogDirectory logs;
    registerTestFactories();
    const std::vector<uint8_t> seed = seedInput();
    for (size_t length = 0; length <= seed.size(); ++length)
        readEverything(std::vector<uint8_t>(seed.begin(), seed.begin() + static_cast<long>(length)));

    std::mt19937 generator(12345);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> input = seed;
        // Round 0 changes 1 byte, round 5 changes 6 and round 6 starts again at 1. Two changes may
        // hit the same place, so this is an upper limit.
        const int flips = 1 + round % 6;
        for (int i = 0; i < flips; ++i)
            input[static_cast<size_t>(generator()) % input.size()] = static_cast<uint8_t>(byte(generator));
        // The + 1 lets the full length come up too: n bytes are cut to between 0 and n.
        input.resize(static_cast<size_t>(generator()) % (input.size() + 1));
        readEverything(input);

        std::vector<uint8_t> noise(static_cast<size_t>(generator() % 40));
        for (auto& b : noise)
            b = static_cast<uint8_t>(byte(generator));
        readEverything(noise);
    }
}

TEST(ReaderFuzzTest, DeeplyNestedValuesFailInsteadOfExhaustingTheStack)
{
    registerTestFactories();
    // A value list holding a value list holding ... 100000 levels deep.
    BinaryStream stream;
    // The innermost list announces one element, but the stream ends there.
    for (int i = 0; i < 100000; ++i) {
        ValueData().writeHeader(stream);
        stream.writeInt(kValueDataListTypeID);
        stream.writeInt(1);
        stream.writeCount(1);
    }
    ValueData value;
    // The result is left unchecked: what counts is that the call returns and keeps the outer
    // levels.
    value.reconstructComponentFromData(stream);
    ASSERT_TRUE(value.isValueDataListValue());
    int depth = 0;
    for (const ValueData* level = &value; level->isValueDataListValue() && !level->getValueAsValueDataList().empty();
         level = level->getValueAsValueDataList().front().get())
        ++depth;
    EXPECT_LT(depth, 100000);
    EXPECT_GT(depth, 100);
}
