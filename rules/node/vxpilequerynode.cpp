#include "rules/node/vxpilequerynode.h"

#include "common/all/binarystream.h"

BinaryStream& VXPileQueryNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    PileQueryNode::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXPileQueryNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version)
           && PileQueryNode::reconstructComponentFromData(stream)
           && endReading(stream);
}
