/*
 * Streams, clones and copies a command whose own data is one integer. The reader takes that
 * integer at the point where the writer puts it, after the base class's layers and before its end
 * call.
 */
#include "common/networking/lobby_command/lobbycommand_setflag.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"

bool LobbyCommand_SetFlag::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readLayers(stream, version) && stream.readInt(mFlag) && endReading(stream);
}

BinaryStream& LobbyCommand_SetFlag::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_SetFlag\n");
    stream.writeInt(mFlag);
    annotateStream(stream, "Ending LobbyCommand_SetFlag\n");
    return endWriting(stream);
}

NetworkCommand* LobbyCommand_SetFlag::clone() const
{
    auto* copy = new LobbyCommand_SetFlag;
    // Cloning goes through copyFrom, so the base class's part comes along and a field added to
    // copyFrom is cloned as well. The caller receives a raw pointer to the new object.
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_SetFlag::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_SetFlag*>(&target);
    hv_assert(command);
    command->mFlag = mFlag;
}

void LobbyCommand_SetFlag::describe(std::string& text) const
{
    text += "Set Flag Lobby Command\n";
    LobbyCommand::describe(text);
}
