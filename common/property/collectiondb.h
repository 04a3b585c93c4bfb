#pragma once

#include "common/db/dbminterface.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class BinaryStream;
class CollectionData;

// The process-wide store of card collections: one ".vxn" record per collection
// in the collections directory, and a cache of the collections handed out, so
// that everyone asking for a collection id works on the one object of that id.
// Every operation that hands a collection out adds a reference for the
// caller, who gives it back with releaseCollection; the last release deletes
// the collection, except a limited collection other than the league's, which
// stays cached until the store is torn down. The cache holds a reference of
// its own to a collection added to it, and to the league collection read from
// the store, which lives until it is removed from the cache.
class CollectionDB
{
public:
    static constexpr const char* kLeagueCollectionID = "leagueCollection";

    static CollectionDB* instance();
    // The store when it exists; never creates it.
    static CollectionDB* existingInstance() { return sInstance; }
    // Saves every collection that is kept and deletes every cached one.
    static void destroyInstance();

    static std::string getFileExtension() { return ".vxn"; }
    // The key of the card pool of a tournament.
    static std::string limitedCollectionID(int32_t tournamentID);
    // Collection ids come from files and messages: a key must name a file of
    // the collections directory itself, so it is a plain file name other than
    // ".".
    static bool isValidKey(const std::string& collectionID);

    CollectionDB(const CollectionDB&) = delete;
    CollectionDB& operator=(const CollectionDB&) = delete;

    // The cached collection, else the stored one; null when there is none, its
    // record is damaged or the key is refused.
    CollectionData* getCollection(const std::string& collectionID);
    // The same: a collection that is cached already is never read a second
    // time, so that no two objects of one collection live at once.
    CollectionData* loadCollection(const std::string& collectionID);
    // Reads a collection file and caches the collection; null when the file
    // cannot be read, its id is refused, or another collection of the id is
    // cached.
    CollectionData* importCollectionFile(const std::string& path);
    // Caches the collection (asserts a collection with an id) and adds a
    // reference. False, and neither cached nor referenced, for a refused key
    // or when another object of the id is cached.
    bool addToCache(CollectionData* collection);
    bool cacheAndSave(CollectionData* collection);
    // Drops a reference of the collection cached under the id; true when that
    // deleted it.
    bool releaseByKey(const std::string& collectionID);
    // Drops a reference of the collection; only the cached object of its id
    // is ever deleted.
    bool releaseCollection(CollectionData* collection);
    // Releases the collection and takes its id out of the cache; a
    // collection that is still referenced lives on uncached.
    bool removeFromCache(CollectionData* collection);
    // Called as a collection is deleted: drops the cache entry that points to
    // it. True when its id is cached.
    bool forgetCollection(const CollectionData* collection);
    // Gives the collection a new id; its cache entry, if it has one, moves to
    // the new key with it. False, and nothing changed, for a refused key or
    // when another object of the new id is cached.
    bool renameCollection(CollectionData* collection, const std::string& collectionID);
    bool saveCollection(const CollectionData* collection);
    bool exportCollection(const CollectionData* collection, const std::string& path);
    // Appends the cached ids in ascending order, then the stored ones.
    void listCollectionKeys(std::vector<std::string>& keys);
    // Saves every cached collection but trade and limited ones.
    void saveAll();
    // The first collection of the listed keys with that owner, holding one
    // reference for the caller; the collections it passed over get their
    // references back (nobody would ever give them back, so they could never
    // be deleted), and one read for the look-up alone is deleted again.
    CollectionData* findCollectionByOwner(int32_t accountID);
    // The same by the owner's account name.
    CollectionData* findCollectionByOwnerName(const std::string& accountName);
    // Deletes every cached trade collection, referenced or not.
    void discardTradeCollections();

private:
    CollectionDB();
    ~CollectionDB();

    CollectionData* cachedCollection(const std::string& collectionID) const;
    // Logs a refused key.
    static bool acceptKey(const std::string& collectionID);
    // The collection the stream holds; null when it does not read.
    static std::unique_ptr<CollectionData> readCollection(BinaryStream& stream);
    CollectionData* findCollection(const std::function<bool(const CollectionData&)>& matches);

    std::map<std::string, CollectionData*> mCache;
    std::unique_ptr<DBMInterface> mDBMStorage;

    static CollectionDB* sInstance;
};
