#pragma once

#include <array>
#include <cstdint>

// The Mersenne twister MT19937: a given seed gives the same sequence on every
// machine. A source must be seeded before it is drawn from; drawing from an
// unseeded source is an assertion failure.
class MTRandomSource
{
public:
    MTRandomSource() = default;

    // Seeding again restarts the sequence.
    void seed(uint32_t seed);
    void seedByArray(const uint32_t* keys, int32_t length);

    uint32_t next32();
    // The numbers drawn since the source was seeded; drawing that many from
    // a source seeded alike brings it to the same place in its sequence.
    uint32_t getDrawCount() const { return mDrawCount; }
    void skip(uint32_t count);
    // next32 shifted right by one.
    int32_t next31();
    // In [0, 1].
    double nextReal();
    // In (0, 1).
    double nextOpenReal();

private:
    static constexpr int32_t kStateSize = 624;

    void regenerate();

    std::array<uint32_t, kStateSize> mState{};
    int32_t mRemaining = 1;
    bool mSeeded = false;
    int32_t mNext = 0;
    uint32_t mDrawCount = 0;
};
