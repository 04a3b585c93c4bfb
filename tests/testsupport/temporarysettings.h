#pragma once

#include "common/kernel/hvsettings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

// Keeps the settings of the test in a fresh temporary directory, under the
// client's names; afterwards forgets the settings object and the login facts
// and puts the names and the settings directory back.
class TemporarySettings
{
public:
    TemporarySettings()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, mDirectory.path());
        HVSettings::sCompanyName = "vexhall.example";
        HVSettings::sProductName = "Vexhall";
        HVSettings::sBaseDirName = "Vexhall";
    }
    ~TemporarySettings()
    {
        HVSettings::deleteInstance();
        HVSettings::setAccountID(0);
        HVSettings::setGuest(false);
        HVSettings::sCompanyName = mCompanyName;
        HVSettings::sProductName = mProductName;
        HVSettings::sBaseDirName = mBaseDirName;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    TemporarySettings(const TemporarySettings&) = delete;
    TemporarySettings& operator=(const TemporarySettings&) = delete;

    HVSettings& settings() { return *HVSettings::instance(); }
    QString path() const { return mDirectory.path(); }

private:
    QTemporaryDir mDirectory;
    const char* mCompanyName = HVSettings::sCompanyName;
    const char* mProductName = HVSettings::sProductName;
    const char* mBaseDirName = HVSettings::sBaseDirName;
};
