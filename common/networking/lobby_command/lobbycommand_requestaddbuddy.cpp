/*
 * Carries a buddy invitation over the stream and, when executed, hands it to the client
 * application as action 62 with the inviting account and the target. Reading and writing mirror
 * each other: base layers, target ID, then the end part.
 */
#include "common/networking/lobby_command/lobbycommand_requestaddbuddy.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

namespace {

constexpr int32_t kBuddyInvitationAction = 62;

} // namespace

bool LobbyCommand_RequestAddBuddy::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The chain stops at the first failed read and returns false, so the end check runs only once
    // the target ID is in.
    return readLayers(stream, version) && stream.readInt(mTargetUserID) && endReading(stream);
}

BinaryStream& LobbyCommand_RequestAddBuddy::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_RequestAddBuddy\n");
    annotateStream(stream, "Target UserID: ");
    stream.writeInt(mTargetUserID);
    annotateStream(stream, "Ending LobbyCommand_RequestAddBuddy\n");
    return endWriting(stream);
}

bool LobbyCommand_RequestAddBuddy::execute()
{
    ClientApplication::instance()->postAction(kBuddyInvitationAction, getAccountID(), mTargetUserID);
    return true;
}

NetworkCommand* LobbyCommand_RequestAddBuddy::clone() const
{
    auto* copy = new LobbyCommand_RequestAddBuddy;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_RequestAddBuddy::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_RequestAddBuddy*>(&target);
    // clone relies on this method for the whole state, so a target of another class is a
    // programming error; the cast gives null for it and the assertion reports that.
    hv_assert(command);
    command->mTargetUserID = mTargetUserID;
}

void LobbyCommand_RequestAddBuddy::describe(std::string& text) const
{
    text += "Request Add Buddy Status Lobby Command\n";
    LobbyCommand::describe(text);
    text += "Target User ID: " + std::to_string(mTargetUserID) + "\n";
}
