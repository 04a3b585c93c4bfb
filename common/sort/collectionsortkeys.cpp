/*
 * Answers the sort keys whose value depends on a collection and not on the record alone. Callers
 * test the key with isCollectionSortKey first and then fetch the count, which is looked up by
 * archetype id.
 */
#include "common/sort/collectionsortkeys.h"

#include "common/all/valuedata.h"
#include "common/property/archetype.h"
#include "common/property/collectiondata.h"
#include "common/property/collectionitem.h"

namespace {

int32_t countOf(const CollectionItem& item, int32_t key)
{
    switch (key) {
    case kQuantityOwnedSortKey:
        return item.getQuantityOwned();
    case kQuantityDesiredSortKey:
        return item.getQuantityDesired();
    case kSurplusSortKey:
        return item.getSurplus();
    // The shortfall is the default branch, so a key outside the four would get it too; the key
    // must be tested before.
    default:
        return item.getShortfall();
    }
}

} // namespace

bool isCollectionSortKey(int32_t key)
{
    return key == kQuantityOwnedSortKey || key == kQuantityDesiredSortKey || key == kSurplusSortKey
        || key == kShortfallSortKey;
}

void getCollectionSortValue(const CollectionData& collection, int32_t key, const Sortable& element,
                            ValueData& value)
{
    const auto* archetype = dynamic_cast<const Archetype*>(&element);
    if (!archetype) {
        value.setBoolean(false);
        return;
    }
    const CollectionItem* item = collection.getItem(archetype->getArchetypeID());
    value.setInteger(item ? countOf(*item, key) : 0);
}
