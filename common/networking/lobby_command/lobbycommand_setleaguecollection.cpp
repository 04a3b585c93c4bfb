/*
 * Replaces the cached league collection with a new one built from the cards in the command. The
 * reader fills the league id, the cards and, from version 2 on, the group id; execute then removes
 * the old collection before it adds the new one, since both use the same fixed collection id. Of
 * the fields, execute uses the league id, for the name, and the cards.
 */
#include "common/networking/lobby_command/lobbycommand_setleaguecollection.h"

#include "common/all/annotatestream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"

#include <memory>

bool LobbyCommand_SetLeagueCollection::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readLayers(stream, version) || !stream.readInt(mLeagueID) || !readElement(stream, mInstances))
        return false;
    // Data of version 1 ends after the cards. Reading a group id from it would take bytes that are
    // not there, so mGroupID keeps its value, 0 in a fresh command.
    if (version > 1 && !stream.readInt(mGroupID))
        return false;
    return endReading(stream);
}

BinaryStream& LobbyCommand_SetLeagueCollection::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_SetLeagueCollection\n");
    annotateStream(stream, "leagueID ");
    stream.writeInt(mLeagueID);
    writeElement(stream, mInstances);
    stream.writeInt(mGroupID);
    annotateStream(stream, "Ending LobbyCommand_SetLeagueCollection\n");
    return endWriting(stream);
}

bool LobbyCommand_SetLeagueCollection::execute()
{
    CollectionDB* cDB = CollectionDB::instance();
    hv_assert(cDB);
    if (CollectionData* previous = cDB->getCollection(CollectionDB::kLeagueCollectionID)) {
        // Our reference first, then the cache's, which deletes it unless
        // someone else still holds it.
        cDB->releaseCollection(previous);
        cDB->removeFromCache(previous);
    }
    // The unique_ptr owns the collection until the cache has accepted it. The id, type, name and
    // cards are set first, so the cache receives a finished object.
    auto collection = std::make_unique<CollectionData>();
    collection->setCollectionID(CollectionDB::kLeagueCollectionID);
    collection->setCollectionType(kLimitedCollection);
    // League 12 gives the name "League ID# 12".
    collection->setCollectionName("League ID# " + std::to_string(mLeagueID));
    collection->addInstances(mInstances);
    // On success the cache takes over the pointer, so release must follow or the object would be
    // deleted at the end of the method. When the cache refuses, the unique_ptr deletes it, and the
    // method still returns true.
    if (cDB->addToCache(collection.get()))
        collection.release();
    return true;
}

void LobbyCommand_SetLeagueCollection::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_SetLeagueCollection*>(&target);
    hv_assert(command);
    command->mLeagueID = mLeagueID;
    command->mInstances = mInstances;
    command->mGroupID = mGroupID;
}

void LobbyCommand_SetLeagueCollection::describe(std::string& text) const
{
    text += "Set League Collection Lobby Command\n";
    LobbyCommand::describe(text);
}
