/*
 * Reads, writes and executes a question that consists of its class alone. Executing only posts the
 * display action; no answer is built or sent here, so a true result means the question was posted,
 * not that the user replied.
 */
#include "common/networking/networkcommand_querydisconnect.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

namespace {

constexpr int32_t kQueryDisconnectAction = 22;

} // namespace

bool NetworkCommand_QueryDisconnect::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Both sides nest the full base record inside this one; dropping the base call on one side
    // would leave the other out of step with the stream.
    return readHeader(stream, version) && NetworkCommand::reconstructComponentFromData(stream) && endReading(stream);
}

BinaryStream& NetworkCommand_QueryDisconnect::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting NetworkCommand_QueryDisconnect\n");
    NetworkCommand::convertComponentToData(stream);
    annotateStream(stream, "Ending NetworkCommand_QueryDisconnect\n");
    return endWriting(stream);
}

bool NetworkCommand_QueryDisconnect::execute()
{
    ClientApplication::instance()->postDisplayAction(new DisplayAction(kQueryDisconnectAction));
    return true;
}

void NetworkCommand_QueryDisconnect::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<NetworkCommand_QueryDisconnect*>(&target);
    // Guards the class of the target even though there is no field to copy.
    hv_assert(clone);
    NetworkCommand::copyFrom(target);
}

void NetworkCommand_QueryDisconnect::describe(std::string& text) const
{
    text += "QueryDisconnect Network Command\n";
    NetworkCommand::describe(text);
}
