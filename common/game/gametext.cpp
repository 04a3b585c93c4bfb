#include "common/game/gametext.h"

#include <QCoreApplication>
#include <QString>

std::string gameText(const char* text)
{
    return QCoreApplication::translate("Game", text).toStdString();
}

std::string gameText(const char* text, const std::string& first)
{
    return QCoreApplication::translate("Game", text).arg(QString::fromStdString(first)).toStdString();
}

std::string gameText(const char* text, const std::string& first, const std::string& second)
{
    return QCoreApplication::translate("Game", text)
        .arg(QString::fromStdString(first), QString::fromStdString(second))
        .toStdString();
}
