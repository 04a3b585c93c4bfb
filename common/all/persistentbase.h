#pragma once

#include "common/all/binarystream.h"

#include <cstdint>
#include <memory>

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
    // Inline, so that the readers of final classes read their header without
    // a call.
    virtual bool readHeader(BinaryStream& stream, int32_t& version) const
    {
        int32_t classID = 0;
        if (!stream.readInt(classID))
            return false;
        if (classID != getClassID()) {
            logWrongClass(getClassID(), classID);
            return false;
        }
        return stream.readInt(version);
    }
    virtual bool endReading(BinaryStream& stream) const;
    virtual int32_t getClassID() const { return 0; }
    virtual int32_t getVersion() const { return 1; }

private:
    static void logWrongClass(int32_t wanted, int32_t classID);
};
