/*
 * Carries a change of buddy status between two users and passes it to the client application as an
 * action. The stream methods handle the target user and the flag in the same order, after the
 * layers of LobbyCommand. execute changes no list itself; what follows is up to whoever handles
 * the action.
 */
#include "common/networking/lobby_command/lobbycommand_notifyofbuddy.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

namespace {

// Its arguments are, in order, the command's account ID, the target user ID and the buddy status.
constexpr int32_t kBuddyNoticeAction = 66;

} // namespace

bool LobbyCommand_NotifyOfBuddy::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Reading stops at the first failure, so a stream that breaks off before the flag leaves the
    // new target ID beside the old status.
    return readLayers(stream, version) && stream.readInt(mTargetUserID) && stream.readFlag(mBuddyStatus)
           && endReading(stream);
}

BinaryStream& LobbyCommand_NotifyOfBuddy::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_NotifyOfBuddy\n");
    annotateStream(stream, "Target UserID: ");
    stream.writeInt(mTargetUserID);
    annotateStream(stream, "Buddy status: ");
    stream.writeFlag(mBuddyStatus);
    annotateStream(stream, "Ending LobbyCommand_NotifyOfBuddy\n");
    return endWriting(stream);
}

bool LobbyCommand_NotifyOfBuddy::execute()
{
    ClientApplication::instance()->postAction(kBuddyNoticeAction, getAccountID(), mTargetUserID, mBuddyStatus);
    return true;
}

NetworkCommand* LobbyCommand_NotifyOfBuddy::clone() const
{
    auto* copy = new LobbyCommand_NotifyOfBuddy;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_NotifyOfBuddy::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    // The target must be a LobbyCommand_NotifyOfBuddy, or the assertion fails.
    auto* command = dynamic_cast<LobbyCommand_NotifyOfBuddy*>(&target);
    hv_assert(command);
    command->mTargetUserID = mTargetUserID;
    command->mBuddyStatus = mBuddyStatus;
}

void LobbyCommand_NotifyOfBuddy::describe(std::string& text) const
{
    text += "Notify of Buddy Lobby Command\n";
    LobbyCommand::describe(text);
    text += "Target User ID: " + std::to_string(mTargetUserID) + "\n";
    text += "Buddy Status: " + std::to_string(mBuddyStatus ? 1 : 0) + "\n";
}
