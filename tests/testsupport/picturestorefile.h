#pragma once

#include "tools/content/imagestore.h"

#include <QColor>
#include <QImage>
#include <QSize>

#include <map>
#include <string>

// Generated solid pictures and the image stores that hold them, without the
// test framework, for benchmarks too.

// A solid picture of the size and colour.
struct SolidPicture {
    QSize size;
    QColor colour;
};

inline QImage solidImage(const SolidPicture& picture)
{
    QImage image(picture.size, QImage::Format_ARGB32);
    image.fill(picture.colour);
    return image;
}

// Writes the store at the path with the named pictures as PNG objects;
// false when the store cannot be written.
inline bool writePictureStoreFile(const std::string& path, const std::map<std::string, SolidPicture>& pictures)
{
    std::map<std::string, QImage> images;
    for (const auto& [name, picture] : pictures)
        images.emplace(name, solidImage(picture));
    return writeImageStore(path, images);
}
