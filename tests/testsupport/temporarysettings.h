#pragma once

#include "common/kernel/hvsettings.h"

#include <QSettings>
#include <QTemporaryDir>

// Keeps the settings of the test in a fresh temporary directory, under the
// client's names, and forgets the settings object afterwards.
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
    ~TemporarySettings() { HVSettings::deleteInstance(); }
    TemporarySettings(const TemporarySettings&) = delete;
    TemporarySettings& operator=(const TemporarySettings&) = delete;

    HVSettings& settings() { return *HVSettings::instance(); }
    QString path() const { return mDirectory.path(); }

private:
    QTemporaryDir mDirectory;
};
