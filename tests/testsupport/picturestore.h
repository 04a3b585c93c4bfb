#pragma once

#include "common/db/odb.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QSize>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// Generated pictures and the image stores that hold them, written with the
// object database's own writer.

// A solid picture of the size and colour.
struct SolidPicture {
    QSize size;
    QColor colour;
};

inline std::vector<uint8_t> pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

inline QImage solidImage(const SolidPicture& picture)
{
    QImage image(picture.size, QImage::Format_ARGB32);
    image.fill(picture.colour);
    return image;
}

// Writes the store at the path with the named pictures as PNG objects.
inline void writePictureStore(const std::string& path, const std::map<std::string, SolidPicture>& pictures)
{
    ODBHandle* store = odb_create(path);
    ASSERT_NE(store, nullptr) << path;
    for (const auto& [name, picture] : pictures) {
        std::vector<uint8_t> bytes = pngBytes(solidImage(picture));
        const int32_t id = odb_add_name(store, name);
        ASSERT_TRUE(odb_put(store, bytes.data(), static_cast<int32_t>(bytes.size()), id));
    }
    ASSERT_TRUE(odb_close(store, true));
}
