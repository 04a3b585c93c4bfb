#pragma once

#include "common/all/valuedata.h"

#include <cstdint>
#include <vector>

class CollectionData;
class Sortable;

// One test of a filter: the operand compared, under an eComparison code, with
// the value an element has for the property key. The operand is the left side
// of the comparison, so code 2 passes values greater than the operand. For
// the collection keys the value comes from the criterion's collection.
class FilterCriteria
{
public:
    // Key 0, code 0, a boolean false operand and no collection.
    FilterCriteria();
    // Gives the collection's reference back to the collection store.
    virtual ~FilterCriteria();
    FilterCriteria(const FilterCriteria&) = delete;
    FilterCriteria& operator=(const FilterCriteria&) = delete;

    // An element without a value for the key fails. Asserts an element.
    virtual bool matches(const Sortable* sortable) const;

    int32_t getPropertyKey() const { return mPropertyKey; }
    void setPropertyKey(int32_t propertyKey) { mPropertyKey = propertyKey; }
    void setComparison(int32_t comparison) { mComparison = comparison; }
    // Copies the operand.
    void setValue(const ValueData& operand);
    // Takes over one reference that the caller has added to the collection;
    // the reference to a collection set before is given back.
    void setCollection(CollectionData* collection);

protected:
    // The operand compared with the element's value.
    bool passes(const ValueData& value) const;

private:
    void releaseCollection();

    int32_t mPropertyKey = 0;
    int32_t mComparison = 0;
    ValueData mOperand;
    CollectionData* mCollection = nullptr;
};

// The criteria of one filter or search, in order; not owned by the list.
using FilterCriteriaList = std::vector<FilterCriteria*>;
