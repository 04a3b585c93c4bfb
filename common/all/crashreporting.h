#pragma once

#include <string>

// Crash reports come from an optional library looked for at run time; without
// it every call here does nothing.
void installCrashReporter(const std::string& mailAddress, const std::string& subject);
void uninstallCrashReporter();
// A report, with the exception information of a crash or none for the current
// place; the caller continues normally.
void reportCrash(void* exceptionInformation = nullptr);
void sendCrashReport(void* exceptionInformation);
bool crashReporterReady();
