/*
 * Moves a league id and a booster week between the command and a stream, behind the lobby layers,
 * and copies both into another command. The class defines no execute of its own.
 */
#include "common/networking/lobby_command/lobbycommand_addbooster.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"

bool LobbyCommand_AddBooster::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // League id first, then week, in the order convertComponentToData writes them. A failed read
    // ends the chain, and fields read before it keep their new values.
    return readLayers(stream, version) && stream.readInt(mLeagueID) && stream.readInt(mBoosterWeek)
           && endReading(stream);
}

BinaryStream& LobbyCommand_AddBooster::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_AddBooster\n");
    annotateStream(stream, "leagueID ");
    stream.writeInt(mLeagueID);
    annotateStream(stream, "Booster Week ");
    stream.writeInt(mBoosterWeek);
    annotateStream(stream, "Ending LobbyCommand_AddBooster\n");
    return endWriting(stream);
}

void LobbyCommand_AddBooster::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_AddBooster*>(&target);
    hv_assert(command);
    command->mLeagueID = mLeagueID;
    command->mBoosterWeek = mBoosterWeek;
}

void LobbyCommand_AddBooster::describe(std::string& text) const
{
    text += "Add Boooster Lobby Command\n";
    LobbyCommand::describe(text);
}
