/*
 * Keeps a block of 624 state words, tempers and hands out one per draw, and rebuilds the block
 * when it is used up. Seeding only fills the block; the first next32 after it regenerates before
 * reading. next31, nextReal and nextOpenReal each take one next32, so they all advance the
 * sequence and the draw count by one.
 */
#include "common/all/mtrandomsource.h"

#include "common/all/hverror.h"

#include <algorithm>

namespace {

constexpr int32_t kTwistOffset = 397;
constexpr uint32_t kTwistMatrix = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr uint32_t kSeedMultiplier = 1812433253u;
constexpr uint32_t kArrayInitialSeed = 19650218u;
constexpr uint32_t kArrayFirstMultiplier = 1664525u;
constexpr uint32_t kArraySecondMultiplier = 1566083941u;

// Joins the top bit of one word to the low 31 bits of the next. For upper 0x80000000, lower 1 and
// shifted 0, mixed is 0x80000001; its half is 0x40000000, and the odd low bit brings in the
// matrix, giving 0xD908B0DF.
uint32_t twist(uint32_t upper, uint32_t lower, uint32_t shifted)
{
    const uint32_t mixed = (upper & kUpperMask) | (lower & kLowerMask);
    return shifted ^ (mixed >> 1) ^ ((mixed & 1u) ? kTwistMatrix : 0u);
}

} // namespace

void MTRandomSource::seed(uint32_t seed)
{
    mState[0] = seed;
    for (int32_t i = 1; i < kStateSize; ++i) {
        const uint32_t previous = mState[i - 1];
        mState[i] = kSeedMultiplier * (previous ^ (previous >> 30)) + static_cast<uint32_t>(i);
    }
    // One remaining means the next draw counts down to zero and regenerates, which also resets
    // mNext.
    mRemaining = 1;
    mSeeded = true;
    mDrawCount = 0;
}

void MTRandomSource::seedByArray(const uint32_t* keys, int32_t length)
{
    hv_assert(keys && length > 0);
    seed(kArrayInitialSeed);
    int32_t i = 1;
    int32_t j = 0;
    // Runs for the longer of state and key array, so every key is used at least once; a short
    // array is cycled through.
    for (int32_t k = std::max(kStateSize, length); k > 0; --k) {
        const uint32_t previous = mState[i - 1];
        mState[i] = (mState[i] ^ ((previous ^ (previous >> 30)) * kArrayFirstMultiplier)) + keys[j]
                    + static_cast<uint32_t>(j);
        ++i;
        ++j;
        if (i >= kStateSize) {
            // The index wraps to 1, so the last word is copied to slot 0, where the next step
            // looks for its predecessor.
            mState[0] = mState[kStateSize - 1];
            i = 1;
        }
        if (j >= length)
            j = 0;
    }
    for (int32_t k = kStateSize - 1; k > 0; --k) {
        const uint32_t previous = mState[i - 1];
        mState[i] = (mState[i] ^ ((previous ^ (previous >> 30)) * kArraySecondMultiplier))
                    - static_cast<uint32_t>(i);
        ++i;
        if (i >= kStateSize) {
            mState[0] = mState[kStateSize - 1];
            i = 1;
        }
    }
    // A set top bit guarantees a state that is not all zero, from which the twist could never
    // leave.
    mState[0] = kUpperMask;
}

void MTRandomSource::regenerate()
{
    for (int32_t i = 0; i < kStateSize; ++i) {
        const uint32_t following = mState[(i + 1) % kStateSize];
        // Works in place, so the ascending order is part of the sequence: at i = 227 the offset
        // word is mState[0], already renewed in this pass.
        mState[i] = twist(mState[i], following, mState[(i + kTwistOffset) % kStateSize]);
    }
    mRemaining = kStateSize;
    mNext = 0;
}

uint32_t MTRandomSource::next32()
{
    // A source never falls back to a default seed.
    if (!mSeeded)
        hv_assert(false);
    if (--mRemaining == 0)
        regenerate();
    ++mDrawCount;
    uint32_t y = mState[mNext++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

void MTRandomSource::skip(uint32_t count)
{
    for (uint32_t drawn = 0; drawn < count; ++drawn)
        next32();
}

int32_t MTRandomSource::next31()
{
    return static_cast<int32_t>(next32() >> 1);
}

double MTRandomSource::nextReal()
{
    // Dividing by 2^32 - 1 lets the largest draw give 1.
    return next32() * (1.0 / 4294967295.0);
}

double MTRandomSource::nextOpenReal()
{
    // The added half keeps both ends out: a draw of 0 gives 0.5 / 2^32, and the largest stays the
    // same distance below 1.
    return (static_cast<double>(next32()) + 0.5) * (1.0 / 4294967296.0);
}
