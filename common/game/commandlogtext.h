#pragma once

#include <string>

// Text fields of the match command log. A line of the log is a tab-separated
// record; a text that comes from players or data is escaped before it is
// written with %s, so that it can never start a new field or a new line:
// backslash -> "\\", tab -> "\t", carriage return -> "\r", line feed -> "\n".
std::string escapeCommandLogText(const std::string& text);
// The inverse of escapeCommandLogText. A backslash before any other character,
// or at the end, stands for itself.
std::string unescapeCommandLogText(const std::string& text);
