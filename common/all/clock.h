#pragma once

#include <cstdint>

// The process-wide clock. It reads the system clock unless a fixed time has
// been set, which lets tests decide what "now" is.
class Clock
{
public:
    // Milliseconds since 1970-01-01 00:00 UTC.
    static int64_t millisecondsSinceEpoch();

    // From now on the clock reports the given time until it is set again or
    // handed back to the system clock.
    static void setFixedTime(int64_t millisecondsSinceEpoch);
    static void useSystemTime();
};
