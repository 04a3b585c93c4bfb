/*
 * Reads a map from archetype ids to lists of integers and, when executed, files each list with its
 * archetype in the shared archetype database. The league id from the command and the account id
 * from the base class go along with each list. Reader and writer must keep the same order: league
 * id, then the map.
 */
#include "common/networking/lobby_command/lobbycommand_setleaguecards.h"

#include "common/all/annotatestream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"

bool LobbyCommand_SetLeagueCards::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readLayers(stream, version) && stream.readInt(mLeagueID) && readElement(stream, mCardData)
           && endReading(stream);
}

BinaryStream& LobbyCommand_SetLeagueCards::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_SetLeagueCards\n");
    annotateStream(stream, "leagueID ");
    stream.writeInt(mLeagueID);
    writeElement(stream, mCardData);
    annotateStream(stream, "Ending LobbyCommand_SetLeagueCards\n");
    return endWriting(stream);
}

bool LobbyCommand_SetLeagueCards::execute()
{
    ArchetypeDB& archetypes = ArchetypeDB::instance();
    for (const auto& [archetypeID, values] : mCardData) {
        // The lookup may give null, and that entry is then passed over while the loop goes on.
        // With the lists 10: {1, 2} and 99: {5}, and 99 unknown, only archetype 10 is changed.
        if (Archetype* archetype = archetypes.getArchetype(archetypeID))
            archetype->setLeagueAttachments(getAccountID(), values, mLeagueID);
    }
    // The result is true even when the map is empty or no archetype was found.
    return true;
}

void LobbyCommand_SetLeagueCards::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_SetLeagueCards*>(&target);
    hv_assert(command);
    command->mLeagueID = mLeagueID;
    // Copies the whole map with its lists, so later addCardValue calls on one command do not show
    // in the other.
    command->mCardData = mCardData;
}

void LobbyCommand_SetLeagueCards::describe(std::string& text) const
{
    text += "SetLeagueCards Lobby Command\n";
    LobbyCommand::describe(text);
}
