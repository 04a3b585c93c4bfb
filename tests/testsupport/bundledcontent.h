#pragma once

#include "common/all/datadirectory.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextengine.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <string>

// Copies one directory of the bundled data directory (the program's
// VEXHALL_BUNDLED_STORES), "data" or "odbs", into the target directory,
// with the stores' hidden marks.
inline bool copyBundledDirectory(const std::string& bundledStores, const std::string& target, const QString& part)
{
    const QString source = QString::fromStdString(bundledStores) + part;
    QDirIterator files(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString copy = QString::fromStdString(target) + "/" + part + file.mid(source.size());
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(file, copy))
            return false;
    }
    return true;
}

// Copies the rules data of the bundled data directory into "data" of the
// target directory.
inline bool copyBundledData(const std::string& bundledStores, const std::string& target)
{
    return copyBundledDirectory(bundledStores, target, "data");
}

// The bundled data directory (the program's VEXHALL_BUNDLED_STORES) made the
// data directory, the text engine started on its fonts and its skin and card
// pictures registered; false when one of them is missing.
inline bool useBundledPicturesAndFaces(const std::string& bundledStores)
{
    setDataDirectory(bundledStores);
    HVTextEngine::instance()->initialize();
    return HVTextEngine::instance()->hasFontStore()
           && HVPixmapFactory::instance()->registerImageODB("_VXDefault", HVPixmapFactory::kSkinImage)
           && HVPixmapFactory::instance()->registerImageODB("cards", HVPixmapFactory::kCardImage);
}
