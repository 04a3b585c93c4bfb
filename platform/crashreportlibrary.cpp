#include "platform/crashreportlibrary.h"

bool CrashReportLibrary::load()
{
    mReady = false;
    mLibrary.setFileName(QStringLiteral("CrashRpt"));
    if (!mLibrary.load())
        return false;
    mInstall = reinterpret_cast<InstallEntry>(mLibrary.resolve("Install"));
    mUninstall = reinterpret_cast<UninstallEntry>(mLibrary.resolve("Uninstall"));
    mAddFile = reinterpret_cast<AddFileEntry>(mLibrary.resolve("AddFile"));
    mGenerate = reinterpret_cast<GenerateEntry>(mLibrary.resolve("GenerateErrorReport"));
    mReady = mInstall && mUninstall && mAddFile && mGenerate;
    return mReady;
}

void CrashReportLibrary::unload()
{
    if (mLibrary.isLoaded())
        mLibrary.unload();
    mReady = false;
}

void CrashReportLibrary::install(const std::string& mailAddress, const std::string& subject)
{
    if (mReady)
        mHandle = mInstall(nullptr, mailAddress.c_str(), subject.c_str());
}

void CrashReportLibrary::uninstall()
{
    if (mHandle && mUninstall)
        mUninstall(mHandle);
    mHandle = nullptr;
}

void CrashReportLibrary::addFile(const std::string& path, const std::string& description)
{
    if (mReady)
        mAddFile(mHandle, path.c_str(), description.c_str());
}

void CrashReportLibrary::generateErrorReport(void* exceptionInformation)
{
    if (mReady)
        mGenerate(mHandle, exceptionInformation);
}
