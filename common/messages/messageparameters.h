#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// (key, value) pairs that replace their key wherever it occurs in a message
// text. Order matters: the pairs are applied one after the other, so a value
// that contains a later key is replaced again by the later pair.
using MessageParameterList = std::vector<std::pair<std::string, std::string>>;

void addMessageParameter(MessageParameterList& parameters, const std::string& key, const std::string& value);
// Gives every pair with the key the value, or appends the pair when there is
// none.
void setMessageParameter(MessageParameterList& parameters, const std::string& key, const std::string& value);

// The text with every occurrence of each key replaced by its value, pair after
// pair in list order.
void substituteMessageParameters(const std::string& text, const MessageParameterList& parameters,
                                 std::string& result);

// Pairs that turn the plural markers "#s#", "#es#" and "#ies#" into the plural
// or the singular endings.
void makePlural(MessageParameterList& parameters);
void makeSingular(MessageParameterList& parameters);

// Adds the amount to the number of every pair with the key, or appends the
// pair (key, amount) when there is none. Numbers are written signed.
void adjustNumericParameter(MessageParameterList& parameters, const std::string& key, int32_t amount);

// A number as "%d" when negative and as "+%d" otherwise, so 0 gives "+0".
std::string formatSignedNumber(int32_t number);

// The first character of the C string in upper case, in place.
void capitalizeFirst(char* text);
