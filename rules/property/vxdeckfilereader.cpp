/*
 * Decodes deck files and card number mappings from memory through a BinaryStream, in which every
 * read can fail and ends the decoding. readDeck turns the race code into a race id and checks
 * counts and quantities as it goes; after a failure its output may be partly filled and must not
 * be used.
 */
#include "rules/property/vxdeckfilereader.h"

#include "common/all/binarystream.h"
#include "common/property/deck.h"

#include <algorithm>
#include <iterator>

namespace {

// Android, Clave, Ferrier, Human, Kej, Omior, Silica, Thrass, Zhikanii, Ixa.
constexpr int32_t kRacesByCode[] = {20018, 20019, 20020, 20021, 20023, 20026, 20017, 20024, 20025, 20022};
constexpr int32_t kEntryBytes = 8;

} // namespace

bool VXDeckFileReader::readMapping(const uint8_t* bytes, int32_t length, std::map<int32_t, int32_t>& mapping)
{
    BinaryStream stream;
    if (length > 0 && !stream.setData(bytes, length))
        return false;
    int32_t count = 0;
    if (!stream.readCount(count))
        return false;
    for (int32_t entry = 0; entry < count; ++entry) {
        int32_t cardNumber = 0;
        int32_t archetypeId = 0;
        if (!stream.readInt(cardNumber) || !stream.readInt(archetypeId))
            return false;
        mapping.emplace(cardNumber, archetypeId);
    }
    return true;
}

VXDeckFileReader::Result VXDeckFileReader::readDeck(const uint8_t* bytes, int32_t length, DeckFile& deck)
{
    BinaryStream stream;
    if (length > 0 && !stream.setData(bytes, length))
        return Result::kEndsEarly;
    int32_t code = 0;
    uint8_t nameLength = 0;
    int16_t count = 0;
    // The length is a single byte, at most 255, so the name always fits. It is read only to reach
    // the count behind it.
    uint8_t name[UINT8_MAX];
    if (!stream.readInt32(code) || !stream.readBytes(&nameLength, 1) || !stream.readBytes(name, nameLength)
        || !stream.readInt16(count))
        return Result::kEndsEarly;
    deck.race = raceForCode(code);
    deck.entries.clear();
    if (count <= 0)
        return Result::kRead;
    // Checked before the resize, so a false count cannot cause a large allocation: 20 remaining
    // bytes hold 2 entries, and a count of 3 is refused.
    if (stream.remaining() / kEntryBytes < count)
        return Result::kEndsEarly;
    deck.entries.resize(static_cast<size_t>(count));
    int32_t cards = 0;
    for (Entry& entry : deck.entries) {
        if (!stream.readInt32(entry.cardNumber) || !stream.readInt32(entry.quantity))
            return Result::kEndsEarly;
        if (entry.quantity > kMaxQuantity)
            return Result::kQuantityTooLarge;
        // Negative quantities add nothing but stay in the entry.
        cards += std::max(entry.quantity, 0);
        if (cards > Deck::kMaxCards)
            return Result::kTooManyCards;
    }
    return Result::kRead;
}

int32_t VXDeckFileReader::raceForCode(int32_t code)
{
    constexpr auto kCodes = static_cast<int32_t>(std::size(kRacesByCode));
    // Code -1 maps to index 0 and -10 to index 9; the range test comes before the negation.
    return code <= -1 && code >= -kCodes ? kRacesByCode[-code - 1] : 0;
}
