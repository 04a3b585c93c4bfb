/*
 * Serves rule sets from one store that is made on first use, reads a record when its id is first
 * asked for and then hands out the cached object. Rule sets read from storage and those added by
 * callers both enter the cache through addRuleSet, which also assigns missing ids. The id counter
 * is brought in line with the index when the store is made and again after each save.
 */
#include "common/property/rulesetdb.h"

#include "common/all/datadirectory.h"
#include "common/all/hverror.h"
#include "common/db/storedrecordreader.h"

#include <limits>
#include <memory>

RuleSetDB* RuleSetDB::sInstance = nullptr;

RuleSetDB& RuleSetDB::instance()
{
    if (!sInstance)
        sInstance = new RuleSetDB;
    return *sInstance;
}

void RuleSetDB::destroyInstance()
{
    // The static pointer is cleared before the delete, so an instance() call made during
    // destruction would not return the store being destroyed.
    RuleSetDB* store = sInstance;
    sInstance = nullptr;
    delete store;
}

RuleSetDB::RuleSetDB() : mRecords("ruleIndex", "ruleStorage")
{
    mRecords.open(dataPath("data/archetypes"));
    mNextRuleSetID = mRecords.getRecords().counterAfterIndex(mNextRuleSetID);
}

RuleSetDB::~RuleSetDB()
{
    close();
}

RuleSetData* RuleSetDB::getRuleSet(int32_t ruleSetID)
{
    if (RuleSetData* cached = mRecords.find(ruleSetID))
        return cached;
    BinaryStream plain;
    if (!mRecords.fetchPlain(ruleSetID, plain))
        return nullptr;
    auto ruleSet = std::make_unique<RuleSetData>();
    // A record that holds another rule set would be cached under that id and
    // answer for neither: its rules are not those asked for.
    const bool read = runRecordReader(ruleSetID, [&] {
        return ruleSet->reconstructComponentFromData(plain) && ruleSet->getRuleSetID() == ruleSetID;
    });
    if (!read)
        return nullptr;
    RuleSetData* added = ruleSet.release();
    addRuleSet(added);
    return added;
}

void RuleSetDB::addRuleSet(RuleSetData* ruleSet)
{
    hv_assert(ruleSet);
    // A refused rule set is deleted with the error, as the store owns it.
    std::unique_ptr<RuleSetData> owned(ruleSet);
    if (ruleSet->getRuleSetID() == 0) {
        if (mNextRuleSetID == std::numeric_limits<int32_t>::max())
            fatalError("No rule-set id is left after %d", mNextRuleSetID);
        // The counter holds the last id given and is raised first: a counter of 10000 gives 10001.
        ruleSet->setRuleSetID(++mNextRuleSetID);
    }
    const int32_t ruleSetID = ruleSet->getRuleSetID();
    if (!mRecords.insert(ruleSetID, owned))
        fatalError("ruleSetID: %d already in lookup Map!!", ruleSetID);
}

void RuleSetDB::removeRuleSet(int32_t ruleSetID)
{
    mRecords.erase(ruleSetID);
}

bool RuleSetDB::listIndexEntries(std::vector<int32_t>& ruleSetIDs) const
{
    mRecords.getRecords().listIDs(ruleSetIDs);
    return true;
}

int32_t RuleSetDB::getDataVersion() const
{
    return mRecords.getRecords().getDataVersion();
}

void RuleSetDB::setDataVersion(int32_t dataVersion)
{
    mRecords.getRecords().setDataVersion(dataVersion);
}

bool RuleSetDB::isIndexLoaded() const
{
    return mRecords.getRecords().isIndexLoaded();
}

bool RuleSetDB::save()
{
    // The callback goes through getRuleSet, so an id not yet cached is read and cached during the
    // save.
    const bool saved = mRecords.save([this](int32_t id) { return getRuleSet(id); });
    mNextRuleSetID = mRecords.getRecords().counterAfterIndex(mNextRuleSetID);
    return saved;
}

void RuleSetDB::close()
{
    mRecords.close();
}
