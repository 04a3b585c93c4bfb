/*
 * Manages the shared deck-builder service and supplies its ownership counts, archetype grouping
 * and format lists. The instance is created on first use and loads its lists at once through
 * dataPath, so the data directory must be set before the first call to instance(). Deck checks run
 * from validateDeck, which fetches a collection, into the virtual checkDeckWithCollection; a
 * subclass can build that check on checkCollectionQuantities. The format operations here are
 * neutral defaults for a subclass to override.
 */
#include "common/all/deckbuilderutilities.h"

#include "common/all/datadirectory.h"
#include "common/all/decklegalityresult.h"
#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"
#include "common/property/deck.h"
#include "common/sort/sortservice.h"

#include <QScopeGuard>

namespace {

// Files each archetype under the value of the kind that the property key
// gives it; the others go to the ungrouped list.
template <class Key>
void groupArchetypesByValue(const SortableList& sortables, std::map<Key, std::vector<Archetype*>>& groups,
                            SortableList& ungrouped, int32_t propertyKey, bool (ValueData::*isOfKind)() const,
                            Key (*keyOf)(const ValueData&))
{
    // The groups and the ungrouped list are appended to, not cleared, so results add to whatever
    // the caller passes in. Archetypes with the values 3, 5 and 3 give group 3 two entries and
    // group 5 one, each in input order.
    for (Sortable* sortable : sortables) {
        auto* archetype = dynamic_cast<Archetype*>(sortable);
        if (!archetype)
            continue;
        // Made afresh for each record, so that no value carries over from the one before.
        ValueData value;
        // The kind is tested only after a value was obtained. A value of another kind, such as
        // text when grouping by integer, sends the archetype to the ungrouped list.
        if (archetype->getSortValue(propertyKey, value) && (value.*isOfKind)())
            groups[keyOf(value)].push_back(archetype);
        else
            ungrouped.push_back(sortable);
    }
}

int32_t groupingInteger(const ValueData& value)
{
    return value.getValueAsInteger();
}

std::string groupingText(const ValueData& value)
{
    return value.getValueAsString();
}

} // namespace

DeckBuilderUtilities* DeckBuilderUtilities::sInstance = nullptr;

DeckBuilderUtilities* DeckBuilderUtilities::instance()
{
    if (!sInstance)
        installInstance(std::unique_ptr<DeckBuilderUtilities>(new DeckBuilderUtilities));
    return sInstance;
}

// Takes ownership through the raw static pointer. Deleting the old instance runs its destructor,
// which clears sInstance before the new pointer is stored. Loading happens here and not in the
// constructor because the loader is virtual: on a finished object a subclass's override runs.
void DeckBuilderUtilities::installInstance(std::unique_ptr<DeckBuilderUtilities> utilities)
{
    delete sInstance;
    sInstance = utilities.release();
    // The utilities stay installed with empty lists when these fail to load,
    // so that the failure is reported once.
    const bool result = sInstance->loadBanAndRestrictLists();
    hv_assert(result != false);
}

void DeckBuilderUtilities::destroyInstance()
{
    // The pointer is cleared before the deletion, so hasInstance() already answers false while the
    // destructor runs.
    DeckBuilderUtilities* utilities = sInstance;
    sInstance = nullptr;
    delete utilities;
}

DeckBuilderUtilities::~DeckBuilderUtilities()
{
    // Covers an instance deleted other than through destroyInstance, which would otherwise leave
    // sInstance dangling. An instance that is not the shared one leaves the pointer alone.
    if (sInstance == this)
        sInstance = nullptr;
}

bool DeckBuilderUtilities::checkDeckWithCollection(const Deck&, DeckLegalityResult&, const CollectionData*)
{
    // The default refuses every deck and leaves the result untouched, so a subclass must override
    // this for validateDeck to succeed.
    return false;
}

bool DeckBuilderUtilities::validateDeck(const Deck& deck, DeckLegalityResult& result, const std::string& collectionID)
{
    CollectionDB* store = CollectionDB::instance();
    CollectionData* collection = store->getCollection(collectionID);
    if (!collection) {
        result.addErrorText(tr("Could not find Collection.").toStdString(), kOwnershipSection);
        result.setLegalityResult(DeckLegalityResult::kFailed, kOwnershipSection);
        return false;
    }
    // Gives the collection back on every way out, including an exception from the check. It is set
    // up only after the null test, so a collection that was not found is never released.
    const auto release = qScopeGuard([store, collection] { store->releaseCollection(collection); });
    return checkDeckWithCollection(deck, result, collection);
}

bool DeckBuilderUtilities::validateDeckForFormat(const Deck&, int32_t, DeckLegalityResult&, bool, const std::string&)
{
    return false;
}

std::string DeckBuilderUtilities::getFormatName(int32_t) const
{
    return {};
}

std::string DeckBuilderUtilities::getFormatDescription(int32_t) const
{
    return {};
}

int32_t DeckBuilderUtilities::getSectionForCardType(int32_t) const
{
    return 0;
}

void DeckBuilderUtilities::getSectionNames(std::vector<std::string>&) const {}

void DeckBuilderUtilities::getSectionNumbers(std::vector<int32_t>&) const {}

int32_t DeckBuilderUtilities::getFormatIDAt(int32_t) const
{
    return 0;
}

void DeckBuilderUtilities::prepareLegalityResult(DeckLegalityResult&) const {}

bool DeckBuilderUtilities::loadBanAndRestrictLists()
{
    // The restriction file is read only when the ban file has loaded; if the ban file fails, the
    // restriction lists stay as they were.
    return mBannedArchetypes.load(dataPath("data/ban.dat"))
        && mRestrictedArchetypes.load(dataPath("data/restrict.dat"));
}

const std::vector<int32_t>& DeckBuilderUtilities::getBannedArchetypes(int32_t formatID) const
{
    return mBannedArchetypes.forFormat(formatID);
}

const std::vector<int32_t>& DeckBuilderUtilities::getRestrictedArchetypes(int32_t formatID) const
{
    return mRestrictedArchetypes.forFormat(formatID);
}

Archetype* DeckBuilderUtilities::getArchetype(int32_t archetypeID) const
{
    return ArchetypeDB::instance().getArchetype(archetypeID);
}

bool DeckBuilderUtilities::checkCollectionQuantities(const std::vector<std::pair<int32_t, int32_t>>& cards,
                                                     DeckLegalityResult& result, int32_t section,
                                                     const CollectionData* collection) const
{
    hv_assert(collection);
    // Cards are totalled per archetype first, so an archetype is compared and reported once
    // however many copies the deck has. Cards (7,1), (7,2) and (9,1) give counts of 2 for
    // archetype 7 and 1 for archetype 9; a collection with one copy of each fails on 7 alone.
    std::map<int32_t, int32_t> counts;
    for (const auto& [archetypeID, instanceNumber] : cards)
        ++counts[archetypeID];
    bool owned = true;
    for (const auto& [archetypeID, count] : counts) {
        if (archetypeID == 0)
            continue;
        const CollectionItem* item = collection->getItem(archetypeID);
        // An archetype without an item in the collection counts as not owned.
        if (item && item->getQuantityOwned() >= count)
            continue;
        owned = false;
        // An archetype that the store does not know still makes the answer false, but cannot be
        // listed in the result.
        if (Archetype* archetype = getArchetype(archetypeID))
            result.addInvalidArchetype(archetype, section);
    }
    return owned;
}

bool DeckBuilderUtilities::groupArchetypesByIntegerProperty(const SortableList& sortables, ArchetypeGroups& groups,
                                                            SortableList& ungrouped, int32_t propertyKey) const
{
    // The kind test and the conversion must be for the same kind, since the conversion runs only
    // on values that pass the test.
    groupArchetypesByValue(sortables, groups, ungrouped, propertyKey, &ValueData::isIntegerValue, &groupingInteger);
    return true;
}

bool DeckBuilderUtilities::groupArchetypesByStringProperty(const SortableList& sortables, ArchetypeTextGroups& groups,
                                                           SortableList& ungrouped, int32_t propertyKey) const
{
    groupArchetypesByValue(sortables, groups, ungrouped, propertyKey, &ValueData::isStringValue, &groupingText);
    return true;
}

bool DeckBuilderUtilities::applyFilters(const SortableList& input, SortableList& output,
                                        const FilterCriteriaList& filters) const
{
    return SortService::instance()->filter(input, output, filters);
}

#include "moc_deckbuilderutilities.cpp"
