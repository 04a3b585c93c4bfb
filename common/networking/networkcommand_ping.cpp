/*
 * Archives a ping with its spoof value and, when executed, resets the client application's
 * no-response counter. The value is carried, copied and logged, but execute does not look at it.
 */
#include "common/networking/networkcommand_ping.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

bool NetworkCommand_Ping::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The base reader is not called: convertComponentToData writes no nested base record, so
    // reading one here would consume the spoof value as part of a header.
    return readHeader(stream, version) && stream.readInt(mSpoofValue) && endReading(stream);
}

BinaryStream& NetworkCommand_Ping::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting NetworkCommand_Ping\n");
    annotateStream(stream, "Spoof Value: ");
    stream.writeInt(mSpoofValue);
    annotateStream(stream, "Ending NetworkCommand_Ping\n");
    return endWriting(stream);
}

bool NetworkCommand_Ping::execute()
{
    // Posts no display action, so a ping leaves no notice to the user.
    ClientApplication::instance()->resetNoResponseCounter();
    return true;
}

void NetworkCommand_Ping::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<NetworkCommand_Ping*>(&target);
    hv_assert(clone);
    NetworkCommand::copyFrom(target);
    clone->mSpoofValue = mSpoofValue;
}

void NetworkCommand_Ping::describe(std::string& text) const
{
    text += "Ping Network Command\n";
    NetworkCommand::describe(text);
    appendFormatted(text, "Spoof value: %d\n", mSpoofValue);
}

NetworkCommand_Ping& NetworkCommand_Ping::setSpoofValue(int32_t value)
{
    mSpoofValue = value;
    return *this;
}
