/*
 * Keeps one optional directory in a function-local static, which is constructed on first use and
 * so is ready even for callers that run during static initialisation.
 */
#include "common/all/datadirectory.h"

namespace {

std::optional<std::string>& storedDataDirectory()
{
    static std::optional<std::string> directory;
    return directory;
}

} // namespace

void setDataDirectory(const std::string& directory)
{
    storedDataDirectory() = directory;
}

const std::optional<std::string>& getDataDirectory()
{
    return storedDataDirectory();
}

std::string dataPath(const std::string& relativePath)
{
    const auto& directory = storedDataDirectory();
    // No separator is inserted, so the directory must end with one: "game/" and "data/ban.dat"
    // give "game/data/ban.dat".
    return directory ? *directory + relativePath : relativePath;
}
