#pragma once

#include "common/game/playelement.h"

#include <cstdint>

class EvaluationEnvironment;
class ValueData;

// A play element that holds cards: a card lies in an area under the play-area
// containment type, and the first card of that list is the top of the area.
// Areas belong to the match (player id 0) until given an owner.
class PlayArea : public PlayElement
{
public:
    static constexpr int32_t kClassID = 172;

    PlayArea();

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "PlayArea"; }

    // The game's matching over the area's cards.
    virtual bool findCardsWithProperty(int32_t key, const ValueData& value, CardList& result,
                                       EvaluationEnvironment* environment);

    // Shuffles the directly held cards twice with the game's random source,
    // unless the match's option "noshuffle" is 1. Always true.
    bool shuffle();
    // The first n cards, top card first.
    void getTopCards(int32_t n, CardList& cards);
    // The last n cards, bottom card first.
    void getBottomCards(int32_t n, CardList& cards);
    // n cards drawn from a twice-shuffled copy; the area keeps its order.
    void getRandomCards(int32_t n, CardList& cards);

private:
    // Two passes of the standard shuffle over the game's random source.
    template <class List>
    void shuffleTwice(List& list);
};
