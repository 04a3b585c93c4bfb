/*
 * Checks how a key array turns a time into a value, for tracks of floats, points and colours. Each
 * test builds small tracks with addKey(), in order of time, and calls getValue(), whose third
 * argument chooses between looping and playing once. The expected numbers come from linear
 * blending between two neighbouring keys. The last test covers tracks and times that trip an
 * assertion.
 */
#include "common/include/hvipolkeyarray.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <QPoint>

#include <cmath>
#include <limits>

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Keys (0, 0.0) and (2, 10.0).
HVIPolKeyArray<float> twoSecondRamp()
{
    HVIPolKeyArray<float> track;
    track.addKey(0.0f, 0.0f);
    track.addKey(2.0f, 10.0f);
    return track;
}

} // namespace

TEST(HVIPolKeyArrayTest, NumberTrackLoopsOrStopsJustBeforeTheLastKey)
{
    // The flag clear loops; set, the track plays once and reports its end.
    // The sprites hold the flag as an integer mode: any mode but 0 plays once.
    struct Row {
        float time;
        int mode;
        float expected;
        bool finished;
    };
    // The ramp climbs 5 per second. Looping, time 3 falls back to 1 and gives 5, and time 2 falls
    // back to 0, so the last key's 10 is not reached. Played once, the time is held 0.001 short of
    // the end: 1.999 times 5 is 9.995. Negative times then hold the start and don't count as
    // finished.
    const Row rows[] = {
        {1.0f, 0, 5.0f, false},       {3.0f, 0, 5.0f, false},      {-1.0f, 0, 5.0f, false},
        {-3.0f, 0, 5.0f, false},      {2.0f, 0, 0.0f, false},      {0.5f, 0, 2.5f, false},
        {1.0f, 1, 5.0f, false},       {3.0f, 1, 9.995f, true},     {2.0f, 1, 9.995f, true},
        {kInfinity, 1, 9.995f, true}, {-1.0f, 1, 0.0f, false},     {-kInfinity, 1, 0.0f, false},
        {0.0f, 1, 0.0f, false},       {1.0f, 2, 5.0f, false},      {3.0f, 2, 9.995f, true},
        {2.0f, 2, 9.995f, true},      {-1.0f, 2, 0.0f, false},     {3.0f, -1, 9.995f, true},
    };
    const HVIPolKeyArray<float> track = twoSecondRamp();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "time " << row.time << " mode " << row.mode);
        float value = -1.0f;
        // Starts as the opposite of what is expected, so a call that leaves the flag unwritten
        // fails the row.
        bool finished = !row.finished;
        ASSERT_TRUE(track.getValue(row.time, value, row.mode, finished));
        EXPECT_FLOAT_EQ(value, row.expected);
        EXPECT_EQ(finished, row.finished);
    }
}

TEST(HVIPolKeyArrayTest, TracksWithoutTwoKeysOrWithoutLengthGiveNoValue)
{
    HVIPolKeyArray<float> empty;
    HVIPolKeyArray<float> oneKey;
    oneKey.addKey(0.0f, 3.0f);
    HVIPolKeyArray<float> noLength;
    noLength.addKey(0.0f, 3.0f);
    noLength.addKey(0.0f, 4.0f);
    for (const HVIPolKeyArray<float>* track : {&empty, &oneKey, &noLength}) {
        for (const int mode : {0, 1, 2}) {
            // A call without a result has to leave value as it was, but still write false to
            // finished, which starts as true.
            float value = 42.0f;
            bool finished = true;
            EXPECT_FALSE(track->getValue(1.0f, value, mode, finished));
            EXPECT_EQ(value, 42.0f);
            EXPECT_FALSE(finished);
        }
    }
}

TEST(HVIPolKeyArrayTest, KeysAtTheSameTimeBlendFromTheLaterOne)
{
    HVIPolKeyArray<float> track;
    track.addKey(0.0f, 100.0f);
    track.addKey(0.0f, 0.0f);
    track.addKey(2.0f, 10.0f);
    // The 100 shows nowhere, not even at time 0. Time 1 is halfway from the second key's 0 to 10,
    // hence 5; time 2 loops back to 0.
    const std::pair<float, float> rows[] = {{0.0f, 0.0f}, {1.0f, 5.0f}, {1.5f, 7.5f}, {2.0f, 0.0f}};
    for (const auto& [time, expected] : rows) {
        SCOPED_TRACE(time);
        float value = -1.0f;
        bool finished = false;
        ASSERT_TRUE(track.getValue(time, value, false, finished));
        EXPECT_FLOAT_EQ(value, expected);
    }
}

TEST(HVIPolKeyArrayTest, TrackShorterThanTheEndMarginHoldsItsFirstValue)
{
    HVIPolKeyArray<float> track;
    track.addKey(0.0f, 3.0f);
    // The length 0.0005 less the margin of 0.001 would be negative, so the time is held at 0,
    // where the value is 3.
    track.addKey(0.0005f, 10.0f);
    float value = -1.0f;
    bool finished = false;
    ASSERT_TRUE(track.getValue(1.0f, value, true, finished));
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_TRUE(finished);
}

TEST(HVIPolKeyArrayTest, PointsAndColoursTruncateTowardsZero)
{
    struct PointRow {
        QPoint from;
        QPoint to;
        float time;
        QPoint expected;
    };
    // 5.5 becomes 5 and -5.5 becomes -5, where rounding down would give -6. In the second row 10 -
    // 5.5 = 4.5 becomes 4, so the sum is truncated, not the step. The third row's step of
    // 4000000000 doesn't fit a 32-bit int.
    const PointRow pointRows[] = {
        {{0, 0}, {10, -10}, 0.55f, {5, -5}},
        {{10, -10}, {0, 0}, 0.55f, {4, -4}},
        {{-2000000000, 2000000000}, {2000000000, -2000000000}, 0.5f, {0, 0}},
        {{3, 4}, {3, 4}, 0.3f, {3, 4}},
    };
    for (const PointRow& row : pointRows) {
        SCOPED_TRACE(testing::Message() << row.from.x() << "," << row.from.y() << " to " << row.to.x() << ","
                                        << row.to.y());
        HVIPolKeyArray<QPoint> track;
        track.addKey(0.0f, row.from);
        track.addKey(1.0f, row.to);
        QPoint value;
        bool finished = false;
        ASSERT_TRUE(track.getValue(row.time, value, false, finished));
        EXPECT_EQ(value, row.expected);
    }

    struct ColourRow {
        RgbColor from;
        RgbColor to;
        RgbColor expected;
    };
    // Each channel is blended alone: halfway between 0 and 255 is 127.5, cut to 127 in both
    // directions.
    const ColourRow colourRows[] = {
        {{0, 0, 0}, {255, 255, 255}, {127, 127, 127}},
        {{255, 0, 100}, {0, 255, 0}, {127, 127, 50}},
    };
    for (const ColourRow& row : colourRows) {
        HVIPolKeyArray<RgbColor> track;
        track.addKey(0.0f, row.from);
        track.addKey(1.0f, row.to);
        RgbColor value;
        bool finished = false;
        ASSERT_TRUE(track.getValue(0.5f, value, false, finished));
        EXPECT_EQ(value, row.expected) << value.red << " " << value.green << " " << value.blue;
    }
}

TEST(HVIPolKeyArrayTest, BadTracksAndTimesFailAssertions)
{
    HVIPolKeyArray<float> late;
    late.addKey(0.5f, 0.0f);
    late.addKey(2.0f, 10.0f);
    float value = 0.0f;
    bool finished = false;
    EXPECT_HV_ASSERT(late.getValue(1.0f, value, false, finished), "keyArray.front().time == 0.0f");

    const HVIPolKeyArray<float> track = twoSecondRamp();
    // NaN compares false with every key time, so the search finds no key. Infinity ends the same
    // way only when looping, as it has no remainder by the length; played once, it is held at the
    // end like other late times.
    EXPECT_HV_ASSERT(track.getValue(kNaN, value, true, finished), "i < keyArray.size()");
    EXPECT_HV_ASSERT(track.getValue(kInfinity, value, false, finished), "i < keyArray.size()");
}
