/*
 * Archives a notice that has no fields of its own and turns it into a display action when
 * executed. The record is the command's own header, a complete NetworkCommand record and the
 * closing call.
 */
#include "common/networking/networkcommand_connectiontimedout.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

namespace {

constexpr int32_t kTimedOutAction = 23;

} // namespace

bool NetworkCommand_ConnectionTimedout::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The base call consumes a whole nested record, with its own header and ending, so endReading
    // runs twice: once inside for the base and once here.
    return readHeader(stream, version) && NetworkCommand::reconstructComponentFromData(stream) && endReading(stream);
}

BinaryStream& NetworkCommand_ConnectionTimedout::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting NetworkCommand_ConnectionTimedout\n");
    NetworkCommand::convertComponentToData(stream);
    annotateStream(stream, "Ending NetworkCommand_ConnectionTimedout\n");
    return endWriting(stream);
}

bool NetworkCommand_ConnectionTimedout::execute()
{
    ClientApplication::instance()->postDisplayAction(new DisplayAction(kTimedOutAction));
    return true;
}

void NetworkCommand_ConnectionTimedout::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<NetworkCommand_ConnectionTimedout*>(&target);
    // Nothing is copied at this level, but the target must still be of this class.
    hv_assert(clone);
    NetworkCommand::copyFrom(target);
}

void NetworkCommand_ConnectionTimedout::describe(std::string& text) const
{
    text += "Connection Timed Out Network Command\n";
    NetworkCommand::describe(text);
}
