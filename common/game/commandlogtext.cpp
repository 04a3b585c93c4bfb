/*
 * Turns text into a form that fits in one field of a log line, and back again. Escaping doubles
 * the backslash as well, so a backslash typed before a 't' stays distinct from an escaped tab.
 */
#include "common/game/commandlogtext.h"

std::string escapeCommandLogText(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char character : text) {
        switch (character) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\n':
            escaped += "\\n";
            break;
        default:
            escaped += character;
        }
    }
    return escaped;
}

namespace {

// The character that an escape letter stands for; 0 when the letter is no
// escape of the command log.
char unescapedCharacter(char letter)
{
    switch (letter) {
    case '\\':
        return '\\';
    case 't':
        return '\t';
    case 'r':
        return '\r';
    case 'n':
        return '\n';
    default:
        return 0;
    }
}

} // namespace

std::string unescapeCommandLogText(const std::string& text)
{
    std::string unescaped;
    unescaped.reserve(text.size());
    for (size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        // A backslash at the very end has no letter after it and is copied as it is.
        const char escaped = character == '\\' && index + 1 < text.size() ? unescapedCharacter(text[index + 1]) : 0;
        if (escaped) {
            unescaped += escaped;
            // The letter is consumed with its backslash, so two backslashes and a 't' give one
            // backslash and a 't', not a tab.
            ++index;
        } else {
            unescaped += character;
        }
    }
    return unescaped;
}
