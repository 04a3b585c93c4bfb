#pragma once

#include "common/all/valuedata.h"

#include <cstdint>

// Values the game's match model writes into property sets.

inline ValueData integerValueOf(int32_t number)
{
    ValueData value;
    value.setInteger(number);
    return value;
}

// The display action that shows a player's attribute: (game id, player id,
// key, value).
constexpr int32_t kPlayerAttributeAction = 103;

// The quotient rounded up, for a divisor above 0.
inline int32_t ceilDivide(int32_t dividend, int32_t divisor)
{
    return dividend > 0 ? (dividend + divisor - 1) / divisor : dividend / divisor;
}
