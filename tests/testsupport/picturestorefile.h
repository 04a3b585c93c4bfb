#pragma once

#include "common/db/odb.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QSize>

#include <map>
#include <string>
#include <vector>

// Generated pictures and the image stores that hold them, written with the
// object database's own writer; without the test framework, for benchmarks
// too.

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

// Writes the store at the path with the named pictures as PNG objects;
// false when the store cannot be written.
inline bool writePictureStoreFile(const std::string& path, const std::map<std::string, SolidPicture>& pictures)
{
    ODBHandle* store = odb_create(path);
    if (!store)
        return false;
    bool written = true;
    for (const auto& [name, picture] : pictures) {
        std::vector<uint8_t> bytes = pngBytes(solidImage(picture));
        const int32_t id = odb_add_name(store, name);
        written = odb_put(store, bytes.data(), static_cast<int32_t>(bytes.size()), id) && written;
    }
    return odb_close(store, true) && written;
}
