/*
 * Keeps numbered records as two files: one holds the stored forms end to end, the other tells
 * where each begins and how long it is. After open, loadIndex or loadIndexOf fills the index in
 * memory, and findEntry gives from it the range that readRecord or sliceRecord takes out of the
 * storage record. A save builds both records whole in memory, with the stored forms supplied by
 * the caller's callback, and replaces the index in memory once the storage record is stored.
 * Lookups are binary searches, so an index must be in strict id order before it is put in place.
 */
#include "common/db/indexedrecordfile.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/textutilities.h"
#include "common/db/dirdbm.h"

#include <algorithm>
#include <limits>
#include <utility>

IndexedRecordFile::IndexedRecordFile(const std::string& indexKey, const std::string& storageKey)
    : mIndexKey(indexKey), mStorageKey(storageKey)
{
}

// Defined here, where DirDBM is a complete type: the unique_ptr needs that to delete it, and the
// header just declares the class.
IndexedRecordFile::~IndexedRecordFile() = default;

void IndexedRecordFile::open(const std::string& directory)
{
    mDBMStorage = std::make_unique<DirDBM>();
    mDBMStorage->open(directory, ".dat");
}

// The index and mIndexLoaded stay as they are, so after another open loadIndex reads nothing,
// while loadIndexOf still does.
void IndexedRecordFile::close()
{
    if (mDBMStorage)
        mDBMStorage->sync();
    mDBMStorage.reset();
}

void IndexedRecordFile::loadIndex()
{
    if (mIndexLoaded)
        return;
    loadIndexOf(mIndexKey, mStorageKey);
}

bool IndexedRecordFile::loadIndexOf(const std::string& indexKey, const std::string& storageKey)
{
    // Set before the fetch: a missing index record counts as loaded too, and loadIndex does not
    // look for it again.
    mIndexLoaded = true;
    int32_t dataVersion = 0;
    Index index;
    if (!fetchIndex(indexKey, dataVersion, index))
        return false;
    mIndexKey = indexKey;
    mStorageKey = storageKey;
    mDataVersion = dataVersion;
    mIndex = std::move(index);
    return true;
}

bool IndexedRecordFile::fetchIndex(const std::string& indexKey, int32_t& dataVersion, Index& index)
{
    BinaryStream stream;
    if (!mDBMStorage || !mDBMStorage->fetch(indexKey, stream))
        return false;
    // Damage is logged but still answers true, so loadIndexOf takes over the entries that were
    // read before it.
    if (!parseIndex(stream, dataVersion, index, mReadPrefix))
        logError("The index record \"%s\" is damaged; %d entries were read", indexKey.c_str(),
                 static_cast<int>(index.size()));
    return true;
}

bool IndexedRecordFile::parseIndex(BinaryStream& stream, int32_t& dataVersion, Index& index,
                                   const PrefixReader& readPrefix)
{
    int32_t timeStamp = 0;
    if (!stream.readInt(dataVersion) || !stream.readInt(timeStamp))
        return false;
    // Nothing marks where the entries begin: the reader must take exactly the bytes that the
    // prefix writer put there, or the entries are read from the wrong place.
    if (readPrefix && !readPrefix(stream))
        return false;
    bool complete = true;
    while (stream.hasMoreData()) {
        int32_t id = 0;
        RecordIndexEntry entry;
        if (!stream.readInt(id) || !stream.readInt(entry.compressedLength) || !stream.readInt(entry.plainLength)
            || !stream.readInt(entry.offset) || entry.compressedLength < 0 || entry.plainLength < 0
            || entry.offset < 0) {
            complete = false;
            break;
        }
        index.emplace_back(id, entry);
    }
    // Needed after a damaged entry as well, since the entries kept before it are searched by
    // findEntry.
    orderByID(index);
    return complete;
}

void IndexedRecordFile::orderByID(Index& index)
{
    const auto before = [](const Index::value_type& a, const Index::value_type& b) { return a.first < b.first; };
    // True for equal ids too, so the search below finds a repeated id as well as a descending
    // pair.
    const auto notBefore = [&before](const Index::value_type& a, const Index::value_type& b) { return !before(a, b); };
    // Ids are written in ascending order: most indexes are in order already.
    if (std::adjacent_find(index.begin(), index.end(), notBefore) == index.end())
        return;
    // The sort must be stable for the first of the repeated entries to survive: ids 5, 3, 5 become
    // 3, 5, 5, and unique then drops the 5 that was read last.
    std::stable_sort(index.begin(), index.end(), before);
    const auto sameID = [](const Index::value_type& a, const Index::value_type& b) { return a.first == b.first; };
    index.erase(std::unique(index.begin(), index.end(), sameID), index.end());
}

// The pointer leads into mIndex and is good until loadIndexOf or a save replaces the index.
const RecordIndexEntry* IndexedRecordFile::findEntry(int32_t id) const
{
    const auto found = std::lower_bound(mIndex.begin(), mIndex.end(), id,
                                        [](const Index::value_type& entry, int32_t key) { return entry.first < key; });
    return found == mIndex.end() || found->first != id ? nullptr : &found->second;
}

void IndexedRecordFile::listIDs(std::vector<int32_t>& ids) const
{
    for (const auto& entry : mIndex)
        ids.push_back(entry.first);
}

int32_t IndexedRecordFile::counterAfterIndex(int32_t counter) const
{
    for (const auto& entry : mIndex) {
        if (entry.first >= std::numeric_limits<int32_t>::max() - 1) {
            logError("Record %d of \"%s\" leaves no id after it; new ids ignore it", entry.first,
                     mStorageKey.c_str());
            continue;
        }
        if (entry.first > counter)
            counter = entry.first + 1;
    }
    return counter;
}

void IndexedRecordFile::setIndexPrefix(PrefixReader read, PrefixWriter write)
{
    mReadPrefix = std::move(read);
    mWritePrefix = std::move(write);
}

bool IndexedRecordFile::readRecord(const RecordIndexEntry& entry, BinaryStream& stream)
{
    return mDBMStorage && mDBMStorage->fetchRange(mStorageKey, entry.compressedLength, entry.offset, stream);
}

bool IndexedRecordFile::fetchStorage(BinaryStream& storage)
{
    return mDBMStorage && mDBMStorage->fetch(mStorageKey, storage);
}

bool IndexedRecordFile::sliceRecord(const BinaryStream& storage, const RecordIndexEntry& entry, const uint8_t*& stored)
{
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    storage.getData(bytes, length);
    // Added in 64 bits, because two large int32_t values could overflow and pass the test.
    if (static_cast<int64_t>(entry.offset) + entry.compressedLength > length)
        return false;
    stored = bytes + entry.offset;
    return true;
}

bool IndexedRecordFile::save(const std::vector<int32_t>& furtherIDs, const RecordWriter& write)
{
    return saveAs(mIndexKey, mStorageKey, furtherIDs, write);
}

bool IndexedRecordFile::saveAs(const std::string& indexKey, const std::string& storageKey,
                               const std::vector<int32_t>& furtherIDs, const RecordWriter& write)
{
    hv_assert(mDBMStorage);
    std::pair<int32_t, int32_t> now;
    getCurrentTime(now);
    BinaryStream storage;
    BinaryStream index;
    for (BinaryStream* stream : {&storage, &index}) {
        stream->writeInt(mDataVersion);
        stream->writeInt(now.first);
    }
    if (mWritePrefix)
        mWritePrefix(index);

    // With 2 and 7 in the index and 5 and 3 as further ids, the records are written in the order
    // 2, 7, 3, 5.
    std::vector<int32_t> ids;
    listIDs(ids);
    std::vector<int32_t> further = furtherIDs;
    std::sort(further.begin(), further.end());
    for (int32_t id : further) {
        if (!findEntry(id))
            ids.push_back(id);
    }
    Index written;
    for (int32_t id : ids) {
        // Offsets count from the start of the storage record, its head included: at a length of
        // 10, a record of 25 bytes gets offset 10 and the next one 35.
        const int32_t offset = storage.getLength();
        int32_t plainLength = 0;
        // The callback may still read old records here, as mIndex and mStorageKey change only
        // after the new storage record is stored.
        if (!write(id, storage, plainLength)) {
            logError("Couldn't write record %d of \"%s\"; nothing was saved", id, storageKey.c_str());
            return false;
        }
        // An id of the old index that is skipped here is missing from the new one.
        if (storage.getLength() == offset)
            continue;
        const RecordIndexEntry entry{storage.getLength() - offset, plainLength, offset};
        index.writeInt(id);
        index.writeInt(entry.compressedLength);
        index.writeInt(entry.plainLength);
        index.writeInt(entry.offset);
        written.emplace_back(id, entry);
    }
    // The further ids were appended after the indexed ones, so the entries may be out of order.
    orderByID(written);

    if (!mDBMStorage->store(storageKey, storage)) {
        logError("Couldn't write the record \"%s\"", storageKey.c_str());
        return false;
    }
    // The storage record is new: from here on only the new index describes it.
    mIndexKey = indexKey;
    mStorageKey = storageKey;
    mIndex = std::move(written);
    mIndexLoaded = true;
    // On failure the index in memory stays the new one, which matches the storage record just
    // stored.
    if (!mDBMStorage->store(indexKey, index)) {
        logError("Couldn't write the record \"%s\"", indexKey.c_str());
        return false;
    }
    return true;
}
