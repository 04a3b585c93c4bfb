#pragma once

#include <string>
#include <string_view>

// Writes the bytes as the whole new content of the file at the path: they go
// to a temporary file beside it, which replaces the file only once every byte
// is written and flushed. A write that fails leaves the file as it was and
// gives the reason in `reason`.
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& reason);
