/*
 * Puts delivered league cards into the local league collection and then shows them. The league id
 * and the instance list travel behind the lobby layers, and running the command passes the same
 * list first to the collection and then to the display. The collection is borrowed from
 * CollectionDB and given back before the display action is built.
 */
#include "common/networking/lobby_command/lobbycommand_addleaguecards.h"

#include "common/all/annotatestream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"

namespace {

// Items delivered: the main window shows the instances.
constexpr int32_t kItemsDeliveredAction = 89;

} // namespace

bool LobbyCommand_AddLeagueCards::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readLayers(stream, version) && stream.readInt(mLeagueID) && readElement(stream, mInstances)
           && endReading(stream);
}

BinaryStream& LobbyCommand_AddLeagueCards::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_AddLeagueCards\n");
    annotateStream(stream, "leagueID ");
    stream.writeInt(mLeagueID);
    writeElement(stream, mInstances);
    annotateStream(stream, "Ending LobbyCommand_AddLeagueCards\n");
    return endWriting(stream);
}

bool LobbyCommand_AddLeagueCards::execute()
{
    CollectionDB* cDB = CollectionDB::instance();
    hv_assert(cDB);
    CollectionData* collection = cDB->getCollection(CollectionDB::kLeagueCollectionID);
    // Without a collection the command stops before the display action, so cards that were not
    // added are not shown as delivered. There is nothing to release on this path.
    if (!collection) {
        logError("Couldn't get limitedCollection in AddLeagueCards");
        return false;
    }
    collection->addInstances(mInstances);
    // Gives back what getCollection handed out; the pointer must not be used after this.
    cDB->releaseCollection(collection);
    auto* delivered = new DisplayAction(kItemsDeliveredAction);
    // The arguments go in a fixed order: league id, the word League, then the instances.
    delivered->addArg(mLeagueID);
    delivered->addArg("League");
    delivered->addArg(mInstances);
    ClientApplication::instance()->postDisplayAction(delivered);
    return true;
}

void LobbyCommand_AddLeagueCards::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_AddLeagueCards*>(&target);
    hv_assert(command);
    command->mLeagueID = mLeagueID;
    command->mInstances = mInstances;
}

void LobbyCommand_AddLeagueCards::describe(std::string& text) const
{
    text += "Add League Cards Lobby Command\n";
    LobbyCommand::describe(text);
}
