#pragma once

#include "common/all/valuedata.h"
#include "common/client/displayaction.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// A display action's arguments as the board and screens read them.

// Stands for an argument of any type in a shape.
inline constexpr int32_t kAnyArgType = 0;

// Whether the action carries an argument of each listed type, in order; a
// filter drops an action of another shape instead of reading it.
inline bool hasArgTypes(const DisplayAction& action, std::initializer_list<int32_t> types)
{
    size_t index = 0;
    for (int32_t type : types) {
        if (!action.hasArg(index))
            return false;
        if (type != kAnyArgType && action.getArg(index).getType() != type)
            return false;
        ++index;
    }
    return true;
}

inline int argInt(const DisplayAction& action, size_t index)
{
    return action.getArg(index).getValueAsInteger();
}

inline bool argBool(const DisplayAction& action, size_t index)
{
    return action.getArg(index).getValueAsBoolean();
}

inline QString argText(const DisplayAction& action, size_t index)
{
    return QString::fromStdString(action.getArg(index).getValueAsString());
}

inline const IntegerList& argList(const DisplayAction& action, size_t index)
{
    return action.getArg(index).getValueAsIntegerList();
}

inline QStringList argTexts(const DisplayAction& action, size_t index)
{
    QStringList texts;
    for (const std::string& text : action.getArg(index).getValueAsStringList())
        texts.append(QString::fromStdString(text));
    return texts;
}
