/*
 * Archives an error as a text and a code and shows one of the two to the user. The reader accepts
 * the older layout without a code as well as the current one, while the writer produces the
 * current one only. The code decides in execute which display action is posted.
 */
#include "common/networking/networkcommand_errormsg.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

namespace {

constexpr int32_t kErrorTextAction = 9;
constexpr int32_t kServerErrorAction = 86;

} // namespace

bool NetworkCommand_ErrorMsg::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !NetworkCommand::reconstructComponentFromData(stream) ||
        !stream.readString(mErrorMsg))
        return false;
    // A version 1 record ends after the text, so the code keeps its value; in a new object that is
    // 0, and execute then shows the text.
    if (version > 1 && !stream.readInt(mErrorCode))
        return false;
    return endReading(stream);
}

BinaryStream& NetworkCommand_ErrorMsg::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting NetworkCommand_ErrorMsg\n");
    NetworkCommand::convertComponentToData(stream);
    annotateStream(stream, "ErrorMsg:\n");
    stream.writeString(mErrorMsg);
    annotateStream(stream, "ErrorCode:\n");
    stream.writeInt(mErrorCode);
    annotateStream(stream, "Ending NetworkCommand_ErrorMsg\n");
    return endWriting(stream);
}

bool NetworkCommand_ErrorMsg::execute()
{
    DisplayAction* shown = nullptr;
    // Code 12 with the text "Full" posts action 86 with 12 and drops the text; code 0 posts action
    // 9 with "Full".
    if (mErrorCode != 0) {
        shown = new DisplayAction(kServerErrorAction);
        shown->addArg(mErrorCode);
    } else {
        shown = new DisplayAction(kErrorTextAction);
        shown->addArg(mErrorMsg);
    }
    ClientApplication::instance()->postDisplayAction(shown);
    return true;
}

void NetworkCommand_ErrorMsg::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<NetworkCommand_ErrorMsg*>(&target);
    hv_assert(clone);
    NetworkCommand::copyFrom(target);
    clone->mErrorMsg = mErrorMsg;
    clone->mErrorCode = mErrorCode;
}

void NetworkCommand_ErrorMsg::describe(std::string& text) const
{
    text += "Error Network Command\n";
    NetworkCommand::describe(text);
    appendFormatted(text, "ErrorMsg: %s\n", mErrorMsg.c_str());
    appendFormatted(text, "ErrorCode: %d\n", mErrorCode);
}

// Returns the command itself so that calls can be chained.
NetworkCommand_ErrorMsg& NetworkCommand_ErrorMsg::setErrorCode(int32_t code)
{
    mErrorCode = code;
    return *this;
}
