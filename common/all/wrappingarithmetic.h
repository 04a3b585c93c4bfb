#pragma once

#include <cstdint>

// The sum of two integers of the rules, wrapping around on overflow as 32-bit
// two's complement arithmetic does.
inline int32_t wrappingAdd(int32_t first, int32_t second)
{
    return static_cast<int32_t>(static_cast<uint32_t>(first) + static_cast<uint32_t>(second));
}
