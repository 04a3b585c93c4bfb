#pragma once

#include "common/db/recordcache.h"
#include "common/rules/rulesetdata.h"

#include <cstdint>
#include <vector>

// The process-wide store of rule sets, read on demand from the indexed record
// pair "ruleIndex" and "ruleStorage" of the archetype directory and cached for
// the rest of the run. Rule sets added without an id are numbered from 10001
// on, above every id of the index; an index id that leaves no id after it
// (the largest two) is passed over with a line in the error log, as the
// counter would overflow on it.
class RuleSetDB
{
public:
    static constexpr int32_t kFirstRuleSetCounter = 10000;

    static RuleSetDB& instance();
    static void destroyInstance();

    RuleSetDB(const RuleSetDB&) = delete;
    RuleSetDB& operator=(const RuleSetDB&) = delete;
    ~RuleSetDB();

    // The cached or stored rule set; null for an id the index lacks or a
    // record that cannot be read. The store keeps ownership.
    RuleSetData* getRuleSet(int32_t ruleSetID);
    // Takes ownership. A rule set without an id gets the next one; past the
    // largest id that is the fatal error "No rule-set id is left after %d".
    // An id already cached is the fatal error "ruleSetID: %d already in
    // lookup Map!!". A refused rule set is deleted.
    void addRuleSet(RuleSetData* ruleSet);
    // Deletes the cached rule set of the id.
    void removeRuleSet(int32_t ruleSetID);
    bool listIndexEntries(std::vector<int32_t>& ruleSetIDs) const;
    int32_t getDataVersion() const;
    void setDataVersion(int32_t dataVersion);
    bool isIndexLoaded() const;
    int32_t getNextRuleSetID() const { return mNextRuleSetID; }

    // Rewrites both records with every rule set of the index and of the
    // cache. False, logged, when a write fails.
    bool save();
    void close();

private:
    RuleSetDB();

    RecordCache<RuleSetData> mRecords;
    int32_t mNextRuleSetID = kFirstRuleSetCounter;

    static RuleSetDB* sInstance;
};
