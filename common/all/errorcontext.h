#pragma once

#include <string>
#include <vector>

class Exception;

// What the error paths need of the running match. The game registers a finder
// that answers the game registered under id 1, else the current game; with no
// finder or no game, errors are handled without one.
class ErrorContext
{
public:
    using Finder = ErrorContext* (*)();

    virtual ~ErrorContext() = default;

    // Records the error in the match's own logs.
    virtual void reportException(const Exception& exception) = 0;
    virtual const std::vector<std::string>& getClientCommandHistory() const = 0;
    virtual const std::vector<std::string>& getGameCommandHistory() const = 0;
    // Appends the dump of the current turn's state machine, when there is one.
    virtual void dumpStates(std::string& text) const = 0;

    static void setFinder(Finder finder);
    static ErrorContext* find();

private:
    static Finder sFinder;
};
