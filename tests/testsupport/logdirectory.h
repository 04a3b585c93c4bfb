#pragma once

#include "common/all/hverror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

// Points the application's logs at a fresh temporary directory for the life
// of the fixture.
class TemporaryLogDirectory
{
public:
    TemporaryLogDirectory() { setLogDirectory(mDirectory.path().toStdString()); }
    ~TemporaryLogDirectory() { setLogDirectory(QDir::currentPath().toStdString()); }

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
    QTemporaryDir mDirectory;
};
