/*
 * Turns numbers into pronoun and state texts, edits strings in place, compares action ids, reads
 * tab-separated fields and formats printf-style text. The table lookups check their number before
 * indexing and give the empty text outside the table. The field readers share the caller's cursor,
 * write terminators into the caller's buffer and must be called in the order of the fields.
 * Formatting runs from formatText through a measuring pass to the overload that takes a size.
 */
#include "common/all/textutilities.h"

#include "common/all/clock.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// The values index the columns of kPronounTable, so both must keep the same order.
enum PronounCase { kSubjectCase, kPossessiveCase, kObjectCase };

// Rows by pronoun-person number; number 4 has no pronouns.
constexpr std::array<std::array<const char*, 3>, 7> kPronounTable = {{
    {"invalid", "invalid", "invalid"},
    {"he", "his", "him"},
    {"she", "her", "her"},
    {"it", "its", "it"},
    {"", "", ""},
    {"we", "our", "us"},
    {"they", "their", "them"},
}};

constexpr std::array<const char*, 8> kOnlineStateNames = {
    "Invalid", "Offline", "Online", "Away", "MakingMatch", "InMatch", "InDeckBuilder", "Trading",
};

// In the order in which they are tried.
constexpr std::array<std::string_view, 11> kLeadingArticles = {
    "il ", "i ", "la ", "le ", "l' ", "un ", "a ", "an ", "the ", "una ", "el ",
};

constexpr int32_t kEveryEvent = 1;
constexpr int32_t kEveryPhase = 27;
constexpr uint32_t kMarkerBit = 0x80000000u;

std::string pronoun(int32_t number, PronounCase pronounCase)
{
    // Checked before the cast, since a negative number would become a huge index. Number 4 passes
    // and takes its empty text from the table.
    if (number < 0 || number >= static_cast<int32_t>(kPronounTable.size()))
        return std::string();
    return kPronounTable[static_cast<size_t>(number)][pronounCase];
}

bool idsMatch(int32_t first, int32_t second, int32_t wildcard)
{
    // Zero is ruled out before the wildcard counts: with wildcard 27, the pair 5 and 27 matches
    // but 0 and 27 does not.
    if (first == 0 || second == 0)
        return false;
    return first == second || first == wildcard || second == wildcard;
}

} // namespace

std::string getSubjectPronoun(int32_t number)
{
    return pronoun(number, kSubjectCase);
}

std::string getPossessivePronoun(int32_t number)
{
    return pronoun(number, kPossessiveCase);
}

std::string getObjectPronoun(int32_t number)
{
    return pronoun(number, kObjectCase);
}

std::string getOnlineStateName(int32_t number)
{
    if (number < 0 || number >= static_cast<int32_t>(kOnlineStateNames.size()))
        return std::string();
    return kOnlineStateNames[static_cast<size_t>(number)];
}

std::string getPairName(int32_t first, int32_t second)
{
    return emptyText();
}

void stripLeadingArticle(std::string& text)
{
    for (std::string_view article : kLeadingArticles) {
        if (text.starts_with(article)) {
            text.erase(0, article.size());
            // One article at most is removed: "the a team" becomes "a team".
            return;
        }
    }
}

void replaceFirst(std::string& text, const std::string& searched, const std::string& replacement)
{
    // An empty searched text is found at position 0, so the replacement is then put in front.
    const size_t position = text.find(searched);
    if (position != std::string::npos)
        text.replace(position, searched.size(), replacement);
}

void replaceAll(std::string& text, const std::string& searched, const std::string& replacement)
{
    if (searched.empty())
        return;
    // A shrinking replacement shortens the text every round, and one of the
    // same length that differs moves the text one way in text order every
    // round, so searching from the start again is sure to end for both.
    const bool searchFromStart = replacement.size() < searched.size()
        || (replacement.size() == searched.size() && replacement != searched);
    size_t position = 0;
    while ((position = text.find(searched, position)) != std::string::npos) {
        // Shrinking: "aabb" with "ab" removed becomes "ab", the search steps back to 0 and the
        // text ends empty. Growing: "aa" with "a" replaced by "aa" goes on behind each replacement
        // and ends as "aaaa".
        text.replace(position, searched.size(), replacement);
        // No occurrence lay before the one just replaced, so a new one can
        // begin at most searched.size() - 1 characters before it.
        if (searchFromStart)
            position -= std::min(position, searched.size() - 1);
        else
            position += replacement.size();
    }
}

bool vectorContains(const std::vector<int32_t>& values, int32_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

void getCurrentTime(std::pair<int32_t, int32_t>& time)
{
    const int64_t milliseconds = Clock::millisecondsSinceEpoch();
    time.first = static_cast<int32_t>(milliseconds / 1000);
    time.second = static_cast<int32_t>(milliseconds % 1000);
}

bool eventMatches(const Game* game, int32_t first, int32_t second)
{
    return idsMatch(first, second, kEveryEvent);
}

bool phaseMatches(const Game* game, int32_t first, int32_t second)
{
    return idsMatch(first, second, kEveryPhase);
}

void splitAtTab(char*& cursor)
{
    char* tab = std::strchr(cursor, '\t');
    if (!tab)
        return;
    *tab = '\0';
    cursor = tab + 1;
}

int32_t readIntField(char*& cursor)
{
    // Kept before the split moves the cursor on to the next field.
    const char* field = cursor;
    splitAtTab(cursor);
    // Parsed wide and then clamped, so "3000000000" gives 2147483647 instead of wrapping.
    const long long value = std::strtoll(field, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

std::string readTextField(char*& cursor)
{
    // Cut before the split, so that the last field of a line does not keep the line feed.
    if (char* lineFeed = std::strchr(cursor, '\n'))
        *lineFeed = '\0';
    const char* field = cursor;
    splitAtTab(cursor);
    return field;
}

int32_t setMarkerBit(int32_t id)
{
    // The bit is the sign bit, so a marked id is negative: 5 becomes -2147483643.
    return static_cast<int32_t>(static_cast<uint32_t>(id) | kMarkerBit);
}

bool takeMarkerBit(int32_t& id)
{
    if ((static_cast<uint32_t>(id) & kMarkerBit) == 0)
        return false;
    id = static_cast<int32_t>(static_cast<uint32_t>(id) & ~kMarkerBit);
    return true;
}

const std::string& emptyText()
{
    // Built on first use and kept until the program exits, so the reference stays valid between
    // calls.
    static const std::string empty;
    return empty;
}

std::string toLowerCase(std::string text)
{
    for (char& character : text)
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return text;
}

std::string formatText(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatTextV(format, arguments);
    va_end(arguments);
    return text;
}

std::string formatTextV(const char* format, va_list arguments)
{
    // Formatting uses up an argument list, so the measuring pass runs on a copy and leaves the
    // original for the real pass.
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    // One more for the terminator; when measuring fails, size 1 leads to an empty text.
    return formatTextV(length < 0 ? 1 : static_cast<size_t>(length) + 1, format, arguments);
}

std::string formatTextV(size_t size, const char* format, va_list arguments)
{
    if (size == 0)
        return {};
    std::string text(size, '\0');
    const int written = std::vsnprintf(text.data(), size, format, arguments);
    // vsnprintf answers the full length even when it cuts: "hello" with size 4 gives 5, held to 3,
    // so the text is "hel".
    text.resize(written < 0 ? 0 : std::min(static_cast<size_t>(written), size - 1));
    return text;
}

std::string escapeMarkupBrackets(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}
