#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class IndexedRecordFile;

// The process-wide store of localised message texts by message id. Texts are
// read on demand from the indexed record pair "msgIndex" and "msgStorage",
// each followed by the language code, in the archetype directory, and kept in
// a cache once read; texts added in this run live in the cache until saved.
// The storage record holds each text in the archive's string form,
// uncompressed; an index entry's plain length is always 0. An id the store
// does not know gives the empty text.
class MessageDB
{
public:
    using MessageTextList = std::vector<std::pair<int32_t, std::string>>;

    static MessageDB& instance();
    static void destroyInstance();

    MessageDB(const MessageDB&) = delete;
    MessageDB& operator=(const MessageDB&) = delete;
    ~MessageDB();

    // The text of the id; empty for an unknown id or an unreadable record.
    std::string getMessage(int32_t messageID);
    // Caches the text under the first id from the index size + 1 upwards that
    // is not cached, and returns that id.
    int32_t addMessage(const std::string& text);
    // Caches the text; an id already cached is the fatal error "msgID: %d
    // already in lookup Map!!".
    void cacheMessage(int32_t messageID, const std::string& text);
    // Puts or replaces the text of the id.
    void setCachedText(int32_t messageID, const std::string& text);
    // 1 when the id was cached, else 0.
    int32_t removeCachedText(int32_t messageID);

    // Cached texts, lower-cased, that begin with the search text go to the
    // first list, those holding it further on to the second; ids ascending.
    void findMessages(const std::string& searchText, MessageTextList& beginning, MessageTextList& containing) const;
    void findMessageIDs(const std::string& searchText, std::vector<int32_t>& beginning,
                        std::vector<int32_t>& containing) const;
    // Appends every id of the index in ascending order.
    bool listMessageIDs(std::vector<int32_t>& messageIDs) const;

    // Switches to the texts of the language. When the language has no index
    // record, the texts of the previous language stay in use.
    void setLanguage(int32_t languageID, const std::string& languageCode);
    const std::string& getLanguage() const { return mLanguage; }
    int32_t getDataVersion() const;
    void setDataVersion(int32_t dataVersion);
    bool isIndexLoaded() const;

    // Rewrites both records of the current language with every text of the
    // index and every text added in this run, and forgets the cached texts
    // of the index. False, logged, when a write fails.
    bool save();

private:
    MessageDB();
    // Empties the cache when the index record could be read.
    void loadIndex(const std::string& languageCode);

    int32_t mLanguageID = 0;
    std::string mLanguage = "en";
    std::map<int32_t, std::string> mCache;
    std::unique_ptr<IndexedRecordFile> mRecords;

    static MessageDB* sInstance;
};
