/*
 * Carries a guild ID and a member's name through the stream and between commands; no execute is
 * defined, so the removal is not carried out here.
 */
#include "common/networking/lobby_command/lobbycommand_guildkick.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"

bool LobbyCommand_GuildKick::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The ID is read before the name, as written. If the name fails to read, mGuildID may already
    // hold the new value, so a false result means the command should be discarded.
    return readLayers(stream, version) && stream.readInt(mGuildID) && stream.readString(mName)
           && endReading(stream);
}

BinaryStream& LobbyCommand_GuildKick::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_GuildKick\n");
    stream.writeInt(mGuildID);
    stream.writeString(mName);
    annotateStream(stream, "Ending LobbyCommand_GuildKick\n");
    return endWriting(stream);
}

NetworkCommand* LobbyCommand_GuildKick::clone() const
{
    auto* copy = new LobbyCommand_GuildKick;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_GuildKick::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_GuildKick*>(&target);
    // Asserted ahead of the assignments because the cast gives null for a different command class.
    hv_assert(command);
    command->mGuildID = mGuildID;
    command->mName = mName;
}

void LobbyCommand_GuildKick::describe(std::string& text) const
{
    text += "Guild Kick Lobby Command\n";
    LobbyCommand::describe(text);
    text += "Name: " + mName;
}
