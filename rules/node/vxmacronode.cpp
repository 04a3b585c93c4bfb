#include "rules/node/vxmacronode.h"

#include "common/all/binarystream.h"

BinaryStream& VXMacroNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    MacroNode::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXMacroNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version)
           && MacroNode::reconstructComponentFromData(stream)
           && endReading(stream);
}
