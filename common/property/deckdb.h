#pragma once

#include "common/db/dbminterface.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class BinaryStream;
class Deck;

// The process-wide store of decks: one ".vxk" record per saved deck in the
// decks directory, a cache of the decks read or handed over, which the store
// owns, and the online decks, which the game service keeps for the player and
// which live in this client only in the cache, never in a record. Deck ids
// come from files and messages: an id that would name a file outside the
// decks directory is refused.
class DeckDB
{
public:
    static DeckDB* instance();
    // Saves every cached deck that is not an online deck and deletes every
    // cached one.
    static void destroyInstance();

    static std::string getFileExtension() { return ".vxk"; }
    // The file of the tournament's deck, which getDeck reads.
    static std::string tournamentDeckPath(int32_t tournamentID);

    DeckDB(const DeckDB&) = delete;
    DeckDB& operator=(const DeckDB&) = delete;

    // The deck the stream holds, of whatever deck class its header names;
    // null when the stream is empty or holds no readable deck.
    static std::unique_ptr<Deck> readDeck(BinaryStream& stream);

    // The cached deck, also a cached null, else loadDeck. Owned by the store.
    Deck* getCachedDeck(const std::string& deckID);
    // Reads the record of the id and caches the result, also a null one for a
    // record that does not read or holds a deck of another id. Null without caching when there is no record
    // or the id is refused.
    Deck* loadDeck(const std::string& deckID);
    // A copy of the online deck of the id; otherwise the argument is a file
    // path, and the deck the file holds, uncached. Null when the file cannot
    // be read or holds no deck. Owned by the caller.
    std::unique_ptr<Deck> getDeck(const std::string& deckIDOrPath);
    // Caches the deck under its id (asserts a deck with an id). True when the
    // store holds it: then it owns it. False, and the caller keeps it, when
    // the id is refused or another deck of the id is cached. A null cached
    // for the id (a record that did not read) gives way to the deck, which
    // would otherwise be lost while the store answers that it holds it.
    bool cacheDeck(Deck* deck);
    // cacheDeck, then saveDeck; false when either fails.
    bool cacheAndSave(Deck* deck);
    // Stores the deck's archive under its id; false for a refused id.
    bool saveDeck(const Deck* deck);
    // Writes the deck's archive to the file at the path.
    bool exportDeck(const Deck* deck, const std::string& path);
    // Appends the key of every record; false when there is none.
    bool listDeckKeys(std::vector<std::string>& keys);
    // Caches the deck as an online deck, never saved. False, and the caller
    // keeps the deck, when the id is an online deck's already or cacheDeck
    // refuses it.
    bool addOnlineDeck(Deck* deck);
    // Deletes the cached deck of the id and forgets it, also as an online
    // deck; nothing for an id that is not cached.
    void removeFromCache(const std::string& deckID);
    std::vector<std::string> getOnlineDeckIDs() const { return mOnlineDeckIDs; }
    // Saves every cached deck that is not an online deck, in ascending id
    // order.
    void saveAll();

private:
    DeckDB();
    ~DeckDB();

    bool isOnlineDeckID(const std::string& deckID) const;
    // Logs a refused id.
    static bool acceptDeckID(const std::string& deckID);
    // Asserts a deck with a non-empty id.
    static void requireDeckID(const Deck* deck);

    std::map<std::string, std::unique_ptr<Deck>> mCache;
    std::unique_ptr<DBMInterface> mDBMStorage;
    std::vector<std::string> mOnlineDeckIDs;

    static DeckDB* sInstance;
};
