#include "rules/node/vxsetenvironmentnode.h"

#include "common/all/binarystream.h"

VXSetEnvironmentNode::VXSetEnvironmentNode()
{
    setTargetPlayArea(0);
}

BinaryStream& VXSetEnvironmentNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    SetEnvironmentNode::convertComponentToData(stream);
    stream.writeFlag(mRecordTarget);
    return endWriting(stream);
}

bool VXSetEnvironmentNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version)
           && SetEnvironmentNode::reconstructComponentFromData(stream)
           && stream.readFlag(mRecordTarget)
           && endReading(stream);
}
