#pragma once

#include <QtGlobal>

class QMessageLogContext;
class QString;

// The toolkit's message handler: debug messages are dropped; warnings go to
// standard error and into the error log with the time; a fatal message does
// the same, asks for a crash report and aborts the process.
void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text);
