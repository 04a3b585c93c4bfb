/*
 * Checks a Mersenne Twister source and the MTRandom handle that turns its words into bounded
 * integers and shuffles. The source is compared with known outputs and with std::mt19937. The
 * handle tests often run a twin source with the same seed beside the one under test: equal results
 * show the right mapping, and an equal next word afterwards shows that the same number of words
 * was used. A handle draws from the source it is given and shares its position with other handles
 * on it. An unseeded source asserts on a draw, which other tests use to prove that nothing was
 * drawn.
 */
#include "common/all/mtrandom.h"
#include "common/all/mtrandomsource.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

MTRandomSource seededSource(uint32_t seed)
{
    MTRandomSource source;
    source.seed(seed);
    return source;
}

} // namespace

TEST(MTRandomSourceTest, ReferenceSequenceForTheDefaultSeed)
{
    MTRandomSource source = seededSource(5489);
    const uint32_t expected[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u};
    for (uint32_t value : expected)
        EXPECT_EQ(source.next32(), value);
    // Five words are used already and this loop skips 9994 more, so the check below sees the
    // 10000th output, the one the C++ standard prescribes for mt19937 with its default seed.
    for (int i = 6; i < 10000; ++i)
        source.next32();
    EXPECT_EQ(source.next32(), 4123659995u);
}

TEST(MTRandomSourceTest, MatchesTheStandardEngineAcrossRegenerations)
{
    for (uint32_t seed : {0u, 1u, 42u, 19650218u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        MTRandomSource source = seededSource(seed);
        // next31 uses up a word just as next32 does, so it needs a source of its own to stay level
        // with the reference.
        MTRandomSource halves = seededSource(seed);
        std::mt19937 reference(seed);
        // The state holds 624 words, so 2000 outputs run past its end three times, at 624, 1248
        // and 1872.
        for (int i = 0; i < 2000; ++i) {
            const uint32_t value = reference();
            ASSERT_EQ(source.next32(), value) << "output " << i;
            // next31 drops the lowest bit of the word: 3499211612 becomes 1749605806.
            ASSERT_EQ(halves.next31(), static_cast<int32_t>(value >> 1)) << "output " << i;
        }
    }
}

TEST(MTRandomSourceTest, SeedByArrayReferenceSequence)
{
    const uint32_t keys[] = {0x123, 0x234, 0x345, 0x456};
    MTRandomSource source = seededSource(5489);
    // A draw moves the source off its start, so the sequence below also shows that seedByArray
    // resets the position.
    source.next32();
    source.seedByArray(keys, 4);
    const uint32_t expected[] = {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u};
    for (uint32_t value : expected)
        EXPECT_EQ(source.next32(), value);
}

TEST(MTRandomSourceTest, SeedByArrayRefusesAnEmptyKey)
{
    MTRandomSource source;
    const uint32_t keys[] = {1};
    EXPECT_HV_ASSERT(source.seedByArray(keys, 0), "keys && length > 0");
    EXPECT_HV_ASSERT(source.seedByArray(nullptr, 1), "keys && length > 0");
}

TEST(MTRandomSourceTest, ReseedingRestartsTheSequence)
{
    MTRandomSource source = seededSource(5489);
    // 700 draws go beyond the first 624 words, so seeding has to replace a regenerated state as
    // well as the position.
    for (int i = 0; i < 700; ++i)
        source.next32();
    source.seed(5489);
    EXPECT_EQ(source.next32(), 3499211612u);
    EXPECT_EQ(source.next32(), 581869302u);
}

TEST(MTRandomSourceTest, RealsScaleTheWordToTheirInterval)
{
    MTRandomSource source = seededSource(5489);
    // Dividing by 2^32 - 1 lets nextReal reach both 0 and 1. nextOpenReal adds a half and divides
    // by 2^32, which keeps it strictly between them. Each call takes one word.
    EXPECT_DOUBLE_EQ(source.nextReal(), 3499211612.0 / 4294967295.0);
    EXPECT_DOUBLE_EQ(source.nextOpenReal(), 581869302.5 / 4294967296.0);
}

TEST(MTRandomSourceTest, UnseededSourceFailsOnEveryDraw)
{
    MTRandomSource source;
    // Repeated draws show that a failed one does not leave the source looking seeded.
    for (int i = 0; i < 3; ++i)
        EXPECT_HV_ASSERT(source.next32(), "false");
    EXPECT_HV_ASSERT(source.next31(), "false");
    EXPECT_HV_ASSERT(source.nextReal(), "false");
    // Seeding afterwards gives the full sequence from its start.
    source.seed(5489);
    EXPECT_EQ(source.next32(), 3499211612u);
}

TEST(MTRandomTest, HandleWithoutSourceFails)
{
    MTRandom random;
    EXPECT_EQ(random.getSource(), nullptr);
    EXPECT_HV_ASSERT(random.nextInt(5), "mSource");
    // The source is checked before the bound, so even a bound of 0, which otherwise returns 0,
    // asserts here.
    EXPECT_HV_ASSERT(random.nextInt(0), "mSource");
}

TEST(MTRandomTest, NonPositiveBoundDrawsNothing)
{
    MTRandomSource unseeded;
    MTRandom random(&unseeded, nullptr);
    for (int32_t n : {0, -3, INT32_MIN})
        EXPECT_EQ(random.nextInt(n), 0) << n;
}

TEST(MTRandomTest, PowerOfTwoBoundTakesTheTopBitsOfOneDraw)
{
    for (int shift : {0, 1, 3, 30}) {
        SCOPED_TRACE(shift);
        const int32_t n = 1 << shift;
        MTRandomSource source = seededSource(5489);
        MTRandomSource twin = seededSource(5489);
        MTRandom random(&source, nullptr);
        std::set<int32_t> seen;
        for (int i = 0; i < 200; ++i) {
            const int32_t value = random.nextInt(n);
            // For n = 8 the first 31-bit value, 1749605806, is shifted right by 28 and gives 6.
            // For n = 1 the shift by 31 leaves 0, yet a word is still used, as the comparison
            // after the loop shows.
            ASSERT_EQ(value, twin.next31() >> (31 - shift));
            seen.insert(value);
        }
        // 200 draws are enough to meet every result of a small bound, but could never cover 2^30
        // of them.
        if (n <= 8) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(n));
        }
        EXPECT_EQ(source.next32(), twin.next32());
    }
}

TEST(MTRandomTest, OtherBoundsTakeTheRemainderOfAnAcceptedDraw)
{
    // The 31-bit values for seed 5489: 1749605806, 290934651, 1945173367,
    // 1793167292, ...
    MTRandomSource source = seededSource(5489);
    MTRandom random(&source, nullptr);
    // 1749605806 % 10 is 6 and 290934651 % 3 is 0. The bound 8 is a power of two, so 1945173367 >>
    // 28 gives 7, and 1793167292 % 1000000 is 167292. Four words are used, which leaves the fifth
    // for the last check.
    EXPECT_EQ(random.nextInt(10), 6);
    EXPECT_EQ(random.nextInt(3), 0);
    EXPECT_EQ(random.nextInt(8), 7);
    EXPECT_EQ(random.nextInt(1000000), 167292);
    EXPECT_EQ(source.next32(), 545404204u);
}

TEST(MTRandomTest, DrawsInTheIncompleteTopBlockAreRejected)
{
    // For 2^30 + 1 the top block [n, 2^31) is incomplete: the first value,
    // 1749605806, lies in it and is drawn again; 290934651 is accepted.
    MTRandomSource source = seededSource(5489);
    MTRandom random(&source, nullptr);
    // Below 2^31 there is one full block of n values and 1073741823 left over. Accepting those
    // would make nearly all results twice as likely as the rest.
    EXPECT_EQ(random.nextInt(1073741825), 290934651);
    EXPECT_EQ(source.next32(), 3890346734u);
}

TEST(MTRandomTest, CopiesDrawFromTheSameSource)
{
    MTRandomSource source = seededSource(5489);
    const MTRandom original(&source, nullptr);
    MTRandom copy(original);
    MTRandom assigned;
    assigned = original;
    EXPECT_EQ(copy.getSource(), &source);
    // The copy takes the first value, 1749605806, and the assigned handle the second, 290934651,
    // because both advance the one source.
    EXPECT_EQ(copy.nextInt(10), 6);
    EXPECT_EQ(assigned.nextInt(1000000), 934651);
}

TEST(MTRandomTest, ShuffleDrawsWithIncreasingBounds)
{
    for (uint32_t seed : {1u, 2u, 7u, 5489u}) {
        SCOPED_TRACE(seed);
        MTRandomSource source = seededSource(seed);
        MTRandomSource twin = seededSource(seed);
        MTRandom random(&source, nullptr);
        MTRandom expectedDraws(&twin, nullptr);

        std::array<int, 4> shuffled = {0, 1, 2, 3};
        random.shuffle(shuffled.begin(), shuffled.end());

        std::array<int, 4> expected = {0, 1, 2, 3};
        // Element k is swapped with one at a position from 0 to k, so the bounds are 2, 3 and 4.
        // The order of these draws decides the result and must match that of shuffle.
        for (int k = 1; k < 4; ++k)
            std::swap(expected[k], expected[expectedDraws.nextInt(k + 1)]);
        EXPECT_EQ(shuffled, expected);
        EXPECT_EQ(source.next32(), twin.next32());
    }

    // The expectation above also goes through nextInt, so a change there would alter both sides
    // alike. This fixed result for seed 1 would reveal it.
    MTRandomSource source = seededSource(1);
    MTRandom random(&source, nullptr);
    std::vector<int> pinned = {0, 1, 2, 3};
    random.shuffle(pinned.begin(), pinned.end());
    EXPECT_EQ(pinned, (std::vector<int>{1, 0, 3, 2}));
}

TEST(MTRandomTest, ShortRangesShuffleWithoutDrawing)
{
    // The first draw belongs to the second element, so ranges of zero or one element never touch
    // the source, which would assert.
    MTRandomSource unseeded;
    MTRandom random(&unseeded, nullptr);
    std::vector<int> values;
    random.shuffle(values.begin(), values.end());
    values.push_back(9);
    random.shuffle(values.begin(), values.end());
    EXPECT_EQ(values, std::vector<int>{9});
}
