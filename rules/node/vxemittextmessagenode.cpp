#include "rules/node/vxemittextmessagenode.h"

#include "common/all/binarystream.h"

BinaryStream& VXEmitTextMessageNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    EmitTextMessageNode::convertComponentToData(stream);
    stream.writeInt(mNodeTarget);
    return endWriting(stream);
}

bool VXEmitTextMessageNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version)
           && EmitTextMessageNode::reconstructComponentFromData(stream)
           && stream.readInt(mNodeTarget)
           && endReading(stream);
}
