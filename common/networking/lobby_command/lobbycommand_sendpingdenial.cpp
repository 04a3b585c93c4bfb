/*
 * Carries the refusal of a ping together with its reason, and on execution posts it to the client
 * application as action 61. The stream holds the target ID and then the reason string after the
 * base layers, and reading follows the same order.
 */
#include "common/networking/lobby_command/lobbycommand_sendpingdenial.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

namespace {

constexpr int32_t kPingDeniedAction = 61;

} // namespace

bool LobbyCommand_SendPingDenial::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The integer has to be read before the string, as written; the first failure ends the chain,
    // so the reason is not read when the target ID is missing.
    return readLayers(stream, version) && stream.readInt(mTargetUserID) && stream.readString(mReason)
           && endReading(stream);
}

BinaryStream& LobbyCommand_SendPingDenial::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_SendPingDenial\n");
    annotateStream(stream, "Target UserID: ");
    stream.writeInt(mTargetUserID);
    annotateStream(stream, "Reason: ");
    stream.writeString(mReason);
    annotateStream(stream, "Ending LobbyCommand_SendPingDenial\n");
    return endWriting(stream);
}

bool LobbyCommand_SendPingDenial::execute()
{
    // Account, target and reason all go along, so the handler of the action needs no access to
    // this command.
    ClientApplication::instance()->postAction(kPingDeniedAction, getAccountID(), mTargetUserID, mReason);
    return true;
}

NetworkCommand* LobbyCommand_SendPingDenial::clone() const
{
    auto* copy = new LobbyCommand_SendPingDenial;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_SendPingDenial::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_SendPingDenial*>(&target);
    // A target of another class makes the cast null and stops here, before its fields would be
    // written.
    hv_assert(command);
    command->mTargetUserID = mTargetUserID;
    command->mReason = mReason;
}

void LobbyCommand_SendPingDenial::describe(std::string& text) const
{
    text += "Send Ping Denial Status Lobby Command\n";
    LobbyCommand::describe(text);
    text += "Target User ID: " + std::to_string(mTargetUserID) + "\n";
    text += "Reason: " + mReason + "\n";
}
