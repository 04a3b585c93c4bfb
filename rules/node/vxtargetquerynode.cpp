#include "rules/node/vxtargetquerynode.h"

#include "common/all/binarystream.h"

BinaryStream& VXTargetQueryNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    TargetQueryNode::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXTargetQueryNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version)
           && TargetQueryNode::reconstructComponentFromData(stream)
           && endReading(stream);
}
