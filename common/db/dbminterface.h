#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BinaryStream;

// The key-to-bytes store under every record store: each key names one record.
// Every operation reports failure by its result; only open raises errors.
class DBMInterface
{
public:
    virtual ~DBMInterface() = default;

    virtual bool open(const std::string& directory, const std::string& extension) = 0;
    // Appends the key of every record; false when there is none.
    virtual bool listKeys(std::vector<std::string>& keys) = 0;
    // The stream's whole content becomes the record.
    virtual bool store(const std::string& key, const BinaryStream& stream) = 0;
    virtual bool exists(const std::string& key) = 0;
    // The whole record replaces the stream's content; the read position stays.
    virtual bool fetch(const std::string& key, BinaryStream& stream) = 0;
    virtual bool readFile(const std::string& path, BinaryStream& stream) = 0;
    virtual bool writeFile(const std::string& path, const BinaryStream& stream) = 0;
    virtual bool sync() = 0;
    // The length bytes of the record from the offset replace the stream's
    // content.
    virtual bool fetchRange(const std::string& key, int32_t length, int32_t offset, BinaryStream& stream) = 0;
};
