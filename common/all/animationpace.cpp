/*
 * Scales durations by one shared factor that starts at 1.
 */
#include "common/all/animationpace.h"

#include <algorithm>
#include <cmath>

namespace {

double& paceFactor()
{
    static double factor = 1.0;
    return factor;
}

} // namespace

double AnimationPace::factor()
{
    return paceFactor();
}

void AnimationPace::setFactor(double factor)
{
    paceFactor() = std::max(factor, 0.0);
}

int AnimationPace::wallMilliseconds(int milliseconds)
{
    // Rounds to the nearest millisecond: 25 at the factor 0.5 is 12.5 and gives 13.
    return static_cast<int>(std::lround(milliseconds * paceFactor()));
}
