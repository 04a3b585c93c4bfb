#include "rules/node/vxvaluenode.h"

#include "common/all/binarystream.h"

BinaryStream& VXValueNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    ValueNode::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXValueNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version)
           && ValueNode::reconstructComponentFromData(stream)
           && endReading(stream);
}
