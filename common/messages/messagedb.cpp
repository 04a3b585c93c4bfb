/*
 * Serves message texts by id from the record files of one language, with an in-memory cache in
 * front. A lookup tries the cache, then the index, then reads the record and caches its text.
 * Texts added or replaced at run time live only in the cache until save() writes them out.
 * Searches see only the cache, while listing ids asks the record files.
 */
#include "common/messages/messagedb.h"

#include "common/all/binarystream.h"
#include "common/all/datadirectory.h"
#include "common/all/textutilities.h"
#include "common/all/hverror.h"
#include "common/db/indexedrecordfile.h"
#include "common/db/storedrecordreader.h"

#include <cctype>

namespace {

const char kMessageIndexKey[] = "msgIndex";
const char kMessageStorageKey[] = "msgStorage";

// Calls found(id, lower-cased text, whether it begins with the search text)
// for every cached text that holds the search text, ids ascending.
template <class Found>
void messageSearch(const std::map<int32_t, std::string>& cache, const std::string& searchText, Found found)
{
    // An empty search text matches every cached text at position 0. Searching for "dra" reports
    // "Draw a card" as beginning with it (position 0) and "Undrafted" as merely containing it
    // (position 2).
    const std::string searched = toLowerCase(searchText);
    for (const auto& [id, text] : cache) {
        const std::string lower = toLowerCase(text);
        const size_t position = lower.find(searched);
        if (position != std::string::npos)
            found(id, lower, position == 0);
    }
}

} // namespace

MessageDB* MessageDB::sInstance = nullptr;

MessageDB& MessageDB::instance()
{
    if (!sInstance)
        sInstance = new MessageDB;
    return *sInstance;
}

void MessageDB::destroyInstance()
{
    MessageDB* store = sInstance;
    // Cleared before the delete, so the next instance() builds a new store; references taken
    // earlier are dead once the delete has run.
    sInstance = nullptr;
    delete store;
}

// The file names are built from mLanguage, so that member must be declared before mRecords.
MessageDB::MessageDB()
    : mRecords(std::make_unique<IndexedRecordFile>(kMessageIndexKey + mLanguage, kMessageStorageKey + mLanguage))
{
    mRecords->open(dataPath("data/archetypes"));
    loadIndex(mLanguage);
}

MessageDB::~MessageDB()
{
    mRecords->close();
}

void MessageDB::loadIndex(const std::string& languageCode)
{
    if (mRecords->loadIndexOf(kMessageIndexKey + languageCode, kMessageStorageKey + languageCode))
        mCache.clear();
}

std::string MessageDB::getMessage(int32_t messageID)
{
    mRecords->loadIndex();
    // The cache is asked first, so a text given to setCachedText() hides the stored one.
    const auto cached = mCache.find(messageID);
    if (cached != mCache.end())
        return cached->second;
    const RecordIndexEntry* entry = mRecords->findEntry(messageID);
    BinaryStream stream;
    // An unknown or unreadable id yields the empty text and is not cached, so the next call tries
    // again.
    if (!entry || !mRecords->readRecord(*entry, stream))
        return {};
    std::string text;
    if (!runRecordReader(messageID, [&] { return stream.readString(text); }))
        return {};
    cacheMessage(messageID, text);
    return text;
}

int32_t MessageDB::addMessage(const std::string& text)
{
    // Starts one past the index size and skips cached ids: with 10 indexed entries and id 11
    // cached, the new id is 12.
    int32_t messageID = static_cast<int32_t>(mRecords->getIndex().size()) + 1;
    while (mCache.count(messageID))
        ++messageID;
    cacheMessage(messageID, text);
    return messageID;
}

void MessageDB::cacheMessage(int32_t messageID, const std::string& text)
{
    // An existing text is never overwritten here: the id must be free, which getMessage() knows
    // from its cache miss and addMessage() from its loop.
    if (!mCache.emplace(messageID, text).second)
        fatalError("msgID: %d already in lookup Map!!", messageID);
}

void MessageDB::setCachedText(int32_t messageID, const std::string& text)
{
    mCache[messageID] = text;
}

int32_t MessageDB::removeCachedText(int32_t messageID)
{
    return static_cast<int32_t>(mCache.erase(messageID));
}

void MessageDB::findMessages(const std::string& searchText, MessageTextList& beginning,
                             MessageTextList& containing) const
{
    messageSearch(mCache, searchText, [&](int32_t id, const std::string& lower, bool atStart) {
        (atStart ? beginning : containing).emplace_back(id, lower);
    });
}

void MessageDB::findMessageIDs(const std::string& searchText, std::vector<int32_t>& beginning,
                               std::vector<int32_t>& containing) const
{
    messageSearch(mCache, searchText, [&](int32_t id, const std::string&, bool atStart) {
        (atStart ? beginning : containing).push_back(id);
    });
}

bool MessageDB::listMessageIDs(std::vector<int32_t>& messageIDs) const
{
    mRecords->listIDs(messageIDs);
    return true;
}

void MessageDB::setLanguage(int32_t languageID, const std::string& languageCode)
{
    mLanguageID = languageID;
    mLanguage = languageCode;
    loadIndex(languageCode);
}

int32_t MessageDB::getDataVersion() const
{
    return mRecords->getDataVersion();
}

void MessageDB::setDataVersion(int32_t dataVersion)
{
    mRecords->setDataVersion(dataVersion);
}

bool MessageDB::isIndexLoaded() const
{
    return mRecords->isIndexLoaded();
}

bool MessageDB::save()
{
    std::vector<int32_t> indexedIDs;
    // Listed before saving, since the texts added in this run must not be among the ids dropped
    // from the cache below.
    mRecords->listIDs(indexedIDs);
    std::vector<int32_t> cachedIDs;
    for (const auto& entry : mCache)
        cachedIDs.push_back(entry.first);
    // A failed save returns before anything is erased, so the added texts remain cached.
    if (!mRecords->saveAs(kMessageIndexKey + mLanguage, kMessageStorageKey + mLanguage, cachedIDs,
                          [this](int32_t id, BinaryStream& storage, int32_t& plainLength) {
                              plainLength = 0;
                              return storage.writeString(getMessage(id));
                          }))
        return false;
    // The texts of the index are read again from the new records when asked
    // for; the texts added in this run stay cached.
    for (int32_t id : indexedIDs)
        mCache.erase(id);
    return true;
}
