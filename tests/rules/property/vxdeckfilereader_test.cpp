#include "rules/property/vxdeckfilereader.h"

#include <gtest/gtest.h>

#include <climits>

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
