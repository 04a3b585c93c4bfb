/*
 * Samples a track of two keys and checks how the value moves from the first to the second.
 * Pictures and texts cannot be mixed, so they jump near the end, while colours are blended. Both
 * tests go through one helper that builds a fresh track for each sample.
 */
#include "common/include/hvipolkeyarray.h"
#include "common/kernel/hvinterpolation.h"
#include "testsupport/qtapplication.h"

#include <gtest/gtest.h>

namespace {

// The value of a one-second track from a to b at the time.
template <typename T>
T valueAt(const T& a, const T& b, float time)
{
    HVIPolKeyArray<T> track;
    track.addKey(0.0f, a);
    track.addKey(1.0f, b);
    T value;
    bool finished = false;
    EXPECT_TRUE(track.getValue(time, value, true, finished));
    return value;
}

TEST(HVInterpolationTest, PicturesAndTextsSwitchAtNinetyNinePercent)
{
    testApplication();
    const QPixmap small(1, 1);
    const QPixmap large(2, 2);
    // The samples 0.98 and 0.99 stand on either side of the switch, so a threshold moved by a
    // hundredth fails here.
    const std::pair<float, bool> times[] = {{0.0f, false}, {0.5f, false}, {0.98f, false}, {0.99f, true}, {0.995f, true}};
    for (const auto& [time, switched] : times) {
        EXPECT_EQ(valueAt(small, large, time).size(), switched ? QSize(2, 2) : QSize(1, 1)) << time;
        EXPECT_EQ(valueAt(QString("first"), QString("second"), time), switched ? "second" : "first") << time;
    }
}

TEST(HVInterpolationTest, ColoursBlendTheirChannelsAndComeOutOpaque)
{
    struct Case {
        QColor from;
        QColor to;
        float time;
        QColor expected;
    };
    // Fractions are cut off, not rounded: 0 to 255 at 0.5 is 127.5 and comes out as 127. The last
    // case runs from alpha 0 to alpha 40, yet an opaque colour is expected.
    const Case cases[] = {
        {QColor(0, 0, 0), QColor(255, 255, 255), 0.5f, QColor(127, 127, 127)},
        {QColor(255, 0, 100), QColor(0, 255, 0), 0.5f, QColor(127, 127, 50)},
        {QColor(10, 20, 30, 0), QColor(10, 20, 30, 40), 0.25f, QColor(10, 20, 30)},
    };
    for (const Case& each : cases) {
        const QColor value = valueAt(each.from, each.to, each.time);
        EXPECT_EQ(value, each.expected) << value.name(QColor::HexArgb).toStdString();
    }
}

} // namespace
