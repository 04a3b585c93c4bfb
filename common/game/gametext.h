#pragma once

#include <string>

// A text that players see, translated in the context of the game, with its
// placeholders %1, %2 filled in one pass (an argument holding "%1" stays as
// it is).
std::string gameText(const char* text);
std::string gameText(const char* text, const std::string& first);
std::string gameText(const char* text, const std::string& first, const std::string& second);
std::string gameText(const char* text, const std::string& first, const std::string& second,
                     const std::string& third);
std::string gameText(const char* text, const std::string& first, const std::string& second,
                     const std::string& third, const std::string& fourth);

// Told to a player whose card offers more than one valid play action.
extern const char* const kSeveralValidActionsText;
