#include "rules/node/vxeachexpression.h"

#include "common/all/binarystream.h"

BinaryStream& VXEachExpression::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    EachExpression::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXEachExpression::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version)
           && EachExpression::reconstructComponentFromData(stream)
           && endReading(stream);
}
