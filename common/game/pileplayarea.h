#pragma once

#include "common/game/playarea.h"

#include <cstdint>

class Card;

// An ordered pile of cards: a draw deck, a discard pile or a hand. The bottom
// card and a search for the first card whose property holds a given value are
// left out: nothing would call them.
class PilePlayArea : public PlayArea
{
public:
    static constexpr int32_t kClassID = 173;
    // The boolean card property that countFlaggedCards counts.
    static constexpr int32_t kCountedFlagKey = 746;

    PilePlayArea();

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "PilePlayArea"; }

    // The cards whose property 746 is true; an absent property counts as
    // false and any other type fails an assertion.
    int32_t countFlaggedCards();
    // The first held element when it is a card, else null.
    Card* getTopCard();
    bool getTopCard(Card*& card);
};
