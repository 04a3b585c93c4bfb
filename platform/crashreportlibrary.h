#pragma once

#include <string>

// The crash-report library, which collects the error log and sends a report
// when the client fails. This system has none: loading finds nothing, no
// library is opened by name, and the library is never ready, so the other
// calls do nothing.
class CrashReportLibrary
{
public:
    // Whether the library was found; false here.
    bool load();
    void unload();
    bool isReady() const { return mReady; }

    void install(const std::string& mailAddress, const std::string& subject);
    void uninstall();
    void addFile(const std::string& path, const std::string& description);
    void generateErrorReport(void* exceptionInformation);

private:
    bool mReady = false;
};
