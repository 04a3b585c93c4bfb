/*
 * Carries a ping from one user to another, and on execution tells the client application, as
 * action 59, which account sent it. The group ID belongs to the stream from version 2 on: the
 * reader accepts streams with or without it, while the writer puts it in every time.
 */
#include "common/networking/lobby_command/lobbycommand_sendping.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

namespace {

constexpr int32_t kPingedAction = 59;
constexpr int32_t kFirstVersionWithGroup = 2;

} // namespace

bool LobbyCommand_SendPing::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Cleared up front so that an object read again, this time from a version 1 stream, does not
    // keep the group of the earlier read.
    mGroupID = 0;
    if (!readLayers(stream, version) || !stream.readInt(mTargetUserID))
        return false;
    // For version 1 the short circuit skips the read and the group stays 0; from version 2 on, a
    // missing group ID fails the whole read.
    if (version >= kFirstVersionWithGroup && !stream.readInt(mGroupID))
        return false;
    return endReading(stream);
}

BinaryStream& LobbyCommand_SendPing::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_SendPing\n");
    annotateStream(stream, "Target UserID: ");
    stream.writeInt(mTargetUserID);
    annotateStream(stream, "Group ID: ");
    stream.writeInt(mGroupID);
    annotateStream(stream, "Ending LobbyCommand_SendPing\n");
    return endWriting(stream);
}

bool LobbyCommand_SendPing::execute()
{
    // Only the sender is passed on; the target and the group stay in the command.
    ClientApplication::instance()->postAction(kPingedAction, getAccountID());
    return true;
}

NetworkCommand* LobbyCommand_SendPing::clone() const
{
    auto* copy = new LobbyCommand_SendPing;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_SendPing::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_SendPing*>(&target);
    hv_assert(command);
    command->mTargetUserID = mTargetUserID;
    command->mGroupID = mGroupID;
}

void LobbyCommand_SendPing::describe(std::string& text) const
{
    text += "Send Ping Status Lobby Command\n";
    LobbyCommand::describe(text);
    text += "Target User ID: " + std::to_string(mTargetUserID) + "\n";
    text += "Group ID: " + std::to_string(mGroupID) + "\n";
}
