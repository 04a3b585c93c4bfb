#pragma once

#include <cstdint>
#include <vector>

class CollectionData;
class Sortable;
class ValueData;

// One key of a sort and its direction. For the collection keys the values
// come from the collection, which the criterion does not own.
class SortCriteria
{
public:
    static constexpr int32_t kDescending = 2;

    int32_t getPropertyKey() const { return mPropertyKey; }
    void setPropertyKey(int32_t propertyKey) { mPropertyKey = propertyKey; }
    // 2 sorts descending, any other direction ascending.
    int32_t getDirection() const { return mDirection; }
    void setDirection(int32_t direction) { mDirection = direction; }
    CollectionData* getCollection() const { return mCollection; }
    void setCollection(CollectionData* collection) { mCollection = collection; }

    // The value by which the criterion orders the element; false when it has
    // none.
    bool getValueOf(const Sortable& element, ValueData& value) const;
    // Whether a record of the first value goes before one of the second. A
    // record without a value counts as 0 or the empty text, as the other's
    // value is an integer or a text; two records without values are equal.
    bool goesBefore(const ValueData& first, bool firstPresent, const ValueData& second, bool secondPresent) const;

private:
    int32_t mPropertyKey = 0;
    int32_t mDirection = 0;
    CollectionData* mCollection = nullptr;
};

// The criteria of one sort, the most significant first; not owned by the
// list.
using SortCriteriaList = std::vector<SortCriteria*>;
