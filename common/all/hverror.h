#pragma once

#include <cstdarg>
#include <string>

// Assertions, fatal errors and the error log.
//
// A failed assertion builds an Exception naming the expression, source file
// and line, lets the running match record it, asks for a crash report and
// throws the record by pointer; the handler that catches it owns it. A fatal
// error does the same with its formatted message, after writing the message to
// the error log, with a dump of the match's recent commands and state stack.

#define hv_assert(expression) \
    ((expression) ? static_cast<void>(0) : hvAssertFailed(#expression, __FILE__, __LINE__))

// The same, failing with the expression text given (for a condition written
// otherwise than the expression it stands for).
#define hv_assert_quoted(condition, expression) \
    ((condition) ? static_cast<void>(0) : hvAssertFailed(expression, __FILE__, __LINE__))

// For readers whose every field must read: a failed read is the assertion
// "false".
#define hv_require_read(read) ((read) ? static_cast<void>(0) : hvAssertFailed("false", __FILE__, __LINE__))

[[noreturn]] void hvAssertFailed(const char* expression, const char* file, int line);
[[noreturn]] void fatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Turns a structured exception (a crash caught by the platform) into the
// assertion road.
[[noreturn]] void sehToException(unsigned int code, void* exceptionInformation);

// One entry (the formatted text and a line feed) in "hv_error.log".
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One entry in the named log file of the application's directory.
void appendLog(const char* fileName, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendLogV(const char* fileName, const char* format, va_list arguments);

// Where the logs of the application's directory are written; the directory of
// the executable unless set.
void setLogDirectory(const std::string& directory);
std::string logDirectory();
