/*
 * Carries a change of ignore status between two users and passes it to the client application as
 * an action. The stream methods handle the target user and the flag in the same order, after the
 * layers of LobbyCommand. execute changes no list itself; what follows is up to whoever handles
 * the action.
 */
#include "common/networking/lobby_command/lobbycommand_notifyofignore.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

namespace {

// Its arguments are, in order, the command's account ID, the target user ID and the ignore status.
constexpr int32_t kIgnoreNoticeAction = 60;

} // namespace

bool LobbyCommand_NotifyOfIgnore::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Reading stops at the first failure, so a stream that breaks off before the flag leaves the
    // new target ID beside the old status.
    return readLayers(stream, version) && stream.readInt(mTargetUserID) && stream.readFlag(mIgnoreStatus)
           && endReading(stream);
}

BinaryStream& LobbyCommand_NotifyOfIgnore::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_NotifyOfIgnore\n");
    annotateStream(stream, "Target UserID: ");
    stream.writeInt(mTargetUserID);
    annotateStream(stream, "Ignore status: ");
    stream.writeFlag(mIgnoreStatus);
    annotateStream(stream, "Ending LobbyCommand_NotifyOfIgnore\n");
    return endWriting(stream);
}

bool LobbyCommand_NotifyOfIgnore::execute()
{
    ClientApplication::instance()->postAction(kIgnoreNoticeAction, getAccountID(), mTargetUserID, mIgnoreStatus);
    return true;
}

NetworkCommand* LobbyCommand_NotifyOfIgnore::clone() const
{
    auto* copy = new LobbyCommand_NotifyOfIgnore;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_NotifyOfIgnore::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_NotifyOfIgnore*>(&target);
    // A target of another type yields a null pointer, which the assertion catches before the
    // fields are written.
    hv_assert(command);
    command->mTargetUserID = mTargetUserID;
    command->mIgnoreStatus = mIgnoreStatus;
}

void LobbyCommand_NotifyOfIgnore::describe(std::string& text) const
{
    text += "Notify of Ignore Lobby Command\n";
    LobbyCommand::describe(text);
    text += "Target User ID: " + std::to_string(mTargetUserID) + "\n";
    text += "Ignore Status: " + std::to_string(mIgnoreStatus ? 1 : 0) + "\n";
}
