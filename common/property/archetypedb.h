#pragma once

#include "common/all/valuedata.h"
#include "common/db/recordcache.h"
#include "common/property/archetype.h"

#include <cstdint>
#include <vector>

class ValueData;

// The process-wide store of card definitions, read on demand from the indexed
// record pair "index" and "storage" of the archetype directory and cached for
// the rest of the run. Derived ids, the foil variants of stored cards, are
// built on the fly from the archetype 300000 lower without any record.
class ArchetypeDB
{
public:
    static constexpr int32_t kDerivedIDOffset = 300000;

    static ArchetypeDB& instance();
    static void destroyInstance();

    ArchetypeDB(const ArchetypeDB&) = delete;
    ArchetypeDB& operator=(const ArchetypeDB&) = delete;
    ~ArchetypeDB();

    // The cached, derived or stored archetype; null when there is none or its
    // record cannot be read. The store keeps ownership.
    Archetype* getArchetype(int32_t archetypeID);
    // Reads the whole storage record once and builds every indexed archetype
    // that is not cached; a later call does nothing once it succeeded.
    void preloadAll();
    // Caches the archetype, first computing the id of one without. False when
    // the id is cached already: the cache stays and the caller keeps the
    // archetype.
    bool addToCache(Archetype* archetype);
    void removeArchetype(int32_t archetypeID);
    bool listIndexEntries(std::vector<int32_t>& archetypeIDs) const;
    int32_t getIndexSize() const;
    int32_t getDataVersion() const;
    void setDataVersion(int32_t dataVersion);
    bool isIndexLoaded() const;
    bool isAllLoaded() const { return mAllLoaded; }
    // The digit in the hundred-thousands place of the id's last six digits is
    // 3 or 4.
    static bool isDerivedID(int32_t archetypeID);

    // Rewrites both records with every archetype of the index and of the
    // cache. False, logged, when a write fails.
    bool save();
    void close();

    void removeLeagueAttachmentsEverywhere(int32_t accountID, int32_t leagueID);
    void addLeagueAttachment(int32_t accountID, int32_t attachedArchetypeID, int32_t leagueID, int32_t archetypeID);
    // Queries: the archetypes of the input, or of the index in ascending id
    // order, whose property equals the value, appended in that order; true.
    bool filterByProperty(int32_t key, const ValueData* value, const std::vector<Archetype*>& input,
                          std::vector<Archetype*>& output) const;
    bool findByProperty(int32_t key, const ValueData* value, std::vector<Archetype*>& output);
    // The same with one equality per entry of the map that holds a value: an
    // archetype must pass them all.
    bool filterByProperties(const IntValueMap& properties, const std::vector<Archetype*>& input,
                            std::vector<Archetype*>& output) const;
    bool findByProperties(const IntValueMap& properties, std::vector<Archetype*>& output);
    // Appends every cached archetype whose format-specific data lists the
    // action.
    void collectCachedWithAction(int32_t actionID, std::vector<Archetype*>& archetypes) const;

private:
    ArchetypeDB();
    Archetype* buildDerived(int32_t archetypeID);
    // Every archetype of the index in ascending id order.
    std::vector<Archetype*> indexedArchetypes();
    // Reads the archetype of the id from its archive; null when the record
    // holds no archetype of that id.
    Archetype* readRecord(int32_t archetypeID, BinaryStream& plain);

    RecordCache<Archetype> mRecords;
    bool mAllLoaded = false;
    // Ids whose records are being read, innermost last: an archetype whose
    // parent leads back to itself is not read again.
    std::vector<int32_t> mReading;

    static ArchetypeDB* sInstance;
};
