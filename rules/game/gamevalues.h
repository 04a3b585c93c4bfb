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
