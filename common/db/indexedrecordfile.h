#pragma once

#include "common/db/recordindexentry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BinaryStream;
class DirDBM;

// The pair of records that a record store keeps in a directory store opened
// with the extension ".dat": the index record (data version, time stamp, then
// one entry after the other: id, stored length, plain length, offset) and the
// storage record (data version, time stamp, then the stored forms one after
// the other). Every integer is a compact integer. The index in memory is
// ordered by id; an id that the index record repeats keeps its first entry.
//
// Ranges read from the index are checked against the bytes actually there
// before anything is read or allocated. After a save, the index in memory
// describes the records just written.
class IndexedRecordFile
{
public:
    // The entries by id in ascending order, each id once: a flat list, read
    // in one pass with one allocation.
    using Index = std::vector<std::pair<int32_t, RecordIndexEntry>>;
    // Appends the stored form of the id's record to the storage stream and
    // sets its plain length. Appending nothing skips the id; false abandons
    // the save.
    using RecordWriter = std::function<bool(int32_t id, BinaryStream& storage, int32_t& plainLength)>;
    // A store may keep objects of its own in the index record, between its
    // head and its entries: the reader takes them from the index record,
    // failing on damaged ones; the writer puts them there.
    using PrefixReader = std::function<bool(BinaryStream& index)>;
    using PrefixWriter = std::function<void(BinaryStream& index)>;

    IndexedRecordFile(const std::string& indexKey, const std::string& storageKey);
    ~IndexedRecordFile();
    IndexedRecordFile(const IndexedRecordFile&) = delete;
    IndexedRecordFile& operator=(const IndexedRecordFile&) = delete;

    // Opens the directory store, which creates the directory when missing.
    void open(const std::string& directory);
    // Syncs and deletes the directory store; reads and saves fail afterwards.
    void close();
    bool isOpen() const { return mDBMStorage != nullptr; }
    // Set before the index is read.
    void setIndexPrefix(PrefixReader read, PrefixWriter write);

    // Reads the index record on the first call; later calls do nothing. A
    // missing index record leaves the index empty.
    void loadIndex();
    // Reads the index record of other keys. When it can be fetched, its index
    // and the keys replace the current ones; otherwise everything stays.
    bool loadIndexOf(const std::string& indexKey, const std::string& storageKey);
    bool isIndexLoaded() const { return mIndexLoaded; }

    int32_t getDataVersion() const { return mDataVersion; }
    void setDataVersion(int32_t dataVersion) { mDataVersion = dataVersion; }
    const Index& getIndex() const { return mIndex; }
    // Null for an id without an entry.
    const RecordIndexEntry* findEntry(int32_t id) const;
    // Appends every id in ascending order.
    void listIDs(std::vector<int32_t>& ids) const;
    // The id counter of a store that numbers new records on from the
    // counter: raised past every indexed id above it, to that id + 1. An id
    // that leaves no id after it is logged and passed over.
    int32_t counterAfterIndex(int32_t counter) const;
    const std::string& getIndexKey() const { return mIndexKey; }
    const std::string& getStorageKey() const { return mStorageKey; }

    // The entry's stored form, read from the storage record, which stays open
    // between calls.
    bool readRecord(const RecordIndexEntry& entry, BinaryStream& stream);
    // The whole storage record.
    bool fetchStorage(BinaryStream& storage);
    // The first byte of the entry's stored form within a whole storage
    // record, whose buffer holds it; false when the entry's range lies
    // outside the record.
    static bool sliceRecord(const BinaryStream& storage, const RecordIndexEntry& entry, const uint8_t*& stored);

    // Rewrites both records: the data version and the current time head both;
    // then the records of the index's ids in ascending order, then those of
    // the further ids that the index lacks, in ascending order. The storage
    // record is stored first, then the index record. False, with a line in
    // the error log, when a record cannot be written or a file write fails.
    bool save(const std::vector<int32_t>& furtherIDs, const RecordWriter& write);
    // The same under other keys, which become the current ones.
    bool saveAs(const std::string& indexKey, const std::string& storageKey, const std::vector<int32_t>& furtherIDs,
                const RecordWriter& write);

    // Decodes an index record. Entries are read up to the end of the record;
    // a damaged entry (cut short, or with a negative length or offset) ends
    // the reading with false, keeping the entries before it. Damaged objects
    // of the store's own end it before the first entry.
    static bool parseIndex(BinaryStream& stream, int32_t& dataVersion, Index& index,
                           const PrefixReader& readPrefix = {});

private:
    // Orders the entries by id, keeping the first entry of a repeated id.
    static void orderByID(Index& index);
    bool fetchIndex(const std::string& indexKey, int32_t& dataVersion, Index& index);

    std::string mIndexKey;
    std::string mStorageKey;
    std::unique_ptr<DirDBM> mDBMStorage;
    Index mIndex;
    PrefixReader mReadPrefix;
    PrefixWriter mWritePrefix;
    int32_t mDataVersion = 0;
    bool mIndexLoaded = false;
};
