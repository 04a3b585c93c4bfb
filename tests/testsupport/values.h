#pragma once

#include "common/all/valuedata.h"

#include <string>

// Tagged values built in one expression.
inline ValueData booleanValue(bool flag)
{
    ValueData value;
    value.setBoolean(flag);
    return value;
}

inline ValueData integerValue(int32_t number)
{
    ValueData value;
    value.setInteger(number);
    return value;
}

inline ValueData stringValue(const std::string& text)
{
    ValueData value;
    value.setString(text);
    return value;
}

// The result an evaluation that fails must leave as it was.
inline const ValueData kUntouched = stringValue("untouched");

inline ValueData integerListValue(const IntegerList& numbers)
{
    ValueData value;
    value.ensureIntegerList();
    value.getValueAsIntegerList() = numbers;
    return value;
}
