/*
 * Keeps the card instances behind the shown cards in mInstances, keyed by archetype, and answers
 * questions about a partner source for compare mode. dataChanged rebuilds the map from the held
 * collection; addInstance and removeInstance then change it one instance at a time, without
 * touching the collection or the shown counts.
 */
#include "common/kernel/hvtradecarddatasource.h"

#include "common/kernel/hvcardrep.h"
#include "common/property/collectiondata.h"
#include "common/property/collectionitem.h"
#include "common/sort/collectionsortkeys.h"

#include <algorithm>

HVTradeCardDataSource::HVTradeCardDataSource(QObject* parent, const QString& name) : HVCMCardDataSource(parent)
{
    // The base constructor takes only the parent, so the name is set here.
    setObjectName(name);
}

InstanceIDList HVTradeCardDataSource::getInstances(int32_t archetypeId)
{
    // Indexing creates the missing entry, so instanceArchetypes lists that archetype from then on,
    // although it has no instances.
    return mInstances[archetypeId];
}

// Does not look for an equal instance: one added twice needs two removals.
void HVTradeCardDataSource::addInstance(const InstanceID& instance)
{
    mInstances[instance.getArchetypeID()].push_back(instance);
}

// An unknown archetype or instance is logged and changes nothing.
void HVTradeCardDataSource::removeInstance(const InstanceID& instance)
{
    const auto entry = mInstances.find(instance.getArchetypeID());
    if (entry == mInstances.end()) {
        qWarning("couldn't find %d in map", instance.getArchetypeID());
        return;
    }
    InstanceIDList& list = entry->second;
    const auto found = std::find(list.begin(), list.end(), instance);
    if (found == list.end()) {
        qWarning("couldn't find instanceID(%d, %d) in list", instance.getArchetypeID(), instance.getInstanceNumber());
        return;
    }
    list.erase(found);
    // Without this, instanceArchetypes would go on naming an archetype whose last instance has
    // left.
    if (list.empty())
        mInstances.erase(entry);
}

std::vector<int32_t> HVTradeCardDataSource::instanceArchetypes() const
{
    std::vector<int32_t> archetypes;
    for (const auto& [archetypeId, list] : mInstances)
        archetypes.push_back(archetypeId);
    return archetypes;
}

int HVTradeCardDataSource::partnerCount(int elementId)
{
    // The QPointer turns null when the partner is destroyed, which then counts as 0.
    HVCardRep* rep = mPartner ? mPartner->getRepForElement(elementId) : nullptr;
    return rep ? rep->getCount() : 0;
}

// The partner's card supplies the archetype and its held collection the item; if either is missing
// the result is 0.
int HVTradeCardDataSource::partnerWanted(int elementId)
{
    HVCardRep* rep = mPartner ? mPartner->getRepForElement(elementId) : nullptr;
    CollectionData* collection = mPartner ? mPartner->heldCollection() : nullptr;
    const CollectionItem* item = rep && collection ? collection->getItem(rep->getArchetypeID()) : nullptr;
    return item ? item->getShortfall() : 0;
}

void HVTradeCardDataSource::dataChanged()
{
    // A reload lists each tradable instance once.
    mInstances.clear();
    // The base class reloads first; the held collection is read only afterwards. Without one the
    // map stays empty.
    HVCMCardDataSource::dataChanged();
    CollectionData* collection = heldCollection();
    if (!collection)
        return;
    for (const auto& [archetypeId, item] : collection->getItems()) {
        if (!item)
            continue;
        for (const InstanceID& instance : item->getInstances())
            if (!item->isNonTradable(instance))
                addInstance(instance);
    }
}

// In compare mode two columns change their meaning: the desired quantity shows the partner's count
// and the surplus what the partner still wants. Other keys, or a source without a collection, keep
// the base text.
QString HVTradeCardDataSource::getElementText(int elementId, int key)
{
    if (heldCollection() && mCompareMode && key == kQuantityDesiredSortKey)
        return QString("%1").arg(partnerCount(elementId));
    if (heldCollection() && mCompareMode && key == kSurplusSortKey)
        return QString("%1").arg(partnerWanted(elementId));
    return HVCMCardDataSource::getElementText(elementId, key);
}

void HVTradeCardDataSource::registerRep(int elementId, int dataId, HVCardRep* rep)
{
    HVCMCardDataSource::registerRep(elementId, dataId, rep);
    // Each registered card also goes into the top-level list, in the order of registration.
    topLevel().push_back(rep);
}

// Takes the count from the shown card, not from the collection.
int HVTradeCardDataSource::ownedQuantity(int elementId)
{
    HVCardRep* rep = getRepForElement(elementId);
    return rep ? rep->getCount() : 0;
}

#include "moc_hvtradecarddatasource.cpp"
