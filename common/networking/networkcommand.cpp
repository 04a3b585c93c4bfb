#include "common/networking/networkcommand.h"

#include "common/all/binarystream.h"

bool NetworkCommand::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version);
}

BinaryStream& NetworkCommand::convertComponentToData(BinaryStream& stream) const
{
    return writeHeader(stream);
}

NetworkCommand* NetworkCommand::clone() const
{
    auto* copy = new NetworkCommand;
    copyFrom(*copy);
    return copy;
}
