#include "common/db/fixedcodedecoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The zlib stream of the plain bytes at the level with the strategy, after
// the preset dictionary when one is given.
Bytes zlibStream(const Bytes& plain, int level, int strategy, const Bytes& dictionary = {})
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, 15, 8, strategy), Z_OK);
    if (!dictionary.empty()) {
        EXPECT_EQ(deflateSetDictionary(&stream, dictionary.data(), static_cast<uInt>(dictionary.size())), Z_OK);
    }
    Bytes stored(deflateBound(&stream, static_cast<uLong>(plain.size())));
    stream.next_in = const_cast<Bytef*>(plain.data());
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = stored.data();
    stream.avail_out = static_cast<uInt>(stored.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    stored.resize(stream.total_out);
    deflateEnd(&stream);
    return stored;
}

// What zlib's uncompress gives within the room; nothing when it fails.
std::optional<Bytes> zlibPlain(const Bytes& stored, int64_t room)
{
    Bytes plain(static_cast<size_t>(room) + 1);
    uLongf plainSize = static_cast<uLongf>(room);
    if (uncompress(plain.data(), &plainSize, stored.data(), static_cast<uLong>(stored.size())) != Z_OK)
        return std::nullopt;
    plain.resize(plainSize);
    return plain;
}

std::optional<Bytes> decoded(const Bytes& stored, int64_t room)
{
    Bytes plain(static_cast<size_t>(room) + 1);
    int64_t plainLength = -1;
    if (!FixedCodeDecoder::decode(stored.data(), static_cast<int32_t>(stored.size()), plain.data(), room, plainLength))
        return std::nullopt;
    plain.resize(static_cast<size_t>(plainLength));
    return plain;
}

Bytes textBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Every byte value, runs that make overlapping matches, and text long enough
// for several blocks with repeats far apart that make long distances.
const std::vector<std::pair<const char*, Bytes>>& plainFixtures()
{
    static const std::vector<std::pair<const char*, Bytes>> fixtures = [] {
        Bytes everyByte;
        for (int round = 0; round < 3; ++round) {
            for (int value = 255; value >= 0; --value)
                everyByte.push_back(static_cast<uint8_t>(value));
        }
        std::minstd_rand random(11);
        Bytes farRepeats;
        for (int i = 0; i < 40000; ++i)
            farRepeats.push_back(static_cast<uint8_t>('a' + random() % 16));
        const Bytes farBack(farRepeats.end() - 32000, farRepeats.end() - 31000);
        farRepeats.insert(farRepeats.end(), farBack.begin(), farBack.end());
        return std::vector<std::pair<const char*, Bytes>>{
            {"empty", {}},
            {"one byte", {0x2A}},
            {"card record", textBytes("Generated card 4711, a title, a type and three actions 4711 4712 4713")},
            {"every byte value", everyByte},
            {"one long run", Bytes(5000, 0x41)},
            {"short runs", textBytes("abababababcabcabcabcabcdabcdabcd-----------------xyzxyzxyz")},
            {"far repeats", farRepeats},
        };
    }();
    return fixtures;
}

} // namespace

// Streams of fixed codes, as zlib writes them for small records and with the
// fixed strategy at every level, decode to their plain bytes within a room
// that holds them exactly; one byte less, and the decoder declines as zlib
// fails.
TEST(FixedCodeDecoderTest, FixedCodeStreamsDecodeToTheirPlainBytes)
{
    for (const auto& [name, plain] : plainFixtures()) {
        for (int level : {1, 6, 9}) {
            SCOPED_TRACE(std::string(name) + " at level " + std::to_string(level));
            const Bytes stored = zlibStream(plain, level, Z_FIXED);
            const auto size = static_cast<int64_t>(plain.size());
            EXPECT_EQ(decoded(stored, size), plain);
            EXPECT_EQ(decoded(stored, size + 100), plain);
            // zlib's uncompress treats a room of nothing apart.
            if (size > 1) {
                EXPECT_EQ(zlibPlain(stored, size - 1), std::nullopt);
                EXPECT_EQ(decoded(stored, size - 1), std::nullopt);
            }
        }
    }
    const Bytes card = plainFixtures()[2].second;
    Bytes stored(compressBound(static_cast<uLong>(card.size())));
    uLongf storedSize = stored.size();
    ASSERT_EQ(compress(stored.data(), &storedSize, card.data(), static_cast<uLong>(card.size())), Z_OK);
    stored.resize(storedSize);
    EXPECT_EQ(decoded(stored, static_cast<int64_t>(card.size())), card) << "a record as the stores write it";
}

// Stored and dynamic blocks and a preset dictionary are zlib's to decode.
TEST(FixedCodeDecoderTest, DeclinesOtherStreams)
{
    // Letters of a small alphabet: dynamic codes of two bits pay.
    std::minstd_rand random(7);
    Bytes text;
    for (int i = 0; i < 3000; ++i)
        text.push_back(static_cast<uint8_t>('a' + random() % 4));
    const Bytes dynamic = zlibStream(text, 9, Z_DEFAULT_STRATEGY);
    ASSERT_EQ((dynamic[2] >> 1) & 3, 2) << "the first block has dynamic codes";
    ASSERT_EQ(zlibPlain(dynamic, 4000), text);
    EXPECT_EQ(decoded(dynamic, 4000), std::nullopt) << "dynamic codes";
    const Bytes stored = zlibStream(text, 0, Z_DEFAULT_STRATEGY);
    ASSERT_EQ(zlibPlain(stored, 4000), text);
    EXPECT_EQ(decoded(stored, 4000), std::nullopt) << "stored block";

    const Bytes words = textBytes("words");
    const Bytes withDictionary = zlibStream(words, 6, Z_FIXED, words);
    ASSERT_EQ((withDictionary[1] & 0x20), 0x20) << "the header announces the dictionary";
    EXPECT_EQ(decoded(withDictionary, 100), std::nullopt) << "preset dictionary";
    EXPECT_EQ(decoded({}, 100), std::nullopt) << "no bytes";
}

// Every stream one bit or some bytes away from a fixed-code stream: the
// decoder gives exactly what zlib gives when zlib succeeds, and declines
// when zlib fails.
TEST(FixedCodeDecoderTest, DamagedStreamsGiveZlibsResult)
{
    const Bytes plain = textBytes("abcabcabc, Generated card 12, type 5, actions 12 13 14; abcabcabc");
    const Bytes intact = zlibStream(plain, 6, Z_FIXED);
    const auto room = static_cast<int64_t>(plain.size()) + 1;
    std::vector<Bytes> damaged;
    for (size_t bit = 0; bit < intact.size() * 8; ++bit) {
        Bytes flipped = intact;
        flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        damaged.push_back(flipped);
    }
    for (size_t length = 0; length < intact.size(); ++length)
        damaged.emplace_back(intact.begin(), intact.begin() + static_cast<std::ptrdiff_t>(length));
    Bytes longer = intact;
    longer.push_back(0x00);
    damaged.push_back(longer);

    int accepted = 0;
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE("variant " + std::to_string(i));
        const std::optional<Bytes> expected = zlibPlain(damaged[i], room);
        EXPECT_EQ(decoded(damaged[i], room), expected);
        accepted += expected.has_value() ? 1 : 0;
    }
    EXPECT_GT(accepted, 0) << "some variants, trailing bytes or padding bits, are still intact";
}
