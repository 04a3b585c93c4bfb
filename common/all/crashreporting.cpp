/*
 * Forwards each call to one process-wide library object. Installing goes ahead only if the library
 * loads, and sending only if it reports itself ready, so a missing library means no report and no
 * error for the caller.
 */
#include "common/all/crashreporting.h"

#include "common/all/datadirectory.h"
#include "platform/crashreportlibrary.h"

namespace {

CrashReportLibrary& library()
{
    static CrashReportLibrary loaded;
    return loaded;
}

} // namespace

void installCrashReporter(const std::string& mailAddress, const std::string& subject)
{
    if (library().load())
        library().install(mailAddress, subject);
}

void uninstallCrashReporter()
{
    // Undoes the two installation steps in reverse order.
    library().uninstall();
    library().unload();
}

void reportCrash(void* exceptionInformation)
{
    if (crashReporterReady())
        sendCrashReport(exceptionInformation);
}

void sendCrashReport(void* exceptionInformation)
{
    // Tested again because callers can reach this function without going through reportCrash.
    if (!crashReporterReady())
        return;
    library().addFile(dataPath("hv_error.log"), "Error log");
    library().generateErrorReport(exceptionInformation);
}

bool crashReporterReady()
{
    return library().isReady();
}
