#pragma once

#include "common/all/hverror.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>

// Points the application's logs at a fresh temporary directory for the life
// of the fixture, then back where they went before.
class TemporaryLogDirectory
{
public:
    TemporaryLogDirectory() : mPrevious(logDirectory()) { setLogDirectory(mDirectory.path().toStdString()); }
    ~TemporaryLogDirectory() { setLogDirectory(mPrevious); }

    std::string path(const std::string& fileName) const
    {
        return mDirectory.filePath(QString::fromStdString(fileName)).toStdString();
    }

    std::string read(const std::string& fileName) const
    {
        QFile file(QString::fromStdString(path(fileName)));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll().toStdString();
    }

private:
    std::string mPrevious;
    QTemporaryDir mDirectory;
};
