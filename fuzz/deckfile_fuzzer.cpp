// Feeds arbitrary bytes to the readers of the old deck files and of their
// card-number mapping, as a player's file would reach them. The first byte
// picks the reader; the readers must never crash, read outside the bytes or
// accept a quantity above their bound or more cards than a deck holds.

#include "common/property/deck.h"
#include "rules/property/vxdeckfilereader.h"
#include "unloggedruns.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool prepared = [] {
        discardErrorLogs();
        return true;
    }();
    (void)prepared;
    if (size == 0 || size > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return 0;
    const uint8_t* bytes = data + 1;
    const auto length = static_cast<int32_t>(size - 1);
    if (data[0] & 1) {
        std::map<int32_t, int32_t> mapping;
        VXDeckFileReader::readMapping(bytes, length, mapping);
        return 0;
    }
    VXDeckFileReader::DeckFile deck;
    if (VXDeckFileReader::readDeck(bytes, length, deck) != VXDeckFileReader::Result::kRead)
        return 0;
    int64_t cards = 0;
    for (const VXDeckFileReader::Entry& entry : deck.entries) {
        if (entry.quantity > VXDeckFileReader::kMaxQuantity)
            std::abort();
        cards += std::max(entry.quantity, 0);
    }
    if (cards > Deck::kMaxCards)
        std::abort();
    return 0;
}
