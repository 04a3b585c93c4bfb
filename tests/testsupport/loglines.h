#pragma once

#include <sstream>
#include <string>
#include <vector>

// What follows the text on each line of the log that holds it, in the log's
// order: the steps a state's runs wrote, for one.
inline std::vector<std::string> textsAfter(const std::string& log, const std::string& text)
{
    std::vector<std::string> found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (const size_t at = line.find(text); at != std::string::npos)
            found.push_back(line.substr(at + text.size()));
    }
    return found;
}
