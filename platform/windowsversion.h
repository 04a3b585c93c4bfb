#pragma once

#include <optional>

// The version value of the Windows system the client runs on, as the login
// names the platform by it. This system is not Windows and has no such
// value.
std::optional<int> windowsVersionValue();
