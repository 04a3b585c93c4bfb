/*
 * Writes a readiness message to a stream, reads it back and copies it. Reader and writer handle
 * the same three integers in the same order (tournament, group, ready) between the base class's
 * opening and closing calls, and copyFrom carries the same three. A new field has to be added in
 * all three places.
 */
#include "common/networking/lobby_command/lobbycommand_setdraftready.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"

bool LobbyCommand_SetDraftReady::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The chain stops at the first failed read, so the result is false while the fields read
    // before it already hold their new values.
    return readLayers(stream, version) && stream.readInt(mTournamentID) && stream.readInt(mGroupID)
           && stream.readInt(mReady) && endReading(stream);
}

BinaryStream& LobbyCommand_SetDraftReady::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_SetDraftReady\n");
    annotateStream(stream, "tournamentID ");
    stream.writeInt(mTournamentID);
    annotateStream(stream, "GroupID: ");
    stream.writeInt(mGroupID);
    annotateStream(stream, "Ready: ");
    stream.writeInt(mReady);
    annotateStream(stream, "Ending LobbyCommand_SetDraftReady\n");
    return endWriting(stream);
}

void LobbyCommand_SetDraftReady::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    // The target must be of this class; for any other the cast gives null, which the assert checks
    // before the fields are written.
    auto* command = dynamic_cast<LobbyCommand_SetDraftReady*>(&target);
    hv_assert(command);
    command->mTournamentID = mTournamentID;
    command->mGroupID = mGroupID;
    command->mReady = mReady;
}

void LobbyCommand_SetDraftReady::describe(std::string& text) const
{
    text += "SetDraftReady Lobby Command\n";
    LobbyCommand::describe(text);
}
