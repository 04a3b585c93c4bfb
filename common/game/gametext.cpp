/*
 * Turns an English source text into the player's language and fills in up to four values. Each
 * overload looks the text up in the "Game" context and returns UTF-8; a text with no translation
 * comes back as it was passed.
 */
#include "common/game/gametext.h"

#include <QCoreApplication>
#include <QString>

// The macro only marks the literal for translation, so this pointer still holds the English text
// until it goes through gameText.
const char* const kSeveralValidActionsText = QT_TRANSLATE_NOOP(
    "Game", "This card has more than 1 valid action, right-click to select which action to take.");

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
    // Both values go into one arg call: with chained calls, a first value of "%2" would itself be
    // replaced by the second.
    return QCoreApplication::translate("Game", text)
        .arg(QString::fromStdString(first), QString::fromStdString(second))
        .toStdString();
}

std::string gameText(const char* text, const std::string& first, const std::string& second, const std::string& third)
{
    return QCoreApplication::translate("Game", text)
        .arg(QString::fromStdString(first), QString::fromStdString(second), QString::fromStdString(third))
        .toStdString();
}

std::string gameText(const char* text, const std::string& first, const std::string& second, const std::string& third,
                     const std::string& fourth)
{
    return QCoreApplication::translate("Game", text)
        .arg(QString::fromStdString(first), QString::fromStdString(second), QString::fromStdString(third),
             QString::fromStdString(fourth))
        .toStdString();
}
