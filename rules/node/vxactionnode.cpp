#include "rules/node/vxactionnode.h"

#include "common/all/binarystream.h"

BinaryStream& VXActionNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    ActionNode::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXActionNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version)
           && ActionNode::reconstructComponentFromData(stream)
           && endReading(stream);
}
