/*
 * Reads, writes and copies the layer of a login message that sits between the network command's
 * part and the derived command's fields; it adds no fields of its own.
 */
#include "common/networking/login_command/logincommand.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"

bool LoginCommand::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The chain stops at the first failed read, so the base part is reached only after this
    // level's header was read.
    return readHeader(stream, version) && NetworkCommand::reconstructComponentFromData(stream) && endReading(stream);
}

BinaryStream& LoginCommand::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting LoginCommand\n");
    NetworkCommand::convertComponentToData(stream);
    annotateStream(stream, "Ending LoginCommand\n");
    return endWriting(stream);
}

void LoginCommand::copyFrom(NetworkCommand& target) const
{
    auto* loginCommand = dynamic_cast<LoginCommand*>(&target);
    hv_assert(loginCommand);
    NetworkCommand::copyFrom(target);
}
