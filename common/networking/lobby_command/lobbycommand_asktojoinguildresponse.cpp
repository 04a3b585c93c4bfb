/*
 * Moves the answer to a guild invitation to and from the lobby stream and copies it between
 * command objects. On the stream the accepted flag sits between the two ids, unlike the order in
 * which the class declares its fields.
 */
#include "common/networking/lobby_command/lobbycommand_asktojoinguildresponse.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"

bool LobbyCommand_AskToJoinGuildResponse::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readLayers(stream, version) && stream.readInt(mGuildID) && stream.readFlag(mAccepted)
           && stream.readInt(mTargetAccountID) && endReading(stream);
}

BinaryStream& LobbyCommand_AskToJoinGuildResponse::convertComponentToData(BinaryStream& stream) const
{
    // The layers go out before the own fields because the reader takes them in first.
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_AskToJoinGuildResponse\n");
    stream.writeInt(mGuildID);
    stream.writeFlag(mAccepted);
    stream.writeInt(mTargetAccountID);
    annotateStream(stream, "Ending LobbyCommand_AskToJoinGuildResponse\n");
    return endWriting(stream);
}

NetworkCommand* LobbyCommand_AskToJoinGuildResponse::clone() const
{
    auto* copy = new LobbyCommand_AskToJoinGuildResponse;
    // Copying the fields is left to copyFrom, so a new field has to be added there to reach clones
    // as well.
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_AskToJoinGuildResponse::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_AskToJoinGuildResponse*>(&target);
    // Null here means that the target is not a guild response.
    hv_assert(command);
    command->mGuildID = mGuildID;
    command->mTargetAccountID = mTargetAccountID;
    command->mAccepted = mAccepted;
}

void LobbyCommand_AskToJoinGuildResponse::describe(std::string& text) const
{
    text += "Ask To Join Guild Response Lobby Command\n";
    LobbyCommand::describe(text);
}
