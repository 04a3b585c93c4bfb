/*
 * Checks the process-wide factor that scales animation times to wall time.
 */
#include "common/all/animationpace.h"

#include <gtest/gtest.h>

TEST(AnimationPaceTest, TheWallTimeIsTheAnimationsTimeAtThePaceRoundedAndNoPaceIsBelowZero)
{
    // Must come before the first setFactor(), which would replace the default.
    EXPECT_EQ(AnimationPace::factor(), 1.0) << "the animations' own time unless a test sets another";
    struct Case {
        double factor;
        int milliseconds;
        int wall;
    };
    // Halves round up: 1001 * 0.5 is 500.5 and gives 501, while 30 * 0.01 gives 0.
    const Case cases[] = {
        {1.0, 30, 30},  {1.0, 0, 0},     {0.5, 1001, 501}, {0.05, 1600, 80}, {0.05, 30, 2},
        {0.01, 30, 0},  {2.0, 250, 500}, {0.0, 60000, 0},  {-1.0, 500, 0},
    };
    for (const Case& entry : cases) {
        AnimationPace::setFactor(entry.factor);
        EXPECT_EQ(AnimationPace::wallMilliseconds(entry.milliseconds), entry.wall)
            << entry.factor << " " << entry.milliseconds;
        // A negative factor is stored as 0.
        EXPECT_EQ(AnimationPace::factor(), std::max(entry.factor, 0.0));
    }
}
