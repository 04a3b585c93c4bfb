/*
 * Reads the fields of a log line one after another by moving mCursor from tab to tab. Once no tab
 * is left, mUsedUp is set and the count of remaining fields is 0.
 */
#include "common/game/commandlogfields.h"

#include "common/game/commandlogtext.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

std::string CommandLogFields::readName()
{
    char* tab = std::strchr(mCursor, '\t');
    if (!tab) {
        mUsedUp = true;
        return mCursor;
    }
    *tab = '\0';
    std::string name = mCursor;
    mCursor = tab + 1;
    return name;
}

int32_t CommandLogFields::parseInteger(const char* text)
{
    const long long value = std::strtoll(text, nullptr, 10);
    // The text "3000000000" gives 2147483647; a plain cast would have wrapped to a negative
    // number.
    return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

int32_t CommandLogFields::readInteger()
{
    const int32_t value = parseInteger(mCursor);
    // The tab can stay, since number parsing stops at it by itself.
    skipPastTab(false);
    return value;
}

std::string CommandLogFields::readText()
{
    if (char* lineFeed = std::strchr(mCursor, '\n'))
        *lineFeed = '\0';
    // The start is kept because skipPastTab moves the cursor.
    char* start = mCursor;
    skipPastTab(true);
    return unescapeCommandLogText(start);
}

int32_t CommandLogFields::countRemainingFields() const
{
    if (mUsedUp)
        return 0;
    // Two tabs ahead mean three fields, empty ones included.
    return 1 + static_cast<int32_t>(std::count(mCursor, mCursor + std::strlen(mCursor), '\t'));
}

char* CommandLogFields::takeRest()
{
    char* rest = mUsedUp ? mCursor + std::strlen(mCursor) : mCursor;
    mUsedUp = true;
    // Later reads find an empty text here.
    mCursor += std::strlen(mCursor);
    return rest;
}

void CommandLogFields::skipPastTab(bool cut)
{
    char* tab = std::strchr(mCursor, '\t');
    if (!tab) {
        mUsedUp = true;
        return;
    }
    if (cut)
        *tab = '\0';
    mCursor = tab + 1;
}
