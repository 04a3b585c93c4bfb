/*
 * Serves decks by id from a cache in front of a directory of records. getCachedDeck falls back to
 * loadDeck on a miss, cacheDeck takes over decks made elsewhere, and saveDeck writes a record.
 * Online ids are held in a separate list that saveAll consults to leave those decks out.
 * Destroying the store saves the rest.
 */
#include "common/property/deckdb.h"

#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/datadirectory.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/db/dirdbm.h"
#include "common/property/deck.h"

#include <algorithm>

DeckDB* DeckDB::sInstance = nullptr;

DeckDB* DeckDB::instance()
{
    if (!sInstance)
        sInstance = new DeckDB;
    return sInstance;
}

void DeckDB::destroyInstance()
{
    // The pointer is cleared before the delete, so nothing can obtain the store through it while
    // the destructor runs.
    DeckDB* store = sInstance;
    sInstance = nullptr;
    delete store;
}

DeckDB::DeckDB() : mDBMStorage(std::make_unique<DirDBM>())
{
    mDBMStorage->open(dataPath("data/decks"), getFileExtension());
}

DeckDB::~DeckDB()
{
    if (mDBMStorage) {
        // Saving needs the storage open, so it comes before the sync and the reset.
        saveAll();
        mDBMStorage->sync();
        mDBMStorage.reset();
    }
}

std::string DeckDB::tournamentDeckPath(int32_t tournamentID)
{
    // Tournament 7 gives "t7.vxk" in the tournament directory.
    return dataPath("data/decks/tournament/") + "t" + std::to_string(tournamentID) + getFileExtension();
}

std::unique_ptr<Deck> DeckDB::readDeck(BinaryStream& stream)
{
    int32_t classID = 0;
    // Peeking leaves the class id in the stream, where readComponent expects it.
    if (!stream.peekInt(classID) || !ComponentFactory::instance().isRegistered(classID))
        return nullptr;
    std::unique_ptr<Deck> deck;
    if (!readComponent(stream, deck))
        return nullptr;
    return deck;
}

bool DeckDB::acceptDeckID(const std::string& deckID)
{
    if (Deck::isValidDeckID(deckID))
        return true;
    logError("Refused a deck id that is not a plain file name");
    return false;
}

void DeckDB::requireDeckID(const Deck* deck)
{
    hv_assert(deck);
    if (deck->getDeckID().empty())
        hv_assert(false);
}

bool DeckDB::isOnlineDeckID(const std::string& deckID) const
{
    return std::find(mOnlineDeckIDs.begin(), mOnlineDeckIDs.end(), deckID) != mOnlineDeckIDs.end();
}

Deck* DeckDB::getCachedDeck(const std::string& deckID)
{
    hv_assert(mDBMStorage);
    const auto found = mCache.find(deckID);
    // A cached null is returned as it is, so an unreadable record is not read again on each
    // request.
    if (found != mCache.end())
        return found->second.get();
    return loadDeck(deckID);
}

Deck* DeckDB::loadDeck(const std::string& deckID)
{
    if (!acceptDeckID(deckID) || !mDBMStorage->exists(deckID))
        return nullptr;
    BinaryStream stream;
    std::unique_ptr<Deck> deck;
    if (mDBMStorage->fetch(deckID, stream))
        deck = readDeck(stream);
    // A deck is kept under its own id alone, so that saving it never writes
    // over another deck's record.
    if (deck && deck->getDeckID() != deckID) {
        logError("Refused the deck record %s: it holds the deck %s", deckID.c_str(), deck->getDeckID().c_str());
        deck.reset();
    }
    // Replaces whatever was cached for the id. An earlier deck is deleted here, and pointers to it
    // become invalid.
    std::unique_ptr<Deck>& cached = mCache[deckID];
    cached = std::move(deck);
    return cached.get();
}

std::unique_ptr<Deck> DeckDB::getDeck(const std::string& deckIDOrPath)
{
    hv_assert(mDBMStorage);
    // Online ids are tested first, so an argument equal to one is not tried as a path.
    if (isOnlineDeckID(deckIDOrPath)) {
        const Deck* online = getCachedDeck(deckIDOrPath);
        return online ? std::unique_ptr<Deck>(online->clone()) : nullptr;
    }
    BinaryStream stream;
    if (!mDBMStorage->readFile(deckIDOrPath, stream))
        return nullptr;
    return readDeck(stream);
}

bool DeckDB::cacheDeck(Deck* deck)
{
    requireDeckID(deck);
    const std::string& deckID = deck->getDeckID();
    if (!acceptDeckID(deckID))
        return false;
    // Creates a null entry for a new id, which the reset below fills. Until then the caller still
    // owns the deck.
    std::unique_ptr<Deck>& cached = mCache[deckID];
    if (cached.get() == deck)
        return true;
    if (cached) {
        logError("Refused a second deck of the id %s", deckID.c_str());
        return false;
    }
    cached.reset(deck);
    return true;
}

bool DeckDB::cacheAndSave(Deck* deck)
{
    // When only the save fails, the store already owns the deck.
    return cacheDeck(deck) && saveDeck(deck);
}

bool DeckDB::saveDeck(const Deck* deck)
{
    hv_assert(deck);
    hv_assert(mDBMStorage);
    if (!acceptDeckID(deck->getDeckID()))
        return false;
    // The record is named by the deck's current id, not by its cache key.
    return mDBMStorage->store(deck->getDeckID(), *deck->convertComponentToData());
}

bool DeckDB::exportDeck(const Deck* deck, const std::string& path)
{
    hv_assert(deck);
    hv_assert(mDBMStorage);
    return mDBMStorage->writeFile(path, *deck->convertComponentToData());
}

bool DeckDB::listDeckKeys(std::vector<std::string>& keys)
{
    hv_assert(mDBMStorage);
    return mDBMStorage->listKeys(keys);
}

bool DeckDB::addOnlineDeck(Deck* deck)
{
    hv_assert(deck);
    // The list is checked first because cacheDeck also accepts a deck it already holds, which
    // would list the id twice.
    if (isOnlineDeckID(deck->getDeckID()) || !cacheDeck(deck))
        return false;
    mOnlineDeckIDs.push_back(deck->getDeckID());
    return true;
}

void DeckDB::removeFromCache(const std::string& deckID)
{
    const auto found = mCache.find(deckID);
    if (found == mCache.end())
        return;
    // Erased before the cache entry, since deckID may refer to the string inside the deck deleted
    // next. The deck is not saved.
    std::erase(mOnlineDeckIDs, deckID);
    mCache.erase(found);
}

void DeckDB::saveAll()
{
    for (const auto& [deckID, deck] : mCache) {
        // Null entries stand for unreadable records and have nothing to write.
        if (deck && !isOnlineDeckID(deckID))
            saveDeck(deck.get());
    }
}
