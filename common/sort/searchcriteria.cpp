/*
 * Tests a record's search value, lower-casing a text first so that capitals in the record do not
 * matter; without a value it fails.
 */
#include "common/sort/searchcriteria.h"

#include "common/all/hverror.h"
#include "common/all/textutilities.h"
#include "common/all/valuedata.h"
#include "common/sort/sortable.h"

bool SearchCriteria::matches(const Sortable* sortable) const
{
    hv_assert(sortable);
    ValueData value;
    if (!sortable->getSearchValue(getPropertyKey(), value))
        return false;
    if (value.isStringValue())
        value.setString(toLowerCase(value.getValueAsString()));
    return passes(value);
}
