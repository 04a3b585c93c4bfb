#include "rules/node/vxlastactionquerynode.h"

#include "common/all/binarystream.h"

BinaryStream& VXLastActionQueryNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    LastActionQueryNode::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXLastActionQueryNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version)
           && LastActionQueryNode::reconstructComponentFromData(stream)
           && endReading(stream);
}
