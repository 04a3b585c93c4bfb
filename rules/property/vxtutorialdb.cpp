/*
 * Keeps the rule sets of one named tutorial script, together with its settings and two decks,
 * which are stored at the front of the index. setName must come first: it creates the record cache
 * that all else works on. After that, getRuleSet serves from the cache or decodes a stored record
 * and hands it to addToCache, which owns it from then on; saveAll fetches its rule sets through
 * getRuleSet as well.
 */
#include "rules/property/vxtutorialdb.h"

#include "common/all/binarystream.h"
#include "common/all/datadirectory.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/db/dirdbm.h"
#include "common/db/storedrecordreader.h"

#include <limits>

namespace {

// An owned pointer of outside bytes: the flag 1 for none, else 0 and an
// object of a class the factory knows that is a T.
template <class T>
bool readStoredPointer(BinaryStream& stream, std::unique_ptr<T>& object)
{
    object.reset();
    int32_t flag = 0;
    if (!stream.readInt(flag))
        return false;
    // A set flag counts as a successful read and leaves the object null.
    return flag != 0 || readKnownComponent(stream, object);
}

} // namespace

VXTutorialDB::VXTutorialDB() = default;

VXTutorialDB::~VXTutorialDB()
{
    if (mRecords)
        mRecords->close();
}

void VXTutorialDB::setName(const std::string& name)
{
    // A store takes one name in its life; a second call fails this assertion.
    hv_assert(!mRecords);
    mName = name;
    mRecords = std::make_unique<RecordCache<RuleSetData>>(name + "Index", name + "Storage");
    if (!DirDBM::isValidKey(name + "Index")) {
        logError("The tutorial script name \"%s\" names no record; the script is empty", name.c_str());
        // The cache exists even for a refused name, so lookups and addToCache still work in
        // memory; saveAll tests the name again and refuses.
        mRecords->getRecords().loadIndex();
        return;
    }
    // Installed before open, so that they are in place when the index is read. Both capture this,
    // which ties the records to this object's address.
    mRecords->getRecords().setIndexPrefix([this](BinaryStream& index) { return readIndexObjects(index); },
                                          [this](BinaryStream& index) { writeIndexObjects(index); });
    mRecords->open(dataPath("data/tutorial"));
    mNextID = mRecords->getRecords().counterAfterIndex(mNextID);
}

bool VXTutorialDB::readIndexObjects(BinaryStream& index)
{
    // The order of settings, first deck and second deck must match writeIndexObjects, as nothing
    // in the data names them.
    const bool read = runRecordReader(0, [&] {
        return readStoredPointer(index, mScenarioProperties) && readStoredPointer(index, mFirstDeck)
            && readStoredPointer(index, mSecondDeck);
    });
    if (read)
        return true;
    logError("The settings or decks of the tutorial script \"%s\" are damaged; the script is empty", mName.c_str());
    // Objects read before the damage are dropped too, so a script never keeps its settings without
    // its decks.
    mScenarioProperties.reset();
    mFirstDeck.reset();
    mSecondDeck.reset();
    return false;
}

void VXTutorialDB::writeIndexObjects(BinaryStream& index) const
{
    writeOwnedPointer(index, mScenarioProperties.get());
    writeOwnedPointer(index, mFirstDeck.get());
    writeOwnedPointer(index, mSecondDeck.get());
}

// Rule sets

RuleSetData* VXTutorialDB::getRuleSet(int32_t ruleSetID)
{
    if (!mRecords)
        return nullptr;
    if (RuleSetData* cached = mRecords->find(ruleSetID))
        return cached;
    BinaryStream plain;
    if (!mRecords->fetchPlain(ruleSetID, plain))
        return nullptr;
    auto ruleSet = std::make_unique<RuleSetData>();
    // A damaged record reads as missing; so does one that holds another rule
    // set, which would be cached under the other id, handed out for this one
    // and make the other id's own read a fatal error.
    const bool read = runRecordReader(ruleSetID, [&] {
        return ruleSet->reconstructComponentFromData(plain) && ruleSet->getRuleSetID() == ruleSetID;
    });
    if (!read)
        return nullptr;
    // The raw pointer stays usable after the handover because the cache keeps the object itself.
    RuleSetData* added = ruleSet.release();
    addToCache(added);
    return added;
}

bool VXTutorialDB::getRuleSetIDs(std::vector<int32_t>& ruleSetIDs) const
{
    if (mRecords)
        mRecords->getRecords().listIDs(ruleSetIDs);
    return true;
}

void VXTutorialDB::addToCache(RuleSetData* ruleSet)
{
    hv_assert(ruleSet);
    // A refused rule set is deleted with the error, as the store owns it.
    std::unique_ptr<RuleSetData> owned(ruleSet);
    hv_assert(mRecords);
    if (ruleSet->getRuleSetID() == 0) {
        // The counter holds the last id given and is raised before use, so the largest value must
        // be refused before the increment overflows.
        if (mNextID == std::numeric_limits<int32_t>::max())
            fatalError("No rule set id is left after %d", mNextID);
        ruleSet->setRuleSetID(++mNextID);
    }
    const int32_t ruleSetID = ruleSet->getRuleSetID();
    if (!mRecords->insert(ruleSetID, owned))
        fatalError("ruleSetID: %d already in lookup Map!!", ruleSetID);
}

bool VXTutorialDB::removeRuleSet(int32_t ruleSetID)
{
    return mRecords && mRecords->erase(ruleSetID);
}

int32_t VXTutorialDB::compressRuleSet(const RuleSetData* ruleSet, BinaryStream& stream) const
{
    hv_assert(ruleSet);
    int32_t plainLength = 0;
    hv_assert_quoted(compressRecord(*ruleSet, stream, plainLength), "res == 0");
    return plainLength;
}

bool VXTutorialDB::saveAll()
{
    if (!mRecords || !DirDBM::isValidKey(mName + "Index")) {
        logError("The tutorial script \"%s\" cannot be saved under its name", mName.c_str());
        return false;
    }
    // Rule sets not yet cached are loaded by this callback, so they are written along with the
    // cached ones.
    return mRecords->save([this](int32_t id) { return getRuleSet(id); });
}

// Fields

int32_t VXTutorialDB::getIndexHeader() const
{
    // Before setName the getters answer 0 or false, while setIndexHeader asserts, since its value
    // would have nowhere to go.
    return mRecords ? mRecords->getRecords().getDataVersion() : 0;
}

void VXTutorialDB::setIndexHeader(int32_t indexHeader)
{
    hv_assert(mRecords);
    mRecords->getRecords().setDataVersion(indexHeader);
}

bool VXTutorialDB::isIndexLoaded() const
{
    return mRecords && mRecords->getRecords().isIndexLoaded();
}

int32_t VXTutorialDB::getCacheSize() const
{
    return mRecords ? static_cast<int32_t>(mRecords->getCache().size()) : 0;
}
