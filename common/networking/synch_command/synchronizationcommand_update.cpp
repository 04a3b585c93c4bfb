/*
 * Streams only what the base layers carry, since the class adds no field between them and the end
 * of the component.
 */
#include "common/networking/synch_command/synchronizationcommand_update.h"

#include "common/all/binarystream.h"

bool SynchronizationCommand_Update::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readLayers(stream, version) && endReading(stream);
}

BinaryStream& SynchronizationCommand_Update::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    return endWriting(stream);
}
