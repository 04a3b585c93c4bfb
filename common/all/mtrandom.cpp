#include "common/all/mtrandom.h"

#include "common/all/hverror.h"
#include "common/all/mtrandomsource.h"

#include <climits>

MTRandom::MTRandom(MTRandomSource* source, Game* game)
    : mSource(source), mGame(game)
{
}

MTRandom::MTRandom(const MTRandom& other)
    : mSource(other.mSource)
{
}

MTRandom& MTRandom::operator=(const MTRandom& other)
{
    mSource = other.mSource;
    mGame = nullptr;
    return *this;
}

int32_t MTRandom::nextInt(int32_t n)
{
    hv_assert(mSource);
    if (n <= 0)
        return 0;
    if ((n & -n) == n)
        return static_cast<int32_t>((static_cast<int64_t>(n) * mSource->next31()) >> 31);
    // Reject the incomplete top block of the 31-bit range so that every value
    // below n is equally likely.
    for (;;) {
        const int32_t drawn = mSource->next31();
        const int32_t value = drawn % n;
        if (static_cast<int64_t>(drawn) - value + (n - 1) <= INT32_MAX)
            return value;
    }
}
