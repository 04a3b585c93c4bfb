#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

// Makes a fresh temporary directory the working directory for the life of the
// fixture, for the files written under bare names (the match command log,
// deck texts).
class TemporaryWorkingDirectory
{
public:
    TemporaryWorkingDirectory() : mPrevious(QDir::currentPath()) { QDir::setCurrent(mDirectory.path()); }
    ~TemporaryWorkingDirectory() { QDir::setCurrent(mPrevious); }
    TemporaryWorkingDirectory(const TemporaryWorkingDirectory&) = delete;
    TemporaryWorkingDirectory& operator=(const TemporaryWorkingDirectory&) = delete;

    std::string path(const std::string& fileName) const
    {
        return mDirectory.filePath(QString::fromStdString(fileName)).toStdString();
    }
    bool exists(const std::string& fileName) const { return QFile::exists(QString::fromStdString(path(fileName))); }
    // The file's contents; empty when there is none.
    std::string read(const std::string& fileName) const
    {
        QFile file(QString::fromStdString(path(fileName)));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
    void write(const std::string& fileName, const std::string& text) const
    {
        QFile file(QString::fromStdString(path(fileName)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    QStringList entries() const { return QDir(mDirectory.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); }

private:
    QString mPrevious;
    QTemporaryDir mDirectory;
};
