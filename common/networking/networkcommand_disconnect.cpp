/*
 * Archives and copies a disconnect command with its message. It has no execute of its own, so
 * executing it does nothing and returns true; ending the connection is left to other code.
 */
#include "common/networking/networkcommand_disconnect.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"

bool NetworkCommand_Disconnect::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The message follows the nested base record, where convertComponentToData puts it.
    return readHeader(stream, version) && NetworkCommand::reconstructComponentFromData(stream) &&
           stream.readString(mMessage) && endReading(stream);
}

BinaryStream& NetworkCommand_Disconnect::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting NetworkCommand_Disconnect\n");
    NetworkCommand::convertComponentToData(stream);
    annotateStream(stream, "Message:\n");
    stream.writeString(mMessage);
    annotateStream(stream, "Ending NetworkCommand_Disconnect\n");
    return endWriting(stream);
}

void NetworkCommand_Disconnect::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<NetworkCommand_Disconnect*>(&target);
    // Checked before the base fields are copied, so a target of the wrong class is left unfilled.
    hv_assert(clone);
    NetworkCommand::copyFrom(target);
    clone->mMessage = mMessage;
}

void NetworkCommand_Disconnect::describe(std::string& text) const
{
    text += "Disconnect Network Command\n";
    NetworkCommand::describe(text);
    appendFormatted(text, "Message: %s\n", mMessage.c_str());
}
