#pragma once

#include <cstdint>

// The last action a player played and how often in a row: the record of the
// action-loop check.
struct PlayerActionCount
{
    int32_t cardID = 0;
    int32_t actionID = 0;
    int32_t count = 0;
};
