#include "rules/state/vxqueuedactionplayedstate.h"

#include "common/all/binarystream.h"

BinaryStream& VXQueuedActionPlayedState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    VXActionPlayedState::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXQueuedActionPlayedState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && VXActionPlayedState::reconstructComponentFromData(stream)
           && endReading(stream);
}
