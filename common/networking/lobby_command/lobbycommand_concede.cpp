/*
 * Carries a single ID through the stream and between commands; with no execute defined here,
 * running the command does whatever the base class does.
 */
#include "common/networking/lobby_command/lobbycommand_concede.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"

bool LobbyCommand_Concede::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Reads the base layers first because writeLayers puts them ahead of the ID. A false result
    // means the command may be only partly filled.
    return readLayers(stream, version) && stream.readInt(mID) && endReading(stream);
}

BinaryStream& LobbyCommand_Concede::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_Concede\n");
    annotateStream(stream, "ID ");
    stream.writeInt(mID);
    annotateStream(stream, "Ending LobbyCommand_Concede\n");
    return endWriting(stream);
}

NetworkCommand* LobbyCommand_Concede::clone() const
{
    auto* copy = new LobbyCommand_Concede;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_Concede::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_Concede*>(&target);
    hv_assert(command);
    // The base call above copies the inherited fields, so this class adds just its own.
    command->mID = mID;
}

void LobbyCommand_Concede::describe(std::string& text) const
{
    text += "Concede Lobby Command\n";
    LobbyCommand::describe(text);
}
