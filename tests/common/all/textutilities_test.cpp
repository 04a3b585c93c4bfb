/*
 * Checks the text helpers on tables of inputs and expected results: pronoun and state names,
 * article stripping, replacement, tab-separated fields, event and phase wildcards, the split of
 * the clock, and the marker bit of an ID. Many of these helpers change their argument in place, so
 * the tests pass a copy or a writable array and then look at what is left in it. The field readers
 * share a cursor that each call moves on, which makes the order of calls part of the expected
 * result. The clock tests change a time source shared by the whole program and put it back
 * afterwards.
 */
#include "common/all/clock.h"
#include "common/all/textutilities.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

TEST(TextUtilitiesTest, PronounTablesCoverTheSixPersonsOnly)
{
    struct Row {
        int32_t number;
        const char* subject;
        const char* possessive;
        const char* object;
    };
    // Six numbers have text, with 0 giving "invalid". Number 4 is a gap inside the range and
    // yields an empty string, just as 7 and -1 outside it do.
    const Row rows[] = {
        {0, "invalid", "invalid", "invalid"}, {1, "he", "his", "him"},    {2, "she", "her", "her"},
        {3, "it", "its", "it"},               {4, "", "", ""},            {5, "we", "our", "us"},
        {6, "they", "their", "them"},         {7, "", "", ""},            {-1, "", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        EXPECT_EQ(getSubjectPronoun(row.number), row.subject);
        EXPECT_EQ(getPossessivePronoun(row.number), row.possessive);
        EXPECT_EQ(getObjectPronoun(row.number), row.object);
    }
}

TEST(TextUtilitiesTest, OnlineStateNames)
{
    // The position in the array is the state number, so the order of the names matters: names[2]
    // is what state 2 must give.
    const char* const names[] = {"Invalid", "Offline", "Online",        "Away",
                                 "MakingMatch", "InMatch", "InDeckBuilder", "Trading"};
    for (int32_t number = 0; number < 8; ++number)
        EXPECT_EQ(getOnlineStateName(number), names[number]);
    EXPECT_EQ(getOnlineStateName(8), "");
    EXPECT_EQ(getOnlineStateName(-1), "");
    EXPECT_EQ(getPairName(1, 2), "");
}

TEST(TextUtilitiesTest, StripLeadingArticleRemovesTheFirstArticleThatFits)
{
    const std::pair<std::string, std::string> cases[] = {
        {"the Wyrm", "Wyrm"},
        {"The Wyrm", "The Wyrm"}, // case-sensitive
        {"an Ogre", "Ogre"},      // "a " is tried first but does not fit
        {"a Bat", "Bat"},
        {"il Re", "Re"},
        {"i Re", "Re"},
        {"l' Ombra", "Ombra"},
        {"una Stella", "Stella"},
        {"la la Land", "la Land"}, // one article at most
        {"theatre", "theatre"},    // an article ends with its blank
        {"Sword the Great", "Sword the Great"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        // The helper edits the string in place, and the table entry is const.
        std::string stripped = text;
        stripLeadingArticle(stripped);
        EXPECT_EQ(stripped, expected) << text;
    }
}

TEST(TextUtilitiesTest, ReplaceFirstReplacesOnlyTheFirstOccurrence)
{
    std::string text = "a-b-c";
    replaceFirst(text, "-", "+=");
    EXPECT_EQ(text, "a+=b-c");
    replaceFirst(text, "x", "y");
    EXPECT_EQ(text, "a+=b-c");
}

TEST(TextUtilitiesTest, ReplaceAll)
{
    struct Case {
        const char* text;
        const char* searched;
        const char* replacement;
        const char* expected;
    };
    // Where the replacement does not hold the searched text, the search starts over after each
    // replacement. So "abcabcc" with "abc" to "c" goes to "cabcc" and then "ccc", and "aab" with
    // "ab" to "ba" goes to "aba" and then "baa".
    const Case cases[] = {
        {"aaa", "a", "b", "bbb"},
        {"aaa", "a", "aa", "aaaaaa"}, // the replacement holds the searched text: each one once
        {"aabb", "ab", "", ""},       // the second round finds the "ab" that the first formed
        {"xaaabbby", "ab", "", "xy"},
        {"abcabcc", "abc", "c", "ccc"},
        {"aabcbc", "abc", "", ""},
        {"Hello #name#, #name#!", "#name#", "Ann", "Hello Ann, Ann!"},
        {"x.y.z", ".", "::", "x::y::z"},
        {"abc", "", "x", "abc"}, // an empty searched text changes nothing
        {"abc", "d", "x", "abc"},
        // A replacement of the same length is searched again from the start
        // too: "aaa" gives "baa", whose new "aa" gives "bba".
        {"aaa", "aa", "ba", "bba"},
        {"aab", "ab", "ba", "baa"},
        {"abab", "ab", "ab", "abab"}, // the replacement is the searched text: each one once
        // Rescanning would go on forever here: "abbaa" holds a new "ab", and so
        // does every text that its replacement gives.
        {"aab", "ab", "bbaa", "abbaa"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        replaceAll(text, c.searched, c.replacement);
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.searched << " / " << c.replacement;
    }
}

TEST(TextUtilitiesTest, VectorContains)
{
    const std::vector<int32_t> values = {3, -1, 7};
    EXPECT_TRUE(vectorContains(values, 7));
    EXPECT_TRUE(vectorContains(values, -1));
    EXPECT_FALSE(vectorContains(values, 4));
    EXPECT_FALSE(vectorContains({}, 0));
}

class CurrentTimeTest : public ::testing::Test
{
protected:
    // The fixed time belongs to Clock itself, not to the test object, so without this it would
    // still hold in later tests.
    void TearDown() override { Clock::useSystemTime(); }
};

TEST_F(CurrentTimeTest, SplitsTheClockIntoSecondsAndMilliseconds)
{
    // 1700000000123 milliseconds split into 1700000000 seconds and a rest of 123; the whole second
    // further down must leave a rest of 0.
    Clock::setFixedTime(1700000000123);
    std::pair<int32_t, int32_t> time;
    getCurrentTime(time);
    EXPECT_EQ(time, std::make_pair(1700000000, 123));

    Clock::setFixedTime(1700000001000);
    getCurrentTime(time);
    EXPECT_EQ(time, std::make_pair(1700000001, 0));
}

TEST_F(CurrentTimeTest, FollowsTheSystemClockUnlessFixed)
{
    // Were the fixed time still in force, the seconds would be 0 and far outside the bound below.
    Clock::setFixedTime(5);
    Clock::useSystemTime();
    std::pair<int32_t, int32_t> time;
    getCurrentTime(time);
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // Two seconds of slack, because the clock moves on between the two readings.
    EXPECT_LE(std::llabs(now - time.first), 2);
    EXPECT_GE(time.second, 0);
    EXPECT_LT(time.second, 1000);
}

TEST(TextUtilitiesTest, EventAndPhaseWildcards)
{
    struct Case {
        int32_t first;
        int32_t second;
        bool eventMatch;
        bool phaseMatch;
    };
    // For events 1 is the wildcard and for phases 27, on either side. Neither matches 0, and 0
    // does not even match itself. Each wildcard means nothing to the other function: 27 and 4
    // match as phases but not as events.
    const Case cases[] = {
        {5, 5, true, true},    {3, 5, false, false},  {0, 0, false, false},
        {1, 5, true, false},   {5, 1, true, false},   {1, 0, false, false},
        {27, 4, false, true},  {4, 27, false, true},  {27, 0, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eventMatches(nullptr, c.first, c.second), c.eventMatch) << c.first << ", " << c.second;
        EXPECT_EQ(phaseMatches(nullptr, c.first, c.second), c.phaseMatch) << c.first << ", " << c.second;
    }
}

TEST(TextUtilitiesTest, SplitAtTabCutsTheFieldAndMovesPastTheTab)
{
    // Must be a writable array, as the tab at index 2 is overwritten with a terminator. The cursor
    // then stands at index 3; with no tab left, the second call changes nothing.
    char line[] = "12\t34";
    char* cursor = line;
    splitAtTab(cursor);
    EXPECT_STREQ(line, "12");
    EXPECT_EQ(cursor, line + 3);
    EXPECT_STREQ(cursor, "34");

    splitAtTab(cursor);
    EXPECT_EQ(cursor, line + 3);
    EXPECT_STREQ(cursor, "34");
}

TEST(TextUtilitiesTest, ReadIntFieldReadsEachFieldAndRepeatsTheLast)
{
    // Leading blanks and a plus sign are accepted and reading stops at the first other character,
    // so "  +5x" gives 5 and "abc" gives 0. Numbers out of range are clamped to the nearest limit.
    // The last field has no tab to move past, so 8 comes twice.
    char line[] = "12\t-7\t  +5x\tabc\t99999999999\t-99999999999\t8";
    char* cursor = line;
    const int32_t expected[] = {12, -7, 5, 0, INT32_MAX, INT32_MIN, 8, 8};
    for (int32_t value : expected)
        EXPECT_EQ(readIntField(cursor), value);
}

TEST(TextUtilitiesTest, ReadTextFieldStopsAtTheLineFeed)
{
    char line[] = "Card Played\t2\tthe last field\nnext\tline";
    char* cursor = line;
    EXPECT_EQ(readTextField(cursor), "Card Played");
    EXPECT_EQ(readTextField(cursor), "2");
    EXPECT_EQ(readTextField(cursor), "the last field");
    EXPECT_EQ(readTextField(cursor), "the last field");

    // The line feed comes before the tab, so the field ends there and the cursor stays, although a
    // tab follows in the next line.
    char early[] = "one\ntwo\tthree";
    cursor = early;
    EXPECT_EQ(readTextField(cursor), "one");
    EXPECT_EQ(cursor, early);
}

TEST(TextUtilitiesTest, MarkerBitRoundTrip)
{
    // The marker is the top bit, so 5 becomes 0x80000005. Setting it twice changes nothing; taking
    // it clears the bit and tells whether it was set.
    const int32_t marked = static_cast<int32_t>(0x80000005u);
    EXPECT_EQ(setMarkerBit(5), marked);
    EXPECT_EQ(setMarkerBit(marked), marked);

    int32_t id = marked;
    EXPECT_TRUE(takeMarkerBit(id));
    EXPECT_EQ(id, 5);
    EXPECT_FALSE(takeMarkerBit(id));
    EXPECT_EQ(id, 5);

    // 0x7FFFFFFF with the top bit added is 0xFFFFFFFF, which is -1 as a signed number.
    id = setMarkerBit(INT32_MAX);
    EXPECT_EQ(id, -1);
    EXPECT_TRUE(takeMarkerBit(id));
    EXPECT_EQ(id, INT32_MAX);
}
