#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

class Game;
class MTRandomSource;

// A handle that binds a random source to the game a draw belongs to and maps
// the source's output to a range. It owns nothing. A copy takes the other
// handle's source only.
class MTRandom
{
public:
    MTRandom() = default;
    MTRandom(MTRandomSource* source, Game* game);
    MTRandom(const MTRandom& other);
    MTRandom& operator=(const MTRandom& other);

    MTRandomSource* getSource() const { return mSource; }

    // Uniform in [0, n); 0, drawing nothing, for n <= 0. A power of two takes
    // exactly one draw, any other bound one or more.
    int32_t nextInt(int32_t n);

    // The standard random shuffle: for each position k from 1 on, in
    // increasing order, swaps it with the position nextInt(k + 1). Replays
    // depend on this order of draws.
    template <typename RandomIterator>
    void shuffle(RandomIterator first, RandomIterator last)
    {
        using Distance = typename std::iterator_traits<RandomIterator>::difference_type;
        const Distance count = std::distance(first, last);
        for (Distance k = 1; k < count; ++k)
            std::iter_swap(first + k, first + nextInt(static_cast<int32_t>(k + 1)));
    }

private:
    MTRandomSource* mSource = nullptr;
    Game* mGame = nullptr;
};
