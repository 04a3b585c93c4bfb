#pragma once

#include "common/db/recordcache.h"
#include "common/property/action.h"

#include <cstdint>
#include <vector>

// The process-wide store of actions, read on demand from the indexed record
// pair "actionIndex" and "actionStorage" of the archetype directory and cached
// for the rest of the run.
class ActionDB
{
public:
    static ActionDB& instance();
    static void destroyInstance();

    ActionDB(const ActionDB&) = delete;
    ActionDB& operator=(const ActionDB&) = delete;
    ~ActionDB();

    // The cached or stored action; null for an id the index lacks or a record
    // that cannot be read. The store keeps ownership.
    Action* getAction(int32_t actionID);
    // Takes ownership. An id already cached is the fatal error "actionID: %d
    // already in lookup Map!!", and the refused action is deleted.
    void addToCache(Action* action);
    // False when no action of the id is cached; else deletes it.
    bool removeAction(int32_t actionID);
    bool listIndexEntries(std::vector<int32_t>& actionIDs) const;
    int32_t getDataVersion() const;
    void setDataVersion(int32_t dataVersion);
    bool isIndexLoaded() const;

    // Rewrites both records with every action of the index and of the cache.
    // False, logged, when a write fails.
    bool save();
    void close();

private:
    ActionDB();

    RecordCache<Action> mRecords;

    static ActionDB* sInstance;
};
