#include "common/db/fixedcodedecoder.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

// The codes' bits come first in the stream, each code most significant bit
// first; a table of the next kLiteralBits bits names the symbol they begin
// with and the code's length.
constexpr int kLiteralBits = 9;
constexpr int kDistanceBits = 5;
constexpr uint32_t kEndOfBlock = 256;
constexpr int32_t kFirstLength = 257;
constexpr int32_t kLengthSymbols = 29;
constexpr int32_t kDistanceSymbols = 30;
constexpr uint32_t kFixedBlockType = 1;
constexpr int kCheckBytes = 4;
// Literals of at most nine bits each that 56 buffered bits hold.
constexpr int kLiteralsPerRefill = 6;
// Literals of eight bits each that 56 buffered bits hold, and the bytes that
// a run of them writes at once.
constexpr int kEightBitRun = 7;
constexpr int64_t kEightBitRunBytes = 8;
// The code length of the literals 0-143, most bytes of text and small numbers.
constexpr int kEightBitCode = 8;

// A table entry: the symbol in the low 16 bits, the code's length above.
using FixedCode = uint32_t;

constexpr FixedCode fixedCode(uint32_t symbol, int length)
{
    return symbol | (static_cast<uint32_t>(length) << 16);
}
constexpr uint32_t symbolOf(FixedCode code)
{
    return code & 0xFFFFu;
}
constexpr int lengthOf(FixedCode code)
{
    return static_cast<int>(code >> 16);
}

constexpr uint32_t reversedBits(uint32_t code, int length)
{
    uint32_t reversed = 0;
    for (int i = 0; i < length; ++i)
        reversed |= ((code >> i) & 1u) << (length - 1 - i);
    return reversed;
}

// Deflate's fixed literal/length code: 0-143 in eight bits from 0x30,
// 144-255 in nine from 0x190, 256-279 in seven from 0, 280-287 in eight
// from 0xC0.
constexpr std::array<FixedCode, 1u << kLiteralBits> literalCodeTable()
{
    std::array<FixedCode, 1u << kLiteralBits> table{};
    for (uint32_t symbol = 0; symbol < 288; ++symbol) {
        int length = 8;
        uint32_t code = 0x30 + symbol;
        if (symbol >= 144 && symbol < 256) {
            length = 9;
            code = 0x190 + (symbol - 144);
        } else if (symbol >= 256 && symbol < 280) {
            length = 7;
            code = symbol - 256;
        } else if (symbol >= 280) {
            code = 0xC0 + (symbol - 280);
        }
        const uint32_t reversed = reversedBits(code, length);
        for (uint32_t fill = 0; fill < (1u << (kLiteralBits - length)); ++fill)
            table[reversed | (fill << length)] = fixedCode(symbol, length);
    }
    return table;
}

constexpr std::array<FixedCode, 1u << kLiteralBits> kLiteralCodes = literalCodeTable();

// Deflate's fixed distance code: the five bits of each code, read least
// significant first, name the symbol of their reversed value.
constexpr std::array<uint8_t, 1u << kDistanceBits> distanceCodeTable()
{
    std::array<uint8_t, 1u << kDistanceBits> table{};
    for (uint32_t bits = 0; bits < table.size(); ++bits)
        table[bits] = static_cast<uint8_t>(reversedBits(bits, kDistanceBits));
    return table;
}

constexpr std::array<uint8_t, 1u << kDistanceBits> kDistanceCodes = distanceCodeTable();

constexpr uint16_t kLengthBases[kLengthSymbols] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtraBits[kLengthSymbols] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBases[kDistanceSymbols] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                       33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                       1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtraBits[kDistanceSymbols] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                          6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The stream's bits, least significant first, from a buffer that keeps up to
// 64 of them.
class BitInput
{
public:
    BitInput(const uint8_t* next, const uint8_t* end) : mNext(next), mEnd(end) {}

    // Buffers as many bits as fit: at least 56 while eight bytes are left.
    void refill()
    {
        if (mEnd - mNext >= 8) {
            // Eight bytes at once; the bytes of them that fit are taken.
            mBits |= loadLittleEndian64(mNext) << mCount;
            mNext += (63 - mCount) >> 3;
            mCount |= 56;
            return;
        }
        while (mCount <= 56 && mNext < mEnd) {
            mBits |= static_cast<uint64_t>(*mNext++) << mCount;
            mCount += 8;
        }
    }
    bool holds(int n) const { return mCount >= n; }
    uint32_t peek(int n) const { return peekAfter(0, n); }
    // The whole buffer: only the bits held count.
    uint64_t peekWord() const { return mBits; }
    // The n bits that follow the next skipped ones.
    uint32_t peekAfter(int skipped, int n) const
    {
        return static_cast<uint32_t>((mBits >> skipped) & ((uint64_t{1} << n) - 1));
    }
    void drop(int n)
    {
        mBits >>= n;
        mCount -= n;
    }
    uint32_t take(int n)
    {
        const uint32_t bits = peek(n);
        drop(n);
        return bits;
    }
    // The first byte after the bits taken so far, a partial byte skipped.
    const uint8_t* nextWholeByte() const { return mNext - mCount / 8; }
    const uint8_t* end() const { return mEnd; }

private:
    static uint64_t loadLittleEndian64(const uint8_t* bytes)
    {
        uint64_t word = 0;
        std::memcpy(&word, bytes, sizeof word);
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap64(word);
        return word;
    }

    const uint8_t* mNext;
    const uint8_t* mEnd;
    uint64_t mBits = 0;
    int mCount = 0;
};

// Method 8 with a window zlib's default inflate accepts, the check of both
// bytes, and no preset dictionary.
bool isPlainZlibHeader(uint8_t method, uint8_t flags)
{
    constexpr uint8_t kDeflateMethod = 8;
    constexpr uint8_t kLargestWindow = 7;
    constexpr uint8_t kPresetDictionary = 0x20;
    return (method & 0x0F) == kDeflateMethod && (method >> 4) <= kLargestWindow
        && ((method << 8) | flags) % 31 == 0 && (flags & kPresetDictionary) == 0;
}

// The eight-bit codes of the literals 0-143 run from 0x30 to 0xBF; no other
// code begins with those eight bits.
constexpr uint32_t kFirstEightBitCode = 0x30;
constexpr uint32_t kEightBitLiterals = 144;
constexpr uint64_t kEveryByte = 0x0101010101010101u;

// Each byte of the word with its bits in reverse order.
uint64_t bytesReversed(uint64_t word)
{
    word = ((word >> 1) & (0x55 * kEveryByte)) | ((word & (0x55 * kEveryByte)) << 1);
    word = ((word >> 2) & (0x33 * kEveryByte)) | ((word & (0x33 * kEveryByte)) << 2);
    return ((word >> 4) & (0x0F * kEveryByte)) | ((word & (0x0F * kEveryByte)) << 4);
}

// The code in the low byte, reversed, is one of a literal 0-143.
bool isEightBitLiteral(uint64_t codes)
{
    return (codes & 0xFFu) - kFirstEightBitCode < kEightBitLiterals;
}

// Literals of eight-bit codes in a row, at most kEightBitRun, which the
// buffered bits hold; the output room must hold eight bytes. Read eight bits
// at a time and reversed, each such code is its literal plus 0x30: all eight
// bytes are turned into literals at once and written, and those up to the
// first other code are counted. That code stays in the buffer. Answers the
// number taken.
int takeEightBitLiterals(BitInput& bits, uint8_t* out)
{
    const uint64_t codes = bytesReversed(bits.peekWord());
    // A byte below 0x30 borrows from the next one, which lies beyond it and
    // is not counted.
    uint64_t literals = codes - kFirstEightBitCode * kEveryByte;
    if constexpr (std::endian::native == std::endian::big)
        literals = __builtin_bswap64(literals);
    std::memcpy(out, &literals, sizeof literals);
    int taken = 0;
    while (taken < kEightBitRun && isEightBitLiteral(codes >> (taken * kEightBitCode)))
        ++taken;
    bits.drop(taken * kEightBitCode);
    return taken;
}

// Matches up to this length are copied byte by byte.
constexpr int64_t kShortMatch = 16;

// The length bytes from distance bytes back to the bytes at to. A match may
// overlap the bytes it produces, repeating the last distance bytes: it is
// copied in pieces that do not overlap, each as long as the bytes from the
// match's start to the piece, which repeat with that period.
void copyMatch(uint8_t* to, int64_t distance, int64_t length)
{
    const uint8_t* from = to - distance;
    // The short matches of small records byte by byte, which repeats the
    // bytes of an overlapping match as it goes: a call of memcpy costs more.
    if (length <= kShortMatch) {
        for (int64_t i = 0; i < length; ++i)
            to[i] = from[i];
        return;
    }
    for (int64_t period = distance; length > 0;) {
        const int64_t piece = std::min(period, length);
        std::memcpy(to, from, static_cast<size_t>(piece));
        to += piece;
        length -= piece;
        period += piece;
    }
}

// One block's symbols after its header, up to its end-of-block code; false
// on a code fixed blocks do not use, a distance before the first byte, output
// beyond the room or a stream that ends first.
bool decodeFixedBlock(BitInput& bits, uint8_t* out, int64_t room, int64_t& produced)
{
    for (;;) {
        // Every table entry names a code: the fixed code is complete. A
        // refill costs more than a literal, so the literals that the
        // buffered bits hold are taken before the next.
        bits.refill();
        if (!bits.holds(kLiteralBits))
            return false;
        if (room - produced >= kEightBitRunBytes && bits.holds(kEightBitRun * kEightBitCode)) {
            const int taken = takeEightBitLiterals(bits, out + produced);
            produced += taken;
            if (taken > 0)
                continue;
        }
        FixedCode code = kLiteralCodes[bits.peek(kLiteralBits)];
        if (symbolOf(code) < kEndOfBlock) {
            for (int literals = 1;; ++literals) {
                if (produced >= room)
                    return false;
                out[produced++] = static_cast<uint8_t>(symbolOf(code));
                // A literal's code takes eight or nine bits: the code after
                // it is looked up at both places while its length is read.
                const FixedCode afterEight = kLiteralCodes[bits.peekAfter(8, kLiteralBits)];
                const FixedCode afterNine = kLiteralCodes[bits.peekAfter(9, kLiteralBits)];
                bits.drop(lengthOf(code));
                if (literals == kLiteralsPerRefill || !bits.holds(kLiteralBits))
                    break;
                code = lengthOf(code) == 8 ? afterEight : afterNine;
                if (symbolOf(code) >= kEndOfBlock)
                    break;
            }
            continue;
        }
        bits.drop(lengthOf(code));
        if (symbolOf(code) == kEndOfBlock)
            return true;
        // A length code, its extra bits, a distance code and its extra bits
        // take at most 32 bits after the refill above.
        const auto lengthIndex = static_cast<int32_t>(symbolOf(code)) - kFirstLength;
        if (lengthIndex >= kLengthSymbols || !bits.holds(kLengthExtraBits[lengthIndex] + kDistanceBits))
            return false;
        const int64_t length = kLengthBases[lengthIndex] + bits.take(kLengthExtraBits[lengthIndex]);
        const auto distanceIndex = static_cast<int32_t>(kDistanceCodes[bits.take(kDistanceBits)]);
        if (distanceIndex >= kDistanceSymbols || !bits.holds(kDistanceExtraBits[distanceIndex]))
            return false;
        const int64_t distance = kDistanceBases[distanceIndex] + bits.take(kDistanceExtraBits[distanceIndex]);
        if (distance > produced || room - produced < length)
            return false;
        copyMatch(out + produced, distance, length);
        produced += length;
    }
}

} // namespace

bool FixedCodeDecoder::decode(const uint8_t* bytes, int32_t length, uint8_t* out, int64_t room, int64_t& plainLength)
{
    if (length < 2 || !isPlainZlibHeader(bytes[0], bytes[1]))
        return false;
    BitInput bits(bytes + 2, bytes + length);
    int64_t produced = 0;
    bool last = false;
    while (!last) {
        bits.refill();
        if (!bits.holds(3))
            return false;
        last = bits.take(1) != 0;
        if (bits.take(2) != kFixedBlockType || !decodeFixedBlock(bits, out, room, produced))
            return false;
    }
    const uint8_t* check = bits.nextWholeByte();
    if (bits.end() - check < kCheckBytes)
        return false;
    const uint32_t stored = (static_cast<uint32_t>(check[0]) << 24) | (static_cast<uint32_t>(check[1]) << 16)
                          | (static_cast<uint32_t>(check[2]) << 8) | check[3];
    if (stored != adler32(1, out, static_cast<uInt>(produced)))
        return false;
    plainLength = produced;
    return true;
}
