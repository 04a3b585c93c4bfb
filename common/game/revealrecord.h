#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What one reveal showed: the reveal states decide what the value, the two
// flags and the text mean; the element ids are the revealed elements.
struct RevealRecord
{
    int32_t value = 0;
    bool firstFlag = false;
    bool secondFlag = false;
    std::string text;
    std::vector<int32_t> elementIDs;
};
