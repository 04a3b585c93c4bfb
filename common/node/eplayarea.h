#pragma once

#include <cstdint>

// The codes with which rules name play areas and cards for moves, plays from
// a pile, targeting queries and target slots.
enum ePlayArea : int32_t {
    kTargetPlayArea = 1,
    kTarget2PlayArea = 2,
    kDrawDeckPlayArea = 6,
    kDiscardPilePlayArea = 7,
    kHandPlayArea = 11,
    kThisPlayArea = 17,
    kOwnerOfThisPlayArea = 25,
    kLastPlayedCardPlayArea = 29,
    kOpponentHandPlayArea = 30,
    kOpponentDrawDeckPlayArea = 35,
    kLastOwnerPlayArea = 42,
    kDynamicCardPlayArea = 48,
    kTarget2WithHeldPlayArea = 50,
    kDynamicCard2PlayArea = 55,
    kOpponentDiscardPilePlayArea = 58,
    kOriginObjPlayArea = 1055,
    kTarget3PlayArea = 1058,
    kTarget4PlayArea = 1059,
    kQueryIteratorPlayArea = 1060,
    kOriginObjHolderPlayArea = 1061,
    kActivePlayerPlayArea = 1062,
};
