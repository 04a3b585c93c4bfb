#pragma once

#include "common/all/datadirectory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <string>

// Points the process-wide data directory at a fresh temporary directory for
// the life of the fixture; the record stores created meanwhile keep their
// files under "data/archetypes" inside it.
class TemporaryDataDirectory
{
public:
    TemporaryDataDirectory() : mPrevious(getDataDirectory())
    {
        setDataDirectory(mDirectory.path().toStdString() + "/");
    }
    ~TemporaryDataDirectory() { setDataDirectory(mPrevious.value_or(std::string())); }
    TemporaryDataDirectory(const TemporaryDataDirectory&) = delete;
    TemporaryDataDirectory& operator=(const TemporaryDataDirectory&) = delete;

    // The path of a file of the archetype directory.
    std::string recordPath(const std::string& fileName) const
    {
        return mDirectory.filePath(QString::fromStdString("data/archetypes/" + fileName)).toStdString();
    }
    std::string path() const { return mDirectory.path().toStdString(); }

    QByteArray readRecord(const std::string& fileName) const
    {
        QFile file(QString::fromStdString(recordPath(fileName)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool writeRecord(const std::string& fileName, const QByteArray& bytes) const
    {
        QDir(mDirectory.path()).mkpath("data/archetypes");
        QFile file(QString::fromStdString(recordPath(fileName)));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

private:
    QTemporaryDir mDirectory;
    std::optional<std::string> mPrevious;
};
