/*
 * Stubs that do no reporting: the ready flag is cleared on load and unload, and nothing here sets
 * it.
 */
#include "platform/crashreportlibrary.h"

bool CrashReportLibrary::load()
{
    mReady = false;
    return false;
}

void CrashReportLibrary::unload()
{
    mReady = false;
}

void CrashReportLibrary::install(const std::string&, const std::string&) {}

void CrashReportLibrary::uninstall() {}

void CrashReportLibrary::addFile(const std::string&, const std::string&) {}

void CrashReportLibrary::generateErrorReport(void*) {}
