#pragma once

#include <cstdint>
#include <map>
#include <vector>

// The readers of the old deck files (".dek") and of the mapping from their
// card numbers to archetype ids. Both take the whole file's bytes and never
// read outside them.
class VXDeckFileReader
{
public:
    // Above this many copies of one card the file is refused.
    static constexpr int32_t kMaxQuantity = 100;

    enum class Result { kRead, kEndsEarly, kQuantityTooLarge, kTooManyCards };

    struct Entry {
        int32_t cardNumber = 0;
        int32_t quantity = 0;
    };
    struct DeckFile {
        // The race id, 0 for none.
        int32_t race = 0;
        std::vector<Entry> entries;
    };

    // The count, then pairs of card number and archetype id, in the stream's
    // compact integers; the first id of a number counts. False when the data
    // end before the count is reached.
    static bool readMapping(const uint8_t* bytes, int32_t length, std::map<int32_t, int32_t>& mapping);
    // Race code, name, entry count and the entries, little-endian; bytes
    // after the last entry are ignored. A file whose quantities add up to
    // more than a deck holds (Deck::kMaxCards) is refused.
    static Result readDeck(const uint8_t* bytes, int32_t length, DeckFile& deck);
    // The race id of the file's race code -1 to -10; 0 for any other code.
    static int32_t raceForCode(int32_t code);
};
