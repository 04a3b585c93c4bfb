#pragma once

#include "common/all/binarystream.h"
#include "common/db/indexedrecordfile.h"
#include "common/db/recordcompression.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// What the stores of compressed records (archetypes, actions, rule sets) have
// in common: their indexed record pair and the cache of every object read,
// built or added in this run, which owns the objects. Callers hold plain
// pointers that stay valid as long as the object is cached.
template <class T>
class RecordCache
{
public:
    using Cache = std::map<int32_t, std::unique_ptr<T>>;

    RecordCache(const std::string& indexKey, const std::string& storageKey) : mRecords(indexKey, storageKey) {}

    // Opens the directory store on the directory and reads the index.
    void open(const std::string& directory)
    {
        mRecords.open(directory);
        mRecords.loadIndex();
    }

    // Syncs and deletes the directory store, then deletes every cached object.
    void close()
    {
        mRecords.close();
        mCache.clear();
    }

    IndexedRecordFile& getRecords() { return mRecords; }
    const IndexedRecordFile& getRecords() const { return mRecords; }
    const Cache& getCache() const { return mCache; }

    T* find(int32_t id) const
    {
        // A preload asks for ids above every cached one: no search for them.
        if (mCache.empty() || mCache.rbegin()->first < id)
            return nullptr;
        const auto found = mCache.find(id);
        return found == mCache.end() ? nullptr : found->second.get();
    }

    // Takes the object; false, handing it back untouched, when the id is
    // cached already.
    bool insert(int32_t id, std::unique_ptr<T>& object)
    {
        // A preload inserts in ascending order: the end is tried first.
        const size_t cached = mCache.size();
        mCache.try_emplace(mCache.end(), id, std::move(object));
        return mCache.size() != cached;
    }

    // Deletes the cached object of the id; false when there is none.
    bool erase(int32_t id) { return mCache.erase(id) != 0; }

    // The archive of the id's record, uncompressed; false when the index has
    // no entry for the id, the range cannot be read or the stored form does
    // not uncompress (logged).
    bool fetchPlain(int32_t id, BinaryStream& plain)
    {
        const RecordIndexEntry* entry = mRecords.findEntry(id);
        BinaryStream compressed;
        if (!entry || !mRecords.readRecord(*entry, compressed))
            return false;
        return uncompressRecord(id, compressed, entry->plainLength, plain);
    }

    // Rewrites both records with the object that get gives for every indexed
    // id and every cached object; get may read records of the old files.
    bool save(const std::function<T*(int32_t)>& get)
    {
        std::vector<int32_t> cachedIDs;
        for (const auto& entry : mCache)
            cachedIDs.push_back(entry.first);
        return mRecords.save(cachedIDs, [&get](int32_t id, BinaryStream& storage, int32_t& plainLength) {
            const T* object = get(id);
            return !object || compressRecord(*object, storage, plainLength);
        });
    }

private:
    IndexedRecordFile mRecords;
    Cache mCache;
};
