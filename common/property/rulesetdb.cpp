#include "common/property/rulesetdb.h"

#include "common/all/datadirectory.h"
#include "common/all/hverror.h"
#include "common/db/storedrecordreader.h"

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
    RuleSetDB* store = sInstance;
    sInstance = nullptr;
    delete store;
}

RuleSetDB::RuleSetDB() : mRecords("ruleIndex", "ruleStorage")
{
    mRecords.open(dataPath("data/archetypes"));
    raiseCounterAboveIndex();
}

RuleSetDB::~RuleSetDB()
{
    close();
}

void RuleSetDB::raiseCounterAboveIndex()
{
    for (const auto& entry : mRecords.getRecords().getIndex()) {
        if (entry.first > mNextRuleSetID)
            mNextRuleSetID = entry.first + 1;
    }
}

RuleSetData* RuleSetDB::getRuleSet(int32_t ruleSetID)
{
    if (RuleSetData* cached = mRecords.find(ruleSetID))
        return cached;
    BinaryStream plain;
    if (!mRecords.fetchPlain(ruleSetID, plain))
        return nullptr;
    auto ruleSet = std::make_unique<RuleSetData>();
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
    if (ruleSet->getRuleSetID() == 0)
        ruleSet->setRuleSetID(++mNextRuleSetID);
    const int32_t ruleSetID = ruleSet->getRuleSetID();
    // A refused rule set is deleted with the error, as the store owns it.
    std::unique_ptr<RuleSetData> owned(ruleSet);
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
    const bool saved = mRecords.save([this](int32_t id) { return getRuleSet(id); });
    raiseCounterAboveIndex();
    return saved;
}

void RuleSetDB::close()
{
    mRecords.close();
}
