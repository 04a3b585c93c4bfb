/*
 * Takes a message text from the stream to the user. The text is archived after the nested base
 * record, and execute wraps it in a display action as its only argument. Unlike
 * NetworkCommand_ErrorMsg, there is no code to choose by, so the text is passed on as it is, even
 * when empty.
 */
#include "common/networking/networkcommand_systemmessage.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

namespace {

constexpr int32_t kShownAction = 24;

} // namespace

bool NetworkCommand_SystemMessage::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // A failed read at any step ends the chain and returns false, so the caller must not use a
    // command that was only partly filled.
    return readHeader(stream, version) && NetworkCommand::reconstructComponentFromData(stream) &&
           stream.readString(mMessage) && endReading(stream);
}

BinaryStream& NetworkCommand_SystemMessage::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting NetworkCommand_SystemMessage\n");
    NetworkCommand::convertComponentToData(stream);
    annotateStream(stream, "Message:\n");
    stream.writeString(mMessage);
    annotateStream(stream, "Ending NetworkCommand_SystemMessage\n");
    return endWriting(stream);
}

bool NetworkCommand_SystemMessage::execute()
{
    auto* shown = new DisplayAction(kShownAction);
    shown->addArg(mMessage);
    ClientApplication::instance()->postDisplayAction(shown);
    return true;
}

void NetworkCommand_SystemMessage::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<NetworkCommand_SystemMessage*>(&target);
    // The message is written through this pointer below, so it must not be null.
    hv_assert(clone);
    NetworkCommand::copyFrom(target);
    clone->mMessage = mMessage;
}

void NetworkCommand_SystemMessage::describe(std::string& text) const
{
    text += "System Message Network Command\n";
    NetworkCommand::describe(text);
    appendFormatted(text, "Message: %s\n", mMessage.c_str());
}
