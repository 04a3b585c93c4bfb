#include "common/all/persistentbase.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

std::unique_ptr<BinaryStream> PersistentBase::startWriting() const
{
    auto stream = std::make_unique<BinaryStream>();
    writeHeader(*stream);
    return stream;
}

BinaryStream& PersistentBase::writeHeader(BinaryStream& stream) const
{
    stream.writeInt(getClassID());
    stream.writeInt(getVersion());
    return stream;
}

BinaryStream& PersistentBase::endWriting(BinaryStream& stream) const
{
    return stream;
}

bool PersistentBase::readHeader(BinaryStream& stream, int32_t& version) const
{
    int32_t classID = 0;
    if (!stream.readInt(classID))
        return false;
    if (classID != getClassID()) {
        logError("Wanted classID %d, but got %d", getClassID(), classID);
        return false;
    }
    return stream.readInt(version);
}

bool PersistentBase::endReading(BinaryStream& stream) const
{
    return true;
}
