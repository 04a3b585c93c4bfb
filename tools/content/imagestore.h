#pragma once

#include <QImage>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Pictures as the image stores hold them: PNG objects of an object database,
// written with the database's own writer.

// The picture in PNG form.
std::vector<uint8_t> pngBytes(const QImage& image);

// Writes the store at the path with the named pictures as PNG objects; false
// when the store cannot be created or written.
bool writeImageStore(const std::string& path, const std::map<std::string, QImage>& pictures);
