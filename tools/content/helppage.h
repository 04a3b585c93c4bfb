#pragma once

#include <string>

// The bundled help page that the Help tab opens in the desktop's browser: how
// to play the first campaign match, from the turn's phases to winning and
// losing and the board's keys.
class HelpPage
{
public:
    // The page as HTML (UTF-8).
    static std::string html();
    // Writes the page to the path; false when it could not be written.
    static bool write(const std::string& path);
};
