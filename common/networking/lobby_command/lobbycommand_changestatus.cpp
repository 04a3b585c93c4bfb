/*
 * Moves one account's status to and from a binary stream and, when executed, hands it to the same
 * applyStatus that LobbyCommand_ChangeBulkStatus provides, so a change to that function affects
 * this command too.
 */
#include "common/networking/lobby_command/lobbycommand_changestatus.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/networking/lobby_command/lobbycommand_changebulkstatus.h"

bool LobbyCommand_ChangeStatus::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The reads stop at the first failure and must keep the order convertComponentToData writes.
    // The version is not consulted after readLayers, so one layout is expected whatever it holds.
    return readLayers(stream, version) && stream.readInt(mStatus) && endReading(stream);
}

BinaryStream& LobbyCommand_ChangeStatus::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_ChangeStatus\n");
    annotateStream(stream, "Lobby Status: ");
    stream.writeInt(mStatus);
    annotateStream(stream, "Ending LobbyCommand_ChangeStatus\n");
    return endWriting(stream);
}

bool LobbyCommand_ChangeStatus::execute()
{
    LobbyCommand_ChangeBulkStatus::applyStatus(getAccountID(), mStatus, false);
    return true;
}

NetworkCommand* LobbyCommand_ChangeStatus::clone() const
{
    auto* copy = new LobbyCommand_ChangeStatus;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_ChangeStatus::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_ChangeStatus*>(&target);
    // The pointer cast yields null when the target is another kind of command, so this stands
    // before the first use of it.
    hv_assert(command);
    command->mStatus = mStatus;
}

void LobbyCommand_ChangeStatus::describe(std::string& text) const
{
    text += "Change Status Lobby Command\n";
    LobbyCommand::describe(text);
    text += "Lobby Status: " + std::to_string(mStatus) + "\n";
}
