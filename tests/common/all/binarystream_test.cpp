/*
 * Checks the byte format of BinaryStream and of the element readers and writers built on it. Cases
 * run one of two ways: values are written, compared byte for byte and read back from the same
 * stream, or load puts hand-made bytes into a stream to show how short or odd input is answered.
 * Writes append while reads move a position of their own, so one stream serves both directions.
 * String lengths, counts and integer elements rest on the compact integer, so its table of
 * examples explains the byte sequences further down.
 */
#include "common/all/binarystream.h"
#include "common/all/streamelements.h"

#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

// Pairs an integer with the exact bytes expected for it, so that one table serves both the writing
// and the reading checks.
struct CompactIntegerCase
{
    int32_t value;
    std::vector<uint8_t> bytes;
};

// The top three bits of the first byte count the bytes that follow, 0x10 marks a negative value
// and the low four bits hold the lowest bits; the following bytes carry the rest, lowest first.
// 20001 is 0x4E21: 0x40 + 0x1, then 0x4E2 as E2 04. A negative value is stored as its bitwise
// complement: -100000 becomes 99999, or 0x1869F, giving 0x40 + 0x10 + 0xF = 0x5F, then 69 18.
// INT32_MIN thus fits as 0x7FFFFFFF with the sign bit.
const CompactIntegerCase kCompactIntegers[] = {
    {0, {0x00}},
    {5, {0x05}},
    {15, {0x0F}},
    {16, {0x20, 0x01}},
    {22, {0x26, 0x01}},
    {255, {0x2F, 0x0F}},
    {4096, {0x40, 0x00, 0x01}},
    {20001, {0x41, 0xE2, 0x04}},
    // The last value of each length and the first of the next.
    {4095, {0x2F, 0xFF}},
    {1048575, {0x4F, 0xFF, 0xFF}},
    {1048576, {0x60, 0x00, 0x00, 0x01}},
    {268435455, {0x6F, 0xFF, 0xFF, 0xFF}},
    {268435456, {0x80, 0x00, 0x00, 0x00, 0x01}},
    {2147483647, {0x8F, 0xFF, 0xFF, 0xFF, 0x07}},
    {-1, {0x10}},
    {-2, {0x11}},
    {-17, {0x30, 0x01}},
    {-100000, {0x5F, 0x69, 0x18}},
    {INT32_MIN, {0x9F, 0xFF, 0xFF, 0xFF, 0x07}},
};

} // namespace

// Each value gets a fresh stream, so after the read the position must equal the length of its
// encoding and nothing may remain.
TEST(BinaryStreamTest, CompactIntegersEncodeToTheirBytesAndBack)
{
    for (const auto& example : kCompactIntegers) {
        BinaryStream stream;
        ASSERT_TRUE(stream.writeInt(example.value));
        EXPECT_EQ(bytesOf(stream), example.bytes) << example.value;

        int32_t peeked = 0;
        int32_t read = 0;
        ASSERT_TRUE(stream.peekInt(peeked));
        // A second peek sees the same value only if the first one left the read position alone.
        ASSERT_TRUE(stream.peekInt(peeked));
        EXPECT_EQ(stream.getReadPosition(), 0);
        ASSERT_TRUE(stream.readInt(read));
        EXPECT_EQ(peeked, example.value);
        EXPECT_EQ(read, example.value);
        EXPECT_EQ(stream.getReadPosition(), static_cast<int32_t>(example.bytes.size()));
        EXPECT_FALSE(stream.hasMoreData());
    }
}

// Written back to back, each integer but the last is read with bytes to spare
// after it, and each but the first is written into room left by the ones
// before.
TEST(BinaryStreamTest, CompactIntegersBackToBackKeepTheirBytes)
{
    BinaryStream stream;
    std::vector<uint8_t> expected;
    for (const auto& example : kCompactIntegers) {
        ASSERT_TRUE(stream.writeInt(example.value));
        expected = expected + example.bytes;
    }
    EXPECT_EQ(bytesOf(stream), expected);

    // Adds up the encoded lengths, so that a read taking a byte too many or too few is caught at
    // the value where it happens.
    int32_t position = 0;
    for (const auto& example : kCompactIntegers) {
        int32_t peeked = 0;
        int32_t read = 0;
        ASSERT_TRUE(stream.peekInt(peeked));
        ASSERT_TRUE(stream.readInt(read));
        EXPECT_EQ(peeked, example.value);
        EXPECT_EQ(read, example.value);
        position += static_cast<int32_t>(example.bytes.size());
        EXPECT_EQ(stream.getReadPosition(), position) << example.value;
    }
    EXPECT_FALSE(stream.hasMoreData());
}

// A failed read leaves the output as it was, hence the 42 that survives, but it does not rewind:
// the first byte and those following bytes that were present are consumed. A failed peek leaves
// the position alone.
TEST(BinaryStreamTest, TruncatedIntegersFailAfterConsumingWhatIsThere)
{
    BinaryStream empty;
    int32_t value = 42;
    EXPECT_FALSE(empty.readInt(value));
    EXPECT_FALSE(empty.peekInt(value));
    EXPECT_EQ(empty.getReadPosition(), 0);
    EXPECT_EQ(value, 42);

    BinaryStream announced;
    // 0x20 announces one following byte and none is there. The peek stays at 0, while the read has
    // taken the first byte and stands at 1.
    load(announced, {0x20});
    EXPECT_FALSE(announced.peekInt(value));
    EXPECT_EQ(announced.getReadPosition(), 0);
    EXPECT_FALSE(announced.readInt(value));
    EXPECT_EQ(announced.getReadPosition(), 1);

    BinaryStream longForm;
    // 0x8F announces four following bytes but two are present, so the read stops at 3, the end of
    // the stream.
    load(longForm, {0x8F, 0xFF, 0xFF});
    EXPECT_FALSE(longForm.readInt(value));
    EXPECT_EQ(longForm.getReadPosition(), 3);
    EXPECT_EQ(value, 42);
}

// Three bits can announce up to seven following bytes, while an int32_t needs four at most. The
// reader has to consume the announced bytes without letting the surplus ones reach the value.
TEST(BinaryStreamTest, OverlongFirstBytesNeverReadPastTheEnd)
{
    // Seven following bytes are never written, but must decode within bounds.
    BinaryStream stream;
    // 0xE1 means seven following bytes and low bits of 1. All eight bytes are taken; only success
    // and position are checked here.
    load(stream, {0xE1, 1, 2, 3, 4, 5, 6, 7});
    int32_t value = 0;
    EXPECT_TRUE(stream.readInt(value));
    EXPECT_EQ(stream.getReadPosition(), 8);

    BinaryStream shortOne;
    // Seven bytes are announced and two present, so the read fails at the end, position 3.
    load(shortOne, {0xE1, 1, 2});
    EXPECT_FALSE(shortOne.readInt(value));
    EXPECT_EQ(shortOne.getReadPosition(), 3);

    // Followed by more bytes, the bytes beyond the fourth still carry nothing.
    BinaryStream followed;
    // The value is 1 from the first byte plus 0x01 shifted up by four bits, 0x11. The three 0xFF
    // bytes after the fourth belong to this integer and are passed over, so the next read starts
    // at offset 8 and gives 5.
    load(followed, {0xE1, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x05, 0xFF, 0xFF});
    ASSERT_TRUE(followed.peekInt(value));
    EXPECT_EQ(value, 0x11);
    ASSERT_TRUE(followed.readInt(value));
    EXPECT_EQ(value, 0x11);
    EXPECT_EQ(followed.getReadPosition(), 8);
    ASSERT_TRUE(followed.readInt(value));
    EXPECT_EQ(value, 5);
}

// A string is its length as a compact integer, its characters and a zero that the length does not
// count. The text abc takes 1 + 3 + 1 = 5 bytes, and an empty string still takes two.
TEST(BinaryStreamTest, StringsCarryLengthAndTerminatingZero)
{
    BinaryStream stream;
    ASSERT_TRUE(stream.writeString("abc"));
    ASSERT_TRUE(stream.writeString(""));
    EXPECT_EQ(bytesOf(stream), (std::vector<uint8_t>{0x03, 0x61, 0x62, 0x63, 0x00, 0x00, 0x00}));

    std::string text;
    ASSERT_TRUE(stream.readString(text));
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(stream.getReadPosition(), 5);
    // The text still holds abc here, so reading an empty string has to clear it.
    ASSERT_TRUE(stream.readString(text));
    EXPECT_EQ(text, "");
}

// A string longer than the text's room replaces it as well as a shorter one.
TEST(BinaryStreamTest, StringsReplaceTextsShorterAndLonger)
{
    const std::string longText(40, 'x');
    BinaryStream stream;
    ASSERT_TRUE(stream.writeString(longText));
    ASSERT_TRUE(stream.writeString("abc"));

    // The first read has to enlarge the text and the second to cut it back; neither may leave
    // characters of the former content behind.
    std::string text = "short";
    ASSERT_TRUE(stream.readString(text));
    EXPECT_EQ(text, longText);
    ASSERT_TRUE(stream.readString(text));
    EXPECT_EQ(text, "abc");
    EXPECT_FALSE(stream.hasMoreData());
}

// Whichever part of the string is missing or wrong, the output keeps its former text, so a caller
// does not see half a string.
TEST(BinaryStreamTest, TruncatedOrNegativeStringsFail)
{
    const std::vector<std::vector<uint8_t>> broken = {
        {},                       // no length
        {0x03, 0x61, 0x62, 0x63}, // terminator missing
        {0x05, 0x61},             // bytes missing
        {0x10, 0x00},             // negative length
    };
    for (const auto& bytes : broken) {
        BinaryStream stream;
        load(stream, bytes);
        std::string text = "kept";
        EXPECT_FALSE(stream.readString(text));
        EXPECT_EQ(text, "kept");
    }
}

// Appends grow the buffer to a multiple of 64 bytes and at least double it,
// so that a long write reallocates a few times only.
TEST(BinaryStreamTest, BufferGrowsFrom64BytesByDoubling)
{
    BinaryStream stream;
    EXPECT_EQ(stream.getCapacity(), 0);
    const uint8_t byte = 7;
    stream.writeBytes(&byte, 1);
    EXPECT_EQ(stream.getCapacity(), 64);
    // Brings the length to 64, which fills the room exactly; only the 65th byte doubles it.
    for (int i = 1; i < 64; ++i)
        stream.writeBytes(&byte, 1);
    EXPECT_EQ(stream.getCapacity(), 64);
    stream.writeBytes(&byte, 1);
    EXPECT_EQ(stream.getCapacity(), 128);
    EXPECT_EQ(stream.getLength(), 65);
    // Brings the length from 65 to 129, one more than the 128 bytes of room.
    for (int i = 65; i < 129; ++i)
        stream.writeBytes(&byte, 1);
    EXPECT_EQ(stream.getCapacity(), 256);
    // 129 + 600 = 729 bytes exceed the doubled room of 512, so the capacity is 729 rounded up to a
    // multiple of 64: 12 * 64 = 768.
    const std::string block(600, 'b');
    stream.writeBytes(block.data(), static_cast<int32_t>(block.size()));
    EXPECT_EQ(stream.getCapacity(), 768) << "a block beyond the doubled room takes its own";

    // A million integers take about three million bytes, since each value from 4096 up needs
    // three. Doubling from 64 passes that at 4194304, after 17 growths; growing by 64 bytes at a
    // time would take more than 46000.
    BinaryStream written;
    int32_t growths = 0;
    for (int32_t value = 0; value < 1'000'000; ++value) {
        const int32_t capacity = written.getCapacity();
        written.writeInt(value);
        // The comparison adds 1 when this write changed the capacity and 0 otherwise.
        growths += written.getCapacity() != capacity;
    }
    EXPECT_LE(growths, 20) << written.getLength() << " bytes";

    // What can be read ends at the length, not at the capacity: after three bytes nothing remains,
    // although the buffer has room for more.
    BinaryStream small;
    small.writeBytes("abc", 3);
    uint8_t read = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(small.readByte(read));
    EXPECT_FALSE(small.hasMoreData());
}

// Integers written into the last bytes of the room, fewer than the word an
// integer is written in, fill it without growing it; the next one grows it.
TEST(BinaryStreamTest, IntegersFillTheLastBytesOfTheRoom)
{
    BinaryStream stream;
    // 58 bytes leave six of the 64, and 4096, 16 and 1 take 3 + 2 + 1 bytes, which fills the room
    // to the last byte.
    const std::vector<uint8_t> filler(58, 0x66);
    stream.writeBytes(filler.data(), static_cast<int32_t>(filler.size()));
    ASSERT_EQ(stream.getCapacity(), 64);
    for (int32_t value : {4096, 16, 1})
        ASSERT_TRUE(stream.writeInt(value));
    EXPECT_EQ(stream.getLength(), 64);
    EXPECT_EQ(stream.getCapacity(), 64);
    // The encoding of -1 is one byte, the 65th, so this write has to double the room and carry the
    // earlier bytes over unchanged.
    ASSERT_TRUE(stream.writeInt(-1));
    EXPECT_EQ(stream.getCapacity(), 128);
    EXPECT_EQ(bytesOf(stream), (filler + std::vector<uint8_t>{0x40, 0x00, 0x01, 0x20, 0x01, 0x01, 0x10}));

    // Reading the filler moves the position to the first integer. The loop below then ends with
    // the read that finds no bytes left.
    std::vector<uint8_t> skipped(filler.size());
    ASSERT_TRUE(stream.readBytes(skipped.data(), static_cast<int32_t>(skipped.size())));
    std::vector<int32_t> read;
    int32_t value = 0;
    while (stream.readInt(value))
        read.push_back(value);
    EXPECT_EQ(read, (std::vector<int32_t>{4096, 16, 1, -1}));
}

// Without a buffer, the length asked for becomes the capacity as it is, 10 for 10. With one, the
// capacity becomes the length rounded up to a multiple of 64, which enlarges it for 130 (192) and
// shrinks it again for 3 (64).
TEST(BinaryStreamTest, SetLengthSizesTheBufferByWhetherOneExists)
{
    BinaryStream fresh;
    ASSERT_TRUE(fresh.setLength(10));
    EXPECT_EQ(fresh.getCapacity(), 10);
    EXPECT_EQ(fresh.getLength(), 10);

    BinaryStream grown;
    grown.writeBytes("x", 1);
    ASSERT_TRUE(grown.setLength(130));
    EXPECT_EQ(grown.getCapacity(), 192);
    ASSERT_TRUE(grown.setLength(3));
    EXPECT_EQ(grown.getCapacity(), 64);

    BinaryStream none;
    // Starts from a meaningless pointer and length, so that the null and zero below can come only
    // from getData, which resets both outputs when there is no buffer.
    const uint8_t* data = reinterpret_cast<const uint8_t*>(1);
    int32_t length = 5;
    EXPECT_FALSE(none.getData(data, length));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0);
}

// A pair is two compact integers, yet reading one is refused unless four bytes remain, even where
// the pair itself would fit in two. A failure leaves the position where it was.
TEST(BinaryStreamTest, IntPairsNeedFourBytesRemaining)
{
    std::pair<int32_t, int32_t> pair{9, 9};
    BinaryStream two;
    load(two, {0x01, 0x02});
    EXPECT_FALSE(two.readIntPair(pair));
    EXPECT_EQ(two.getReadPosition(), 0);
    EXPECT_EQ(pair, std::make_pair(9, 9));

    BinaryStream four;
    // The two zeros are there to meet the minimum. The pair takes two bytes and leaves them
    // unread.
    load(four, {0x01, 0x02, 0x00, 0x00});
    ASSERT_TRUE(four.readIntPair(pair));
    EXPECT_EQ(pair, std::make_pair(1, 2));
    EXPECT_EQ(four.getReadPosition(), 2);

    BinaryStream partial;
    // Meets the minimum but fails inside the second integer: 0x60 announces three bytes and two
    // are there. The first integer lies before that point, so position 0 shows that the whole pair
    // is given back.
    load(partial, {0x01, 0x60, 0x00, 0x00});
    EXPECT_FALSE(partial.readIntPair(pair));
    EXPECT_EQ(partial.getReadPosition(), 0);
}

// Unlike readInt, these readers consume nothing when bytes are missing.
TEST(BinaryStreamTest, FixedWidthReadersAreLittleEndianAndAllOrNothing)
{
    BinaryStream stream;
    // One plain byte, then 34 12 as 0x1234 and 78 56 34 12 as 0x12345678, then a text led by a
    // single length byte and without a terminating zero.
    load(stream, {0x2A, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x02, 'h', 'i'});
    uint8_t byte = 0;
    int16_t half = 0;
    int32_t word = 0;
    std::string text;
    ASSERT_TRUE(stream.readByte(byte));
    ASSERT_TRUE(stream.readInt16(half));
    ASSERT_TRUE(stream.readInt32(word));
    ASSERT_TRUE(stream.readByteString(text));
    EXPECT_EQ(byte, 0x2A);
    EXPECT_EQ(half, 0x1234);
    EXPECT_EQ(word, 0x12345678);
    EXPECT_EQ(text, "hi");
    EXPECT_FALSE(stream.readByte(byte));

    BinaryStream shortWord;
    load(shortWord, {1, 2, 3});
    EXPECT_FALSE(shortWord.readInt32(word));
    EXPECT_EQ(shortWord.getReadPosition(), 0);

    BinaryStream longText;
    load(longText, {0x80, 'a'});
    EXPECT_FALSE(longText.readByteString(text));
    BinaryStream cutText;
    // Three characters are announced and one is there; the length byte is given back as well.
    load(cutText, {0x03, 'a'});
    EXPECT_FALSE(cutText.readByteString(text));
    EXPECT_EQ(cutText.getReadPosition(), 0);
}

// Skipping moves on by the bytes asked for when that many remain, and by
// nothing otherwise.
TEST(BinaryStreamTest, SkippingMovesOnOnlyWithinTheBytesLeft)
{
    BinaryStream stream;
    load(stream, {1, 2, 3, 4});
    ASSERT_TRUE(stream.skipBytes(3));
    EXPECT_EQ(stream.getReadPosition(), 3);
    // One byte is left, so skipping two is refused as a whole, and a negative number cannot move
    // the position back.
    EXPECT_FALSE(stream.skipBytes(2));
    EXPECT_FALSE(stream.skipBytes(-1));
    EXPECT_EQ(stream.getReadPosition(), 3);
    ASSERT_TRUE(stream.skipBytes(1));
    EXPECT_FALSE(stream.hasMoreData());
}

TEST(ContainerTest, WritesCountThenElements)
{
    BinaryStream stream;
    ASSERT_TRUE(ContainerWriter<std::vector<int32_t>>(stream).write({1, 2, 3}));
    EXPECT_EQ(bytesOf(stream), (std::vector<uint8_t>{0x03, 0x01, 0x02, 0x03}));

    BinaryStream map;
    using TextMap = std::map<int32_t, std::string>;
    // The pairs are given out of order, but std::map holds them by key, so key 1 is written first.
    // Each key is followed directly by its value.
    ASSERT_TRUE(ContainerWriter<TextMap>(map).write({{2, "b"}, {1, "a"}}));
    EXPECT_EQ(bytesOf(map), (std::vector<uint8_t>{0x02, 0x01, 0x01, 'a', 0x00, 0x02, 0x01, 'b', 0x00}));
}

TEST(ContainerTest, ReaderKeepsWhatItReadBeforeFailing)
{
    BinaryStream stream;
    // Announces five elements and holds two; those two stay in the list although the read fails.
    load(stream, {0x05, 0x01, 0x02});
    std::vector<int32_t> elements;
    EXPECT_FALSE(ContainerReader<std::vector<int32_t>>(stream).read(elements));
    EXPECT_EQ(elements, (std::vector<int32_t>{1, 2}));

    BinaryStream negative;
    // A count of -1 reads as no elements and succeeds. The list is not cleared: the two elements
    // of the failed read above are still in it.
    load(negative, {0x10});
    EXPECT_TRUE(ContainerReader<std::vector<int32_t>>(negative).read(elements));
    EXPECT_EQ(elements.size(), 2u);
}

// A count from outside takes no room: the list grows only by the elements
// that are there. Five-byte elements make the bytes left cover the count
// without holding that many elements.
TEST(ContainerTest, ReaderTakesNoRoomForTheCountItRead)
{
    struct Case
    {
        int32_t count;
        std::vector<int32_t> elements;
    };
    std::vector<int32_t> wide(40, INT32_MAX);
    // The first count exceeds the bytes left by far. The second, 200, equals the 40 * 5 bytes
    // present and would pass a check against the bytes alone. The third falls short by a single
    // element, 16 of 17.
    for (const Case& sample : {Case{INT32_MAX, {1, 2}}, Case{200, wide}, Case{17, std::vector<int32_t>(16, -7)}}) {
        BinaryStream stream;
        stream.writeCount(sample.count);
        for (int32_t element : sample.elements)
            stream.writeInt(element);
        std::vector<int32_t> elements;
        EXPECT_FALSE(ContainerReader<std::vector<int32_t>>(stream).read(elements));
        EXPECT_EQ(elements, sample.elements);
        // For the 40 wide elements the limit is 80, which room reserved for the count of 200 would
        // break; ordinary growth by doubling stays below it at 64.
        EXPECT_LT(elements.capacity(), 2 * sample.elements.size());
    }
}

TEST(ContainerTest, MapReaderKeepsTheFirstOfADuplicateKey)
{
    BinaryStream stream;
    // Two entries, both with key 1: the value 5 is kept, and 6 is read but dropped.
    load(stream, {0x02, 0x01, 0x05, 0x01, 0x06});
    std::map<int32_t, int32_t> elements;
    using IntMap = std::map<int32_t, int32_t>;
    ASSERT_TRUE(ContainerReader<IntMap>(stream).read(elements));
    EXPECT_EQ(elements, (std::map<int32_t, int32_t>{{1, 5}}));
}

// The three lists share one stream, so a reader that takes a byte too many or too few spoils the
// ones after it. An empty text, an empty list and an empty block are included, since they consist
// of little more than a length.
TEST(ContainerTest, RecordElementsRoundTrip)
{
    using Record = std::tuple<int32_t, int32_t, bool, bool, std::string, std::vector<int32_t>>;
    using PairsRecord = std::tuple<int32_t, std::vector<std::pair<int32_t, int32_t>>>;
    const std::vector<Record> records = {{1, -2, true, false, "name", {4, 5}}, {0, 0, false, true, "", {}}};
    const std::vector<PairsRecord> pairs = {{7, {{1, 2}, {3, 4}}}};
    const std::vector<ByteBuffer> blocks = {{{0x00, 0xFF, 0x10}}, {}};

    BinaryStream stream;
    ASSERT_TRUE(ContainerWriter<std::vector<Record>>(stream).write(records));
    ASSERT_TRUE(ContainerWriter<std::vector<PairsRecord>>(stream).write(pairs));
    ASSERT_TRUE(ContainerWriter<std::vector<ByteBuffer>>(stream).write(blocks));

    std::vector<Record> readRecords;
    std::vector<PairsRecord> readPairs;
    std::vector<ByteBuffer> readBlocks;
    ASSERT_TRUE(ContainerReader<std::vector<Record>>(stream).read(readRecords));
    ASSERT_TRUE(ContainerReader<std::vector<PairsRecord>>(stream).read(readPairs));
    ASSERT_TRUE(ContainerReader<std::vector<ByteBuffer>>(stream).read(readBlocks));
    EXPECT_EQ(readRecords, records);
    EXPECT_EQ(readPairs, pairs);
    EXPECT_EQ(readBlocks, blocks);
    EXPECT_FALSE(stream.hasMoreData());
}

TEST(ContainerTest, FlagsReadAnyNonZeroAsTrue)
{
    BinaryStream stream;
    load(stream, {0x07});
    bool flag = false;
    ASSERT_TRUE(readElement(stream, flag));
    EXPECT_TRUE(flag);
}

TEST(ContainerTest, ByteBlockLongerThanTheStreamFailsBeforeAllocating)
{
    BinaryStream stream;
    // A length of 2147483647 with two bytes behind it.
    load(stream, {0x8F, 0xFF, 0xFF, 0xFF, 0x07, 0xAA, 0xBB});
    ByteBuffer block;
    EXPECT_FALSE(readElement(stream, block));
    EXPECT_TRUE(block.bytes.empty());

    BinaryStream negative;
    // A length of -1 is refused for a block, unlike the negative count of a list, which reads as
    // empty.
    load(negative, {0x10, 0xAA});
    EXPECT_FALSE(readElement(negative, block));
}
