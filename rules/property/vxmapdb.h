#pragma once

#include "common/db/recordcache.h"
#include "rules/property/map.h"

#include <cstdint>
#include <vector>

class BinaryStream;

// The process-wide store of galaxy maps, read on demand from the indexed
// record pair "mapIndex" and "mapStorage" of the archetype directory (each
// map zlib-compressed) and cached for the rest of the run. The client only
// reads maps; the writing side builds the bundled store and test fixtures.
class VXMapDB
{
public:
    static constexpr int32_t kFirstMapID = 10000;

    static VXMapDB& instance();
    static void destroyInstance();

    VXMapDB(const VXMapDB&) = delete;
    VXMapDB& operator=(const VXMapDB&) = delete;
    ~VXMapDB();

    // The cached or stored map; null for an id the index lacks or a record
    // that cannot be read (logged). The store keeps ownership: a caller that
    // changes a map works on a clone.
    Map* getMap(int32_t mapID);
    // Appends every indexed id in ascending order; maps only cached are not
    // listed.
    bool getMapIDs(std::vector<int32_t>& mapIDs) const;
    // Takes ownership, giving a map without an id the next id. A null map is
    // the assertion "map"; an id already cached the fatal error "mapID: %d
    // already in lookup Map!!", and the refused map is deleted.
    void addToCache(Map* map);
    // Deletes the cached map of the id; false when there is none.
    bool removeMap(int32_t mapID);
    // Rewrites both records with every indexed and every cached map, indexed
    // ones first, in ascending id order. The saved maps stay cached and the
    // index then describes the new records. False, logged, when a write
    // fails.
    bool saveAll();
    // Appends the map's stored form to the stream and answers the length of
    // its archive. A null map is the assertion "map".
    int32_t compressMap(const Map* map, BinaryStream& stream) const;

    int32_t getIndexHeader() const;
    void setIndexHeader(int32_t indexHeader);
    bool isIndexLoaded() const;
    int32_t getCacheSize() const;

private:
    VXMapDB();

    RecordCache<Map> mRecords;
    int32_t mNextID = kFirstMapID;

    static VXMapDB* sInstance;
};
