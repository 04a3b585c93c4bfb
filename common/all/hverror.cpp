/*
 * Turns failures into heap-allocated Exception records and appends entries to log files.
 * hvAssertFailed and fatalError each fill a record and finish in raise, while sehToException
 * throws by itself and consults no ErrorContext. The logging functions all end in appendLogV,
 * which asks logDirectory for the path on every call, so a change of directory takes effect from
 * the next entry.
 */
#include "common/all/hverror.h"

#include "common/all/crashreporting.h"
#include "common/all/errorcontext.h"
#include "common/all/exception.h"

#include <QCoreApplication>

#include <cstdio>
#include <optional>

namespace {

constexpr size_t kLogEntrySize = 5000;
constexpr size_t kFatalMessageSize = 1000;

// A function-local static is built on first use, so the directory can be set or read even while
// other files' statics are still being initialized.
std::optional<std::string>& storedLogDirectory()
{
    static std::optional<std::string> directory;
    return directory;
}

// Hands the record to the match, asks for a crash report and throws it.
[[noreturn]] void raise(Exception* exception, ErrorContext* context)
{
    // Reporting comes before the throw because the handler then owns the record and may delete it.
    if (context)
        context->reportException(*exception);
    reportCrash();
    throw exception;
}

std::string fatalDump(const ErrorContext* context)
{
    // Without a context the dump is this first line alone.
    std::string dump = "hv_error\n";
    if (!context)
        return dump;
    dump += "# clientCommands:\n";
    for (const auto& line : context->getClientCommandHistory())
        dump += "#  " + line + "\n";
    dump += "# gameCommands:\n";
    for (const auto& line : context->getGameCommandHistory())
        dump += "#  " + line + "\n";
    dump += "StateStack:\n";
    context->dumpStates(dump);
    return dump;
}

} // namespace

void setLogDirectory(const std::string& directory)
{
    storedLogDirectory() = directory;
}

std::string logDirectory()
{
    if (storedLogDirectory())
        return *storedLogDirectory();
    // Qt can tell the executable's directory only once an application object exists; before that,
    // entries go to the working directory.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath().toStdString();
    return ".";
}

void hvAssertFailed(const char* expression, const char* file, int line)
{
    auto* exception = new Exception;
    exception->setErrorMsg("Reached a hv_assert");
    exception->setExpression(expression);
    exception->setFileName(file);
    exception->setLineNumber(line);
    raise(exception, ErrorContext::find());
}

void fatalError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    // Formatting uses up a va_list, and the text is formatted twice, once for the log and once for
    // the record, so the second pass needs its own copy.
    va_copy(again, arguments);
    appendLogV("hv_error.log", format, arguments);
    va_end(arguments);
    char message[kFatalMessageSize];
    // Cuts the record's message at 999 characters, while the log entry may hold 4999, so the log
    // can show more of a long message.
    std::vsnprintf(message, sizeof message, format, again);
    va_end(again);

    ErrorContext* context = ErrorContext::find();
    auto* exception = new Exception;
    exception->setErrorMsg(message);
    exception->setExpression(fatalDump(context));
    raise(exception, context);
}

void sehToException(unsigned int code, void* exceptionInformation)
{
    auto* exception = new Exception;
    exception->setErrorMsg("Reached an SEH error, please submit a bug.");
    // Passes the platform's exception information on to the crash report, which raise has no
    // parameter for.
    reportCrash(exceptionInformation);
    throw exception;
}

void logError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    appendLogV("hv_error.log", format, arguments);
    va_end(arguments);
}

void appendLog(const char* fileName, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    appendLogV(fileName, format, arguments);
    va_end(arguments);
}

void appendLogV(const char* fileName, const char* format, va_list arguments)
{
    const std::string path = logDirectory() + "/" + fileName;
    // Append mode creates a missing file and writes at its end. Opening and closing for each entry
    // leaves nothing buffered here if the process dies soon after.
    std::FILE* file = std::fopen(path.c_str(), "a+");
    // An entry that cannot be written is dropped silently, so fatalError still reaches its throw.
    if (!file)
        return;
    char text[kLogEntrySize];
    std::vsnprintf(text, sizeof text, format, arguments);
    std::fputs(text, file);
    std::fputc('\n', file);
    std::fflush(file);
    std::fclose(file);
}
