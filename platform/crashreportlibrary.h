#pragma once

#include <QLibrary>

#include <string>

// The crash-report library, loaded at run time when present. It is ready only
// when the library and all four of its entries were found.
class CrashReportLibrary
{
public:
    bool load();
    void unload();
    bool isReady() const { return mReady; }

    void install(const std::string& mailAddress, const std::string& subject);
    void uninstall();
    void addFile(const std::string& path, const std::string& description);
    void generateErrorReport(void* exceptionInformation);

private:
    using InstallEntry = void* (*)(void* callback, const char* mailAddress, const char* subject);
    using UninstallEntry = int (*)(void* handle);
    using AddFileEntry = int (*)(void* handle, const char* path, const char* description);
    using GenerateEntry = void (*)(void* handle, void* exceptionInformation);

    QLibrary mLibrary;
    InstallEntry mInstall = nullptr;
    UninstallEntry mUninstall = nullptr;
    AddFileEntry mAddFile = nullptr;
    GenerateEntry mGenerate = nullptr;
    void* mHandle = nullptr;
    bool mReady = false;
};
