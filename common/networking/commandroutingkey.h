#pragma once

#include <cstdint>

// Where a command belongs: its kind, a second value that is always 0, and the
// id of the object of that kind (the game or the trade session).
struct CommandRoutingKey
{
    static constexpr int32_t kGeneral = 1000000000;
    static constexpr int32_t kGame = 1000000001;
    static constexpr int32_t kTrade = 1000000002;

    int32_t kind = kGeneral;
    int32_t reserved = 0;
    int32_t objectID = 0;

    bool operator==(const CommandRoutingKey&) const = default;
};
