#pragma once

#include <cstdint>
#include <memory>

class BinaryStream;

// The root of every stored or transmitted object: an object header of class id
// and version, each a compact integer, comes before the fields of every
// archived object.
class PersistentBase
{
public:
    virtual ~PersistentBase() = default;

    virtual std::unique_ptr<BinaryStream> startWriting() const;
    virtual BinaryStream& writeHeader(BinaryStream& stream) const;
    virtual BinaryStream& endWriting(BinaryStream& stream) const;
    virtual bool readHeader(BinaryStream& stream, int32_t& version) const;
    virtual bool endReading(BinaryStream& stream) const;
    virtual int32_t getClassID() const { return 0; }
    virtual int32_t getVersion() const { return 1; }
};
