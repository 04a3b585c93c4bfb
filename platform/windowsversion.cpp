/*
 * Reports no Windows version value, since this build's system has none.
 */
#include "platform/windowsversion.h"

std::optional<int> windowsVersionValue()
{
    return std::nullopt;
}
