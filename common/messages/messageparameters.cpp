/*
 * Builds lists of key and value pairs and applies them to message texts. Callers fill a list with
 * the add, set, plural, singular and numeric helpers, then hand it to substituteMessageParameters.
 * No state is kept between calls, so the list and its order decide the result.
 */
#include "common/messages/messageparameters.h"

#include "common/all/textutilities.h"

#include <cctype>
#include <cstdlib>

void addMessageParameter(MessageParameterList& parameters, const std::string& key, const std::string& value)
{
    // Duplicates are kept. With two pairs for one key the first normally wins, as it leaves no key
    // for the second to replace.
    parameters.emplace_back(key, value);
}

void setMessageParameter(MessageParameterList& parameters, const std::string& key, const std::string& value)
{
    bool found = false;
    for (auto& [each, text] : parameters) {
        if (each == key) {
            text = value;
            found = true;
        }
    }
    if (!found)
        addMessageParameter(parameters, key, value);
}

void substituteMessageParameters(const std::string& text, const MessageParameterList& parameters,
                                 std::string& result)
{
    result = text;
    for (const auto& [key, value] : parameters)
        replaceAll(result, key, value);
}

void makePlural(MessageParameterList& parameters)
{
    addMessageParameter(parameters, "#s#", "s");
    addMessageParameter(parameters, "#es#", "es");
    addMessageParameter(parameters, "#ies#", "ies");
}

void makeSingular(MessageParameterList& parameters)
{
    addMessageParameter(parameters, "#s#", "");
    addMessageParameter(parameters, "#es#", "");
    // "quer#ies#" becomes "query" here and "queries" after makePlural.
    addMessageParameter(parameters, "#ies#", "y");
}

void adjustNumericParameter(MessageParameterList& parameters, const std::string& key, int32_t amount)
{
    bool found = false;
    for (auto& [parameterKey, value] : parameters) {
        if (parameterKey != key)
            continue;
        const auto number = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
        // "+5" with an amount of -8 becomes "-3"; text that is no number counts as 0. The sum is
        // formed in 64 bits because a signed 32-bit overflow would be undefined.
        value = formatSignedNumber(static_cast<int32_t>(static_cast<int64_t>(number) + amount));
        found = true;
    }
    if (!found)
        addMessageParameter(parameters, key, formatSignedNumber(amount));
}

std::string formatSignedNumber(int32_t number)
{
    const std::string digits = std::to_string(number);
    return number < 0 ? digits : "+" + digits;
}

void capitalizeFirst(char* text)
{
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
    if (text && *text)
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}
