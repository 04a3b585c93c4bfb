/*
 * Answers with the fixed time while one is set and reads the system clock otherwise; setting or
 * clearing one optional switches between the two.
 */
#include "common/all/clock.h"

#include <chrono>
#include <optional>

namespace {

std::optional<int64_t>& fixedClockTime()
{
    // Being an optional, it lets 0 count as a fixed time too.
    static std::optional<int64_t> time;
    return time;
}

} // namespace

int64_t Clock::millisecondsSinceEpoch()
{
    if (const std::optional<int64_t>& fixed = fixedClockTime())
        return *fixed;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
}

void Clock::setFixedTime(int64_t millisecondsSinceEpoch)
{
    fixedClockTime() = millisecondsSinceEpoch;
}

void Clock::useSystemTime()
{
    fixedClockTime().reset();
}
