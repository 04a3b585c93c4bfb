#pragma once

#include "common/all/valuedata.h"
#include "common/client/displayaction.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <string>

// A display action's arguments as the board and screens read them.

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
