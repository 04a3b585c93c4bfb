/*
 * Carries the title for a new guild through the stream and between commands; it defines no
 * execute, so nothing here creates a guild on the client.
 */
#include "common/networking/lobby_command/lobbycommand_createguild.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"

bool LobbyCommand_CreateGuild::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The title follows the base layers and is followed by endReading, matching the write order.
    // If a step fails, the later ones are skipped and the result is false.
    return readLayers(stream, version) && stream.readString(mTitle) && endReading(stream);
}

BinaryStream& LobbyCommand_CreateGuild::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_CreateGuild\n");
    stream.writeString(mTitle);
    annotateStream(stream, "Ending LobbyCommand_CreateGuild\n");
    return endWriting(stream);
}

NetworkCommand* LobbyCommand_CreateGuild::clone() const
{
    auto* copy = new LobbyCommand_CreateGuild;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_CreateGuild::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    // The target must already be this class or one derived from it; clone meets that by creating
    // the object itself.
    auto* command = dynamic_cast<LobbyCommand_CreateGuild*>(&target);
    hv_assert(command);
    command->mTitle = mTitle;
}

void LobbyCommand_CreateGuild::describe(std::string& text) const
{
    text += "Create Guild Lobby Command\n";
    text += "Title: " + mTitle;
    LobbyCommand::describe(text);
}
