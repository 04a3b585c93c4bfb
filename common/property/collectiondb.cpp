/*
 * Keeps one live object per collection id by looking in a cache before reading a record from disk,
 * and counts the references of those who hold it. A load caches the object and adds a reference; a
 * release lowers the count and may delete the object, whose destructor calls forgetCollection to
 * take the entry out of the cache. Loops that may delete collections therefore work on a copied
 * list, not on the cache itself. Teardown saves first, then clears the instance pointer's reach
 * and deletes whatever is still cached.
 */
#include "common/property/collectiondb.h"

#include "common/all/binarystream.h"
#include "common/all/datadirectory.h"
#include "common/all/exception.h"
#include "common/all/hverror.h"
#include "common/db/dirdbm.h"
#include "common/property/collectiondata.h"

CollectionDB* CollectionDB::sInstance = nullptr;

CollectionDB* CollectionDB::instance()
{
    if (!sInstance)
        sInstance = new CollectionDB;
    return sInstance;
}

void CollectionDB::destroyInstance()
{
    CollectionDB* store = sInstance;
    // The pointer is cleared before the delete, so the destructors of the collections find no
    // store and do not call forgetCollection on one that is being destroyed.
    sInstance = nullptr;
    delete store;
}

CollectionDB::CollectionDB() : mDBMStorage(std::make_unique<DirDBM>())
{
    mDBMStorage->open(dataPath("data/collections"), getFileExtension());
}

CollectionDB::~CollectionDB()
{
    if (mDBMStorage) {
        // Saving needs both the open storage and the filled cache, so it comes before the storage
        // is reset and the cache emptied.
        saveAll();
        mDBMStorage->sync();
        mDBMStorage.reset();
    }
    // The collections no longer reach this store as they are deleted.
    const std::map<std::string, CollectionData*> cache = std::move(mCache);
    mCache.clear();
    for (const auto& [collectionID, collection] : cache)
        delete collection;
}

std::string CollectionDB::limitedCollectionID(int32_t tournamentID)
{
    // Tournament 12 gives "limitedCollection-12".
    return "limitedCollection-" + std::to_string(tournamentID);
}

bool CollectionDB::isValidKey(const std::string& collectionID)
{
    return collectionID != "." && DirDBM::isValidKey(collectionID);
}

bool CollectionDB::acceptKey(const std::string& collectionID)
{
    if (isValidKey(collectionID))
        return true;
    logError("Refused a collection key that is not a plain file name");
    return false;
}

CollectionData* CollectionDB::cachedCollection(const std::string& collectionID) const
{
    const auto found = mCache.find(collectionID);
    return found == mCache.end() ? nullptr : found->second;
}

CollectionData* CollectionDB::getCollection(const std::string& collectionID)
{
    hv_assert(mDBMStorage);
    return loadCollection(collectionID);
}

CollectionData* CollectionDB::loadCollection(const std::string& collectionID)
{
    if (!acceptKey(collectionID))
        return nullptr;
    // The cache is asked before the disk, since the cached object may hold changes that are not
    // saved yet.
    if (CollectionData* cached = cachedCollection(collectionID)) {
        cached->addReference();
        return cached;
    }
    if (!mDBMStorage->exists(collectionID))
        return nullptr;
    BinaryStream stream;
    std::unique_ptr<CollectionData> collection;
    if (mDBMStorage->fetch(collectionID, stream))
        collection = readCollection(stream);
    // A failed fetch and a record that does not parse both end here, and nothing has been cached
    // by then.
    if (!collection) {
        logError("Corrupted collection! %s", collectionID.c_str());
        return nullptr;
    }
    // The key replaces the id found in the record. Release, rename and forgetCollection look the
    // object up by its own id, so the id and the cache key must agree.
    collection->setCollectionID(collectionID);
    collection->addReference();
    // The league collection is never saved again: the cache holds its own
    // reference, as for one added to it. Without it the caller's release
    // would delete the collection with the cards added since, and a removal
    // that follows would read the freed collection.
    if (collectionID == kLeagueCollectionID)
        collection->addReference();
    // Only a fully read collection is entered, and ownership passes from the unique pointer to the
    // cache and its reference count. An ordinary collection starts with a count of 1, the league's
    // with 2.
    mCache[collectionID] = collection.get();
    return collection.release();
}

CollectionData* CollectionDB::importCollectionFile(const std::string& path)
{
    hv_assert(mDBMStorage);
    BinaryStream stream;
    if (!mDBMStorage->readFile(path, stream))
        return nullptr;
    std::unique_ptr<CollectionData> collection = readCollection(stream);
    // If a check fails, the unique pointer deletes the new object. A collection already cached
    // under the same id is unaffected, because forgetCollection compares pointers before it
    // erases.
    if (!collection || !acceptKey(collection->getCollectionID()) || !addToCache(collection.get()))
        return nullptr;
    return collection.release();
}

std::unique_ptr<CollectionData> CollectionDB::readCollection(BinaryStream& stream)
{
    auto collection = std::make_unique<CollectionData>();
    try {
        if (collection->reconstructComponentFromData(stream))
            return collection;
    } catch (Exception* thrown) {
        // A damaged element names a class that does not exist.
        const std::unique_ptr<Exception> owned(thrown);
    }
    return nullptr;
}

bool CollectionDB::addToCache(CollectionData* collection)
{
    hv_assert(collection);
    const std::string& collectionID = collection->getCollectionID();
    if (collectionID.empty())
        hv_assert(false);
    if (!acceptKey(collectionID))
        return false;
    const CollectionData* cached = cachedCollection(collectionID);
    // Adding the object that is already cached is allowed and counts one more reference; only a
    // different object under the same id is refused.
    if (cached && cached != collection) {
        logError("Refused a second copy of the collection %s", collectionID.c_str());
        return false;
    }
    collection->addReference();
    mCache[collectionID] = collection;
    return true;
}

bool CollectionDB::cacheAndSave(CollectionData* collection)
{
    // If the save fails, the collection nevertheless stays cached with the added reference.
    return addToCache(collection) && saveCollection(collection);
}

bool CollectionDB::releaseByKey(const std::string& collectionID)
{
    CollectionData* collection = cachedCollection(collectionID);
    // With a count of 2 the first release leaves 1 and stops here; the second reaches 0 and goes
    // on to the type check.
    if (!collection || collection->releaseReference() > 0)
        return false;
    // A limited collection stays cached at count 0, and the next getCollection raises it to 1
    // again without reading the disk.
    if (collection->getCollectionType() == kLimitedCollection && collectionID != kLeagueCollectionID)
        return false;
    // The destructor erases the cache entry through forgetCollection, so no erase is needed here.
    delete collection;
    return true;
}

bool CollectionDB::releaseCollection(CollectionData* collection)
{
    hv_assert(collection);
    // The id is copied because the collection, and its own string with it, may be deleted during
    // the release.
    const std::string collectionID = collection->getCollectionID();
    if (cachedCollection(collectionID) == collection)
        return releaseByKey(collectionID);
    // An object that is not the cached one of its id only has its count lowered; its deletion is
    // left to whoever owns it.
    collection->releaseReference();
    return false;
}

bool CollectionDB::removeFromCache(CollectionData* collection)
{
    hv_assert(collection);
    const std::string collectionID = collection->getCollectionID();
    const bool deleted = releaseByKey(collectionID);
    // After a deletion the entry is already gone and this does nothing; it matters when the
    // collection survives the release.
    mCache.erase(collectionID);
    return deleted;
}

bool CollectionDB::forgetCollection(const CollectionData* collection)
{
    if (!collection)
        return false;
    const auto found = mCache.find(collection->getCollectionID());
    if (found == mCache.end())
        return false;
    // A second object may carry the id of a cached one, for instance a refused import, and its
    // deletion must not remove the other's entry.
    if (found->second == collection)
        mCache.erase(found);
    return true;
}

bool CollectionDB::renameCollection(CollectionData* collection, const std::string& collectionID)
{
    hv_assert(collection);
    if (!acceptKey(collectionID))
        return false;
    const CollectionData* cached = cachedCollection(collectionID);
    if (cached && cached != collection) {
        logError("Refused to rename a collection to %s, which another collection holds", collectionID.c_str());
        return false;
    }
    // The old entry has to be found and erased while the collection still has its old id. Only the
    // id and the cache change here; no record is written or removed.
    const bool wasCached = cachedCollection(collection->getCollectionID()) == collection;
    if (wasCached)
        mCache.erase(collection->getCollectionID());
    collection->setCollectionID(collectionID);
    if (wasCached)
        mCache[collectionID] = collection;
    return true;
}

bool CollectionDB::saveCollection(const CollectionData* collection)
{
    hv_assert(collection);
    hv_assert(mDBMStorage);
    if (!acceptKey(collection->getCollectionID()))
        return false;
    return mDBMStorage->store(collection->getCollectionID(), *collection->convertComponentToData());
}

bool CollectionDB::exportCollection(const CollectionData* collection, const std::string& path)
{
    hv_assert(collection);
    hv_assert(mDBMStorage);
    return mDBMStorage->writeFile(path, *collection->convertComponentToData());
}

void CollectionDB::listCollectionKeys(std::vector<std::string>& keys)
{
    hv_assert(mDBMStorage);
    // A collection that is both cached and stored can be listed twice, as nothing here filters
    // duplicates.
    for (const auto& [collectionID, collection] : mCache)
        keys.push_back(collectionID);
    mDBMStorage->listKeys(keys);
}

void CollectionDB::saveAll()
{
    for (const auto& [collectionID, collection] : mCache) {
        const int32_t type = collection->getCollectionType();
        // Every other type is written, including one that is not set. The result of a save is not
        // looked at, so a refused one does not end the loop.
        if (type != kTradeCollection && type != kLimitedCollection)
            saveCollection(collection);
    }
}

CollectionData* CollectionDB::findCollection(const std::function<bool(const CollectionData&)>& matches)
{
    // The keys are copied first because loading and releasing add and erase cache entries during
    // the walk.
    std::vector<std::string> keys;
    listCollectionKeys(keys);
    for (const std::string& key : keys) {
        CollectionData* collection = getCollection(key);
        if (!collection)
            continue;
        if (matches(*collection))
            return collection;
        // A collection read just for this test drops from 1 to 0 and is deleted; one in use
        // returns to its earlier count. A limited one stays cached.
        releaseCollection(collection);
    }
    return nullptr;
}

CollectionData* CollectionDB::findCollectionByOwner(int32_t accountID)
{
    return findCollection(
        [accountID](const CollectionData& collection) { return collection.getOwnerAccountID() == accountID; });
}

// The same walk as the look-up by owner, through getCollection rather than
// a fresh read of each key: loadCollection hands out a cached collection as
// getCollection does, since a fresh read would cache a second object of a
// collection in use beside the one its holders change, so a walk of loads
// would be this one under another name.
CollectionData* CollectionDB::findCollectionByOwnerName(const std::string& accountName)
{
    return findCollection(
        [&accountName](const CollectionData& collection) { return collection.getOwnerAccountName() == accountName; });
}

void CollectionDB::discardTradeCollections()
{
    // Each delete erases its entry from the cache, which would invalidate the iterator of a loop
    // over the cache, so the pointers are gathered first.
    std::vector<CollectionData*> trades;
    for (const auto& [collectionID, collection] : mCache) {
        if (collection->getCollectionType() == kTradeCollection)
            trades.push_back(collection);
    }
    for (CollectionData* trade : trades)
        delete trade;
}
