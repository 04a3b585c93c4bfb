#include "common/property/deck.h"
#include "rules/property/vxdeckfilereader.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

// Codes -1 to -10 name the races in the files' own order; every other code,
// the extremes included, names none.
TEST(DeckFileReaderTest, RaceCodesNameTheTenRacesOnly)
{
    const struct {
        int32_t code;
        int32_t race;
    } cases[] = {{-1, 20018}, {-5, 20023}, {-8, 20024}, {-10, 20022}, {0, 0},
                 {-11, 0},    {1, 0},      {INT32_MIN, 0}, {INT32_MAX, 0}};
    for (const auto& each : cases)
        EXPECT_EQ(VXDeckFileReader::raceForCode(each.code), each.race) << each.code;
}

// An entry count beyond the bytes is refused before the entries are made.
TEST(DeckFileReaderTest, ACountBeyondTheBytesEndsEarly)
{
    // Code -8, no name, 32767 entries announced, one given.
    const uint8_t bytes[] = {0xF8, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0x7F, 5, 0, 0, 0, 3, 0, 0, 0};
    VXDeckFileReader::DeckFile deck;
    EXPECT_EQ(VXDeckFileReader::readDeck(bytes, sizeof bytes, deck), VXDeckFileReader::Result::kEndsEarly);
    EXPECT_TRUE(deck.entries.empty());
}

// The quantities may add up to what a deck holds, not more; quantities below
// 1 add nothing.
TEST(DeckFileReaderTest, AFileOfMoreCardsThanADeckHoldsIsRefused)
{
    const auto file = [](const std::vector<int32_t>& quantities) {
        // Code -1, no name, the count, then card number 7 with each quantity.
        std::vector<uint8_t> bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0};
        const auto put = [&bytes](uint32_t value, int size) {
            for (int at = 0; at < size; ++at)
                bytes.push_back(static_cast<uint8_t>(value >> (8 * at)));
        };
        put(static_cast<uint32_t>(quantities.size()), 2);
        for (const int32_t quantity : quantities) {
            put(7, 4);
            put(static_cast<uint32_t>(quantity), 4);
        }
        return bytes;
    };
    std::vector<int32_t> full(Deck::kMaxCards / 100, 100);
    std::vector<int32_t> withNothing = full;
    withNothing.insert(withNothing.end(), {0, -5, INT32_MIN});
    std::vector<int32_t> oneMore = full;
    oneMore.push_back(1);
    const struct {
        const char* what;
        std::vector<int32_t> quantities;
        VXDeckFileReader::Result result;
    } cases[] = {
        {"as many as a deck holds", full, VXDeckFileReader::Result::kRead},
        {"and quantities that add nothing", withNothing, VXDeckFileReader::Result::kRead},
        {"one more", oneMore, VXDeckFileReader::Result::kTooManyCards},
    };
    for (const auto& each : cases) {
        const std::vector<uint8_t> bytes = file(each.quantities);
        VXDeckFileReader::DeckFile deck;
        EXPECT_EQ(VXDeckFileReader::readDeck(bytes.data(), static_cast<int32_t>(bytes.size()), deck), each.result)
            << each.what;
    }
}
