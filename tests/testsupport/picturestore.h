#pragma once

#include "tools/content/imagestore.h"

#include <QColor>
#include <QImage>
#include <QSize>

#include <gtest/gtest.h>

#include <map>
#include <string>

// Generated pictures and the image stores that hold them, written with the
// object database's own writer.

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

// Writes the store at the path with the named pictures as PNG objects.
inline void writePictureStore(const std::string& path, const std::map<std::string, SolidPicture>& pictures)
{
    std::map<std::string, QImage> images;
    for (const auto& [name, picture] : pictures)
        images.emplace(name, solidImage(picture));
    ASSERT_TRUE(writeImageStore(path, images)) << path;
}
