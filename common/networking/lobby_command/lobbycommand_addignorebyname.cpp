/*
 * Streams, copies and prints a request that names the account to ignore by text. The name follows
 * the lobby layers in both directions. clone makes a default command and lets copyFrom fill it.
 */
#include "common/networking/lobby_command/lobbycommand_addignorebyname.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"

bool LobbyCommand_AddIgnoreByName::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The name is read only once the layers are in, and the read counts as good only if endReading
    // agrees.
    return readLayers(stream, version) && stream.readString(mIgnoreName) && endReading(stream);
}

BinaryStream& LobbyCommand_AddIgnoreByName::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_AddIgnoreByName\n");
    annotateStream(stream, "Ignore Name: ");
    stream.writeString(mIgnoreName);
    annotateStream(stream, "Ending LobbyCommand_AddIgnoreByName\n");
    return endWriting(stream);
}

NetworkCommand* LobbyCommand_AddIgnoreByName::clone() const
{
    auto* copy = new LobbyCommand_AddIgnoreByName;
    copyFrom(*copy);
    return copy;
}

// The target must be of this class or derived from it; for another class the cast gives null,
// which the assertion checks before the name is stored.
void LobbyCommand_AddIgnoreByName::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_AddIgnoreByName*>(&target);
    hv_assert(command);
    command->mIgnoreName = mIgnoreName;
}

void LobbyCommand_AddIgnoreByName::describe(std::string& text) const
{
    text += "Add Ignore By Name Lobby Command\n";
    LobbyCommand::describe(text);
    text += "Ignore Name: " + mIgnoreName + "\n";
}
