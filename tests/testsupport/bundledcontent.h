#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <string>

// Copies the rules data of the bundled data directory (the program's
// VEXHALL_BUNDLED_STORES) into "data" of the target directory.
inline bool copyBundledData(const std::string& bundledStores, const std::string& target)
{
    const QString source = QString::fromStdString(bundledStores) + "data";
    QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString copy = QString::fromStdString(target) + "/data" + file.mid(source.size());
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(file, copy))
            return false;
    }
    return true;
}
