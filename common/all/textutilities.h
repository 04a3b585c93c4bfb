#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Game;

// A function that only asserts that it is given a player and answers 0 is
// left out: nothing would call it.

// Pronouns for texts about players, by pronoun-person number: 0 "invalid",
// 1 he, 2 she, 3 it, 5 we, 6 they. Every other number gives the empty text.
// These texts are not translated.
std::string getSubjectPronoun(int32_t number);
std::string getPossessivePronoun(int32_t number);
std::string getObjectPronoun(int32_t number);

// The name of an account's online state ("Offline", "InMatch", ...); the
// empty text for a number that names no state.
std::string getOnlineStateName(int32_t number);

// The name registered for a pair of integers. No pair names are registered,
// so the answer is always the empty text.
std::string getPairName(int32_t first, int32_t second);

// The text with "<" and ">" written as the entities "&lt;" and "&gt;", so
// that text from outside (a name from a saved game or a store) shows as it
// stands inside the client's markup instead of becoming markup itself.
std::string escapeMarkupBrackets(const std::string& text);

// Removes the first leading article ("il ", "i ", "la ", ... "the ", "el ")
// with which the text begins; the comparison is case-sensitive.
void stripLeadingArticle(std::string& text);

void replaceFirst(std::string& text, const std::string& searched, const std::string& replacement);

// Replaces the first occurrence, counting from the start of the text, round
// after round, so that a replacement that forms a new occurrence with its
// surroundings is replaced too. When the replacement contains the searched
// text, or is longer than it, such rounds could go on forever ("aab" with
// "ab" replaced by "bbaa" forms a new "ab" every round); then each round
// searches on from the end of the previous replacement, and every occurrence
// present before the call is replaced exactly once. An empty searched text
// leaves the text unchanged.
void replaceAll(std::string& text, const std::string& searched, const std::string& replacement);

bool vectorContains(const std::vector<int32_t>& values, int32_t value);

// Seconds since 1970 and the milliseconds within the second, from the
// process-wide clock.
void getCurrentTime(std::pair<int32_t, int32_t>& time);

// Installed actions: event 1 matches every event and phase 27 every phase;
// id 0 matches nothing. The game is not read.
bool eventMatches(const Game* game, int32_t first, int32_t second);
bool phaseMatches(const Game* game, int32_t first, int32_t second);

// Readers of tab-separated lines. splitAtTab ends the field at the cursor at
// its tab and moves the cursor past it; without a tab nothing changes, so the
// next read gives the same field again.
void splitAtTab(char*& cursor);
// The decimal value of the next field (leading white space, an optional sign
// and digits; 0 when there are none), held within the 32-bit range.
int32_t readIntField(char*& cursor);
// The next field of the line; the line is first cut at its line feed.
std::string readTextField(char*& cursor);

// A one-bit marker carried in bit 31 of an id.
int32_t setMarkerBit(int32_t id);
// Clears the marker and answers true when it was set.
bool takeMarkerBit(int32_t& id);

const std::string& emptyText();

// The text with its ASCII letters in lower case.
std::string toLowerCase(std::string text);

// printf-style formatting into a text: in full, or cut to what a C buffer of
// the size holds (size - 1 characters).
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatTextV(const char* format, va_list arguments);
std::string formatTextV(size_t size, const char* format, va_list arguments);
