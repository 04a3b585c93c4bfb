#pragma once

#include <cstdint>
#include <string>

// A cursor over one line of the match command log: a command name and its
// arguments, each argument after a tab. The line is cut in place as it is
// read. A read that finds no further tab leaves the cursor where it is, so
// that a further read returns the same field again; missing integers read as
// 0.
class CommandLogFields
{
public:
    // The line must stay alive and writable while it is read.
    explicit CommandLogFields(char* line) : mCursor(line) {}

    // The text up to the first tab, which is cut off. Without a tab the whole
    // line is the name and the cursor stays at its start.
    std::string readName();
    // The decimal value at the start of the text: leading white space is
    // skipped, a sign is taken, reading stops at the first non-digit, and a
    // value out of range is clamped to the 32-bit range; 0 without digits.
    static int32_t parseInteger(const char* text);

    // The value at the cursor, as parseInteger reads it; the cursor then
    // moves past the next tab.
    int32_t readInteger();
    // The text up to the next tab, which is cut off; the first line feed at
    // or after the cursor ends the line. Text fields are written escaped, so
    // the text is handed back unescaped.
    std::string readText();
    // How many fields lie between the cursor and the end of the line: none
    // once a read has found no further tab.
    int32_t countRemainingFields() const;
    // The rest of the line from the cursor, for a reader of its own; empty
    // once the fields are used up. The fields are used up afterwards.
    char* takeRest();

private:
    // Moves past the next tab, cutting it off when asked to; without one the
    // cursor stays and the fields are used up.
    void skipPastTab(bool cut);

    char* mCursor;
    bool mUsedUp = false;
};
