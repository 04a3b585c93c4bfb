#pragma once

#include <optional>
#include <string>

// The process-wide data directory that record stores and the crash report
// build their paths from: absent until first set.
void setDataDirectory(const std::string& directory);
const std::optional<std::string>& getDataDirectory();
// The relative path prefixed with the data directory when there is one.
std::string dataPath(const std::string& relativePath);
