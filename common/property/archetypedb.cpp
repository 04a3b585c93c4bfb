/*
 * Looks up card definitions by id, trying the cache first, then the foil rule, then the stored
 * record, and hands out plain pointers to objects that the cache owns. Reading a record can lead
 * back into the look-up, so ids being read are kept on a stack until their object is complete.
 * Queries first turn the index into a list of archetypes, loading what is not cached, and then
 * pass it to the sort service with equality criteria. The remaining methods pass on to the record
 * cache or walk what it currently holds.
 */
#include "common/property/archetypedb.h"

#include "common/all/datadirectory.h"
#include "common/all/hverror.h"
#include "common/db/recordinflater.h"
#include "common/db/storedrecordreader.h"
#include "common/property/formatspecificdata.h"
#include "common/sort/filtercriteria.h"
#include "common/sort/sortservice.h"

#include <algorithm>
#include <memory>

ArchetypeDB* ArchetypeDB::sInstance = nullptr;

ArchetypeDB& ArchetypeDB::instance()
{
    if (!sInstance)
        sInstance = new ArchetypeDB;
    return *sInstance;
}

void ArchetypeDB::destroyInstance()
{
    // The static pointer is cleared before the delete, so nothing can obtain the dying store
    // through it. A second call deletes null, which does nothing.
    ArchetypeDB* store = sInstance;
    sInstance = nullptr;
    delete store;
}

ArchetypeDB::ArchetypeDB() : mRecords("index", "storage")
{
    mRecords.open(dataPath("data/archetypes"));
}

ArchetypeDB::~ArchetypeDB()
{
    close();
}

bool ArchetypeDB::isDerivedID(int32_t archetypeID)
{
    // For 5300012 the remainder is 300012 and the digit 3, so the id is derived; for 5000012 the
    // digit is 0. Subtracting the offset turns 3 into 0 and 4 into 1, so the base of a derived id
    // is not itself derived and the look-up in buildDerived goes down one step at most.
    const int32_t digit = archetypeID % 1000000 / 100000;
    return digit == 3 || digit == 4;
}

Archetype* ArchetypeDB::getArchetype(int32_t archetypeID)
{
    if (Archetype* cached = mRecords.find(archetypeID))
        return cached;
    // This test stands before the record access, so a derived id is not looked for in the records
    // even when its base card is missing.
    if (isDerivedID(archetypeID))
        return buildDerived(archetypeID);
    // An archetype enters the cache after its record is read completely. Without this test a
    // look-up of the same id during that reading would start the record again, without end.
    if (std::find(mReading.begin(), mReading.end(), archetypeID) != mReading.end())
        return nullptr;
    // The stream is local because a nested look-up may read another record while this one is still
    // in use.
    BinaryStream plain;
    if (!mRecords.fetchPlain(archetypeID, plain))
        return nullptr;
    return readRecord(archetypeID, plain);
}

Archetype* ArchetypeDB::buildDerived(int32_t archetypeID)
{
    // Loading the base card first ensures that no foil is built for a card that does not exist.
    if (!getArchetype(archetypeID - kDerivedIDOffset))
        return nullptr;
    auto derived = std::make_unique<Archetype>();
    derived->setArchetypeID(archetypeID);
    derived->setDefiningArchetypeID(archetypeID - kDerivedIDOffset);
    derived->setDisplayStyle(Archetype::kDerivedDisplayStyle);
    // The category is written into the stored card's format-specific data;
    // a stored card may have none, and writing would then fail its assertion
    // and throw out of the look-up, which the screens call outside any
    // handler. Such a foil keeps the default category.
    if (derived->getFormatSpecificData())
        derived->setCategory(derived->getCategory());
    // The plain pointer is taken before the insertion, since ownership passes to the cache there.
    Archetype* built = derived.get();
    mRecords.insert(archetypeID, derived);
    return built;
}

Archetype* ArchetypeDB::readRecord(int32_t archetypeID, BinaryStream& plain)
{
    mReading.push_back(archetypeID);
    std::unique_ptr<Archetype> archetype = readStoredComponent<Archetype>(plain, archetypeID);
    // The id leaves the stack before the result is checked, so a failed record can be tried again
    // by a later look-up.
    mReading.pop_back();
    if (!archetype)
        return nullptr;
    // A record that holds another card would be cached under that card's id
    // and shown, dealt and counted in its place.
    if (archetype->getArchetypeID() != archetypeID) {
        logError("Couldn't read the stored record %d: it holds archetype %d", archetypeID,
                 archetype->getArchetypeID());
        return nullptr;
    }
    Archetype* read = archetype.get();
    // The insertion refuses an id that is already cached. In that case the cached object is
    // returned and the one just read is destroyed.
    return mRecords.insert(archetypeID, archetype) ? read : mRecords.find(archetypeID);
}

// One inflater and one pair of streams serve every record.
void ArchetypeDB::preloadAll()
{
    if (mAllLoaded)
        return;
    BinaryStream storage;
    // A failed fetch leaves mAllLoaded false, so a later call tries again.
    if (!mRecords.getRecords().fetchStorage(storage))
        return;
    RecordInflater inflater;
    BinaryStream plain;
    for (const auto& [archetypeID, entry] : mRecords.getRecords().getIndex()) {
        // Cached archetypes are left alone, which keeps pointers handed out earlier valid and
        // unsaved changes in place.
        if (mRecords.find(archetypeID))
            continue;
        const uint8_t* stored = nullptr;
        if (!IndexedRecordFile::sliceRecord(storage, entry, stored)) {
            logError("Archetype %d lies outside the storage record; skipped", archetypeID);
            continue;
        }
        // The stream is used again for each record and must be rewound before the next one is
        // inflated into it.
        plain.rewind();
        if (inflater.uncompress(archetypeID, stored, entry.compressedLength, entry.plainLength, plain))
            readRecord(archetypeID, plain);
    }
    // Set even when single records were skipped above, so those are not tried again by another
    // preload, though getArchetype can still attempt them.
    mAllLoaded = true;
}

bool ArchetypeDB::addToCache(Archetype* archetype)
{
    hv_assert(archetype);
    if (archetype->getArchetypeID() == 0)
        archetype->computeArchetypeID();
    // Ownership is taken on trial, because the cache accepts a unique_ptr and leaves it filled
    // when it refuses the id.
    std::unique_ptr<Archetype> owned(archetype);
    if (mRecords.insert(archetype->getArchetypeID(), owned))
        return true;
    // Without the release, the unique_ptr would delete an archetype that still belongs to the
    // caller.
    owned.release();
    return false;
}

void ArchetypeDB::removeArchetype(int32_t archetypeID)
{
    mRecords.erase(archetypeID);
}

namespace {

// Appends the input's archetypes that pass every criterion.
bool filterArchetypes(const std::vector<Archetype*>& input, const FilterCriteriaList& criteria,
                      std::vector<Archetype*>& output)
{
    const SortableList sortables(input.begin(), input.end());
    SortableList passed;
    const bool filtered = SortService::instance()->filter(sortables, passed, criteria);
    // The downcast holds because the sortables were made from archetypes. Sortable is the second
    // base class, so static_cast also adjusts the address, which a reinterpreting cast would not.
    for (Sortable* sortable : passed)
        output.push_back(static_cast<Archetype*>(sortable));
    return filtered;
}

// A criterion that keeps the archetypes whose property of the key equals the
// value.
std::unique_ptr<FilterCriteria> equalityCriterion(int32_t key, const ValueData& value)
{
    auto criterion = std::make_unique<FilterCriteria>();
    criterion->setPropertyKey(key);
    criterion->setComparison(1);
    criterion->setValue(value);
    return criterion;
}

} // namespace

bool ArchetypeDB::filterByProperty(int32_t key, const ValueData* value, const std::vector<Archetype*>& input,
                                   std::vector<Archetype*>& output) const
{
    hv_assert(value);
    const std::unique_ptr<FilterCriteria> criterion = equalityCriterion(key, *value);
    return filterArchetypes(input, {criterion.get()}, output);
}

bool ArchetypeDB::filterByProperties(const IntValueMap& properties, const std::vector<Archetype*>& input,
                                     std::vector<Archetype*>& output) const
{
    std::vector<std::unique_ptr<FilterCriteria>> owned;
    FilterCriteriaList criteria;
    for (const auto& [key, value] : properties) {
        if (!value)
            continue;
        owned.push_back(equalityCriterion(key, *value));
        // The list holds plain pointers, while the vector above keeps the criteria alive until the
        // filter has run. Growth of that vector moves the unique_ptrs but not the criteria they
        // point to.
        criteria.push_back(owned.back().get());
    }
    return filterArchetypes(input, criteria, output);
}

// Archetypes that are only in the cache do not appear, and index entries that cannot be read are
// left out. The first query can be slow, since it loads the whole index.
std::vector<Archetype*> ArchetypeDB::indexedArchetypes()
{
    std::vector<int32_t> archetypeIDs;
    listIndexEntries(archetypeIDs);
    std::sort(archetypeIDs.begin(), archetypeIDs.end());
    std::vector<Archetype*> archetypes;
    for (int32_t archetypeID : archetypeIDs) {
        if (Archetype* archetype = getArchetype(archetypeID))
            archetypes.push_back(archetype);
    }
    return archetypes;
}

bool ArchetypeDB::findByProperty(int32_t key, const ValueData* value, std::vector<Archetype*>& output)
{
    return filterByProperty(key, value, indexedArchetypes(), output);
}

bool ArchetypeDB::findByProperties(const IntValueMap& properties, std::vector<Archetype*>& output)
{
    return filterByProperties(properties, indexedArchetypes(), output);
}

bool ArchetypeDB::listIndexEntries(std::vector<int32_t>& archetypeIDs) const
{
    mRecords.getRecords().listIDs(archetypeIDs);
    return true;
}

int32_t ArchetypeDB::getIndexSize() const
{
    return static_cast<int32_t>(mRecords.getRecords().getIndex().size());
}

int32_t ArchetypeDB::getDataVersion() const
{
    return mRecords.getRecords().getDataVersion();
}

void ArchetypeDB::setDataVersion(int32_t dataVersion)
{
    mRecords.getRecords().setDataVersion(dataVersion);
}

bool ArchetypeDB::isIndexLoaded() const
{
    return mRecords.getRecords().isIndexLoaded();
}

bool ArchetypeDB::save()
{
    // The callback goes through the normal look-up, so an archetype that is not in memory can be
    // read when the rewrite asks for it.
    return mRecords.save([this](int32_t id) { return getArchetype(id); });
}

void ArchetypeDB::close()
{
    mRecords.close();
}

void ArchetypeDB::removeLeagueAttachmentsEverywhere(int32_t accountID, int32_t leagueID)
{
    // A derived archetype passes the removal on to its defining one, so the same attachments may
    // already be gone; the result is therefore ignored.
    for (const auto& entry : mRecords.getCache())
        entry.second->removeLeagueAttachments(accountID, leagueID);
}

void ArchetypeDB::addLeagueAttachment(int32_t accountID, int32_t attachedArchetypeID, int32_t leagueID,
                                      int32_t archetypeID)
{
    // Unlike the removal above, this loads the card when needed. An unknown id changes nothing.
    if (Archetype* archetype = getArchetype(archetypeID))
        archetype->addLeagueAttachment(accountID, attachedArchetypeID, leagueID);
}

void ArchetypeDB::collectCachedWithAction(int32_t actionID, std::vector<Archetype*>& archetypes) const
{
    for (const auto& entry : mRecords.getCache()) {
        // A derived archetype uses its defining archetype's data, so a card and its foil can both
        // be appended.
        if (entry.second->hasAction(actionID))
            archetypes.push_back(entry.second.get());
    }
}
