#include "rules/node/vxactionplaynode.h"

#include "common/all/binarystream.h"

BinaryStream& VXActionPlayNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    ActionPlayNode::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXActionPlayNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version)
           && ActionPlayNode::reconstructComponentFromData(stream)
           && endReading(stream);
}
