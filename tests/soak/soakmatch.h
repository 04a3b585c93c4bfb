#pragma once

#include <cstdint>
#include <string>

// One computer match of the soak, played through the two-seat loopback on
// the bundled content: a computer opponent bound to the authority plays
// the authority's own seat through its entry points, one bound to the
// client's game plays the client's seat, whose orders, list answers and
// votes travel as messages. The two games are compared whenever a turn
// ends, before either seat plans the next; at one input drawn from the
// seed the authority is saved and the match goes on from its restored
// copy.
class SoakMatch
{
public:
    static constexpr int32_t kTurnBound = 60;

    struct Result {
        bool ended = false;
        int32_t turns = 0;
        // The loss type of the seat that lost, 0 when nobody did.
        int32_t victoryKind = 0;
        int32_t winner = 0;
        int32_t battles = 0;
        // The first difference named, empty when there was none.
        std::string desync;
        std::string restoreMismatch;
        // Why the match stopped before its end, empty when it did not.
        std::string stuck;
    };

    explicit SoakMatch(int32_t seed) : mSeed(seed) {}

    // Stores the two seats' decks of the bundled races in the deck store;
    // false when it cannot.
    static bool storeDecks();

    // Plays the match; the process's data directory holds the bundled data
    // and every class is registered.
    Result play();

private:
    int32_t mSeed;
};
