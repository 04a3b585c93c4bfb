#include "common/networking/networkcommand_ping.h"

#include "common/all/binarystream.h"
#include "common/client/clientapplication.h"

#include <cstdio>

bool NetworkCommand_Ping::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && stream.readInt(mSpoofValue);
}

BinaryStream& NetworkCommand_Ping::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    stream.writeInt(mSpoofValue);
    return stream;
}

bool NetworkCommand_Ping::execute()
{
    ClientApplication::instance()->resetNoResponseCounter();
    return true;
}

NetworkCommand* NetworkCommand_Ping::clone() const
{
    auto* copy = new NetworkCommand_Ping;
    copyFrom(*copy);
    return copy;
}

void NetworkCommand_Ping::copyFrom(NetworkCommand& target) const
{
    if (auto* ping = dynamic_cast<NetworkCommand_Ping*>(&target))
        ping->mSpoofValue = mSpoofValue;
}

void NetworkCommand_Ping::describe(std::string& text) const
{
    char line[64];
    std::snprintf(line, sizeof line, "Spoof value: %d\n", mSpoofValue);
    text += "Ping Network Command\n";
    text += line;
}

NetworkCommand_Ping& NetworkCommand_Ping::setSpoofValue(int32_t value)
{
    mSpoofValue = value;
    return *this;
}
