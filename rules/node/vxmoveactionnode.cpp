#include "rules/node/vxmoveactionnode.h"

#include "common/all/binarystream.h"

BinaryStream& VXMoveActionNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    MoveActionNode::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXMoveActionNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version)
           && MoveActionNode::reconstructComponentFromData(stream)
           && endReading(stream);
}
