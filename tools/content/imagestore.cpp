/*
 * Encodes pictures as PNG in memory and puts each under its name into the object database it
 * creates. A picture that fails makes the answer false but does not stop the rest.
 */
#include "tools/content/imagestore.h"

#include "common/db/odb.h"

#include <QBuffer>

std::vector<uint8_t> pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool writeImageStore(const std::string& path, const std::map<std::string, QImage>& pictures)
{
    ODBHandle* store = odb_create(path);
    if (!store)
        return false;
    bool written = true;
    for (const auto& [name, picture] : pictures) {
        std::vector<uint8_t> bytes = pngBytes(picture);
        const int32_t id = odb_add_name(store, name);
        // The earlier result is tested last, so a picture is still stored after another has
        // failed.
        written = !bytes.empty() && odb_put(store, bytes.data(), static_cast<int32_t>(bytes.size()), id) && written;
    }
    // Closing comes first in the test, so that the store is closed even when a picture failed.
    return odb_close(store, true) && written;
}
