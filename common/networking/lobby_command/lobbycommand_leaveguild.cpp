/*
 * Carries the ID of the guild to leave to and from a stream, and copies and describes the command.
 */
#include "common/networking/lobby_command/lobbycommand_leaveguild.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"

bool LobbyCommand_LeaveGuild::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The reads stop at the first failure. The version is read but selects nothing, as there is a
    // single layout.
    return readLayers(stream, version) && stream.readInt(mGuildID) && endReading(stream);
}

BinaryStream& LobbyCommand_LeaveGuild::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_LeaveGuild\n");
    stream.writeInt(mGuildID);
    annotateStream(stream, "Ending LobbyCommand_LeaveGuild\n");
    return endWriting(stream);
}

NetworkCommand* LobbyCommand_LeaveGuild::clone() const
{
    auto* copy = new LobbyCommand_LeaveGuild;
    copyFrom(*copy);
    return copy;
}

// The target must be a LobbyCommand_LeaveGuild, which the assertion checks before the guild ID is
// copied.
void LobbyCommand_LeaveGuild::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_LeaveGuild*>(&target);
    hv_assert(command);
    command->mGuildID = mGuildID;
}

void LobbyCommand_LeaveGuild::describe(std::string& text) const
{
    text += "Leave Guild Lobby Command\n";
    LobbyCommand::describe(text);
}
