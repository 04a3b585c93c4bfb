/*
 * Writes the class id and version that open an archive, taking both from virtual calls so that a
 * derived class's own numbers reach the stream; the two end hooks add and check nothing by
 * default.
 */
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

// Defined here so that the inline readHeader can log without its header including the error log's.
void PersistentBase::logWrongClass(int32_t wanted, int32_t classID)
{
    logError("Wanted classID %d, but got %d", wanted, classID);
}

bool PersistentBase::endReading(BinaryStream& stream) const
{
    return true;
}
