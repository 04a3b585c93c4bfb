/*
 * Fetches the value by which a record is sorted and decides which of two values goes first. The
 * caller reads the values once through getValueOf and passes them with their presence flags to
 * goesBefore.
 */
#include "common/sort/sortcriteria.h"

#include "common/all/valuedata.h"
#include "common/sort/collectionsortkeys.h"
#include "common/sort/sortable.h"

namespace {

// The value a record without one takes when the other record has this value.
void fillMissingValue(const ValueData& present, ValueData& missing)
{
    // A value of another type leaves the missing one as it was constructed.
    if (present.isIntegerValue())
        missing.setInteger(0);
    else if (present.isStringValue())
        missing.setString(std::string());
}

} // namespace

bool SortCriteria::getValueOf(const Sortable& element, ValueData& value) const
{
    if (!mCollection || !isCollectionSortKey(mPropertyKey))
        return element.getSortValue(mPropertyKey, value);
    getCollectionSortValue(*mCollection, mPropertyKey, element, value);
    return true;
}

bool SortCriteria::goesBefore(const ValueData& first, bool firstPresent, const ValueData& second,
                              bool secondPresent) const
{
    const int32_t comparison = mDirection == kDescending ? kGreaterComparison : kLessComparison;
    if (firstPresent && secondPresent)
        return first.compare(second, comparison);
    if (!firstPresent && !secondPresent)
        return false;
    // With 5 against no value, the missing one becomes 0: it goes first when ascending and last
    // when descending.
    ValueData missing;
    if (!firstPresent) {
        fillMissingValue(second, missing);
        return missing.compare(second, comparison);
    }
    fillMissingValue(first, missing);
    return first.compare(missing, comparison);
}
