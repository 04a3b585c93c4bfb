/*
 * Sorts the toolkit's messages by severity: warnings and critical messages are written out alike
 * as warnings, a fatal one ends the process, and the rest are dropped.
 */
#include "client/startup/messagehandler.h"

#include "common/all/crashreporting.h"
#include "common/all/hverror.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// The local time in the classic 24-character calendar form, with its line
// feed.
const char* currentTimeText()
{
    // ctime returns a static buffer, so the text holds only until the next call.
    const std::time_t now = std::time(nullptr);
    return std::ctime(&now);
}

} // namespace

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Kept in a local so that the pointers from constData() stay valid through both outputs.
    const QByteArray message = text.toLocal8Bit();
    switch (type) {
    case QtWarningMsg:
    case QtCriticalMsg:
        std::fprintf(stderr, "Warning: %s\n", message.constData());
        logError("Warning: %s\n    %s", message.constData(), currentTimeText());
        break;
    case QtFatalMsg:
        std::fprintf(stderr, "Fatal: %s\n", message.constData());
        std::fflush(stderr);
        logError("Fatal: %s\n    %s", message.constData(), currentTimeText());
        reportCrash();
        std::abort();
    default:
        break;
    }
}
