#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One computer match of the soak, played through the two-seat loopback on
// the bundled content: a computer opponent bound to the authority plays
// the authority's own seat through its entry points, one bound to the
// client's game plays the client's seat, whose orders, list answers and
// votes travel as messages. The two games are compared whenever a turn
// ends, before either seat plans the next; at one input drawn from the
// seed the authority is saved and the match goes on from its restored
// copy. At the end the authority's record of the inputs is replayed into a
// fresh game started alike, which must reach the same end.
class LoopbackMatch;
class VXGame;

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
        std::string replayMismatch;
        // Why the match stopped before its end, empty when it did not.
        std::string stuck;
    };

    explicit SoakMatch(int32_t seed) : mSeed(seed) {}

    // Plays the match; the process's data directory holds the bundled data
    // and every class is registered. The authority's record is written to
    // the working directory.
    Result play();

private:
    // The seat ditches the first card of its hand while its orders wait for
    // it; false when they do not or the ditch is refused.
    static bool ditchFirstCard(VXGame& game, int32_t seat);
    // The authority's record from the offset replayed into the authority of
    // a fresh match started alike: empty when it reaches the played
    // authority's end, else the first difference.
    std::string replayMismatch(VXGame& played, const std::string& recordName, size_t recordStart) const;

    int32_t mSeed;
};
