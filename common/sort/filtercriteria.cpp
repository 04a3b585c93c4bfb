/*
 * Tests one record against an operand, with the value taken from the collection for a collection
 * key and from the record otherwise. The criterion holds one counted reference to its collection
 * and gives it back on replacement and on destruction.
 */
#include "common/sort/filtercriteria.h"

#include "common/all/hverror.h"
#include "common/property/collectiondb.h"
#include "common/sort/collectionsortkeys.h"
#include "common/sort/sortable.h"

FilterCriteria::FilterCriteria()
{
    mOperand.setBoolean(false);
}

FilterCriteria::~FilterCriteria()
{
    releaseCollection();
}

bool FilterCriteria::matches(const Sortable* sortable) const
{
    hv_assert(sortable);
    ValueData value;
    if (mCollection && isCollectionSortKey(mPropertyKey)) {
        getCollectionSortValue(*mCollection, mPropertyKey, *sortable, value);
        return passes(value);
    }
    return sortable->getSortValue(mPropertyKey, value) && passes(value);
}

void FilterCriteria::setValue(const ValueData& operand)
{
    mOperand.copyFrom(operand);
}

void FilterCriteria::setCollection(CollectionData* collection)
{
    // Setting the same collection again works too, as the caller has added a new reference for it.
    releaseCollection();
    mCollection = collection;
}

bool FilterCriteria::passes(const ValueData& value) const
{
    return mOperand.compare(value, mComparison);
}

void FilterCriteria::releaseCollection()
{
    if (mCollection)
        CollectionDB::instance()->releaseCollection(mCollection);
    mCollection = nullptr;
}
