#include "rules/node/vxsumexpression.h"

#include "common/all/binarystream.h"

BinaryStream& VXSumExpression::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    SumExpression::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXSumExpression::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version)
           && SumExpression::reconstructComponentFromData(stream)
           && endReading(stream);
}
