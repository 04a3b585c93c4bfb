/*
 * Filters, searches and sorts lists of records. Each operation builds its result in a local list
 * and moves it to the output at the end, so input and output may be the same list. The service
 * keeps no data between calls.
 */
#include "common/sort/sortservice.h"

#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"

#include <QScopeGuard>

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

// Sorts stably by the criterion, holding a reference to its collection while
// the sort runs. Each element's value is read once.
void sortBy(SortableList& elements, const SortCriteria& criterion)
{
    CollectionData* collection = criterion.getCollection();
    if (collection)
        collection->addReference();
    // Runs on every way out of the function, an exception included, so the reference added above
    // is given back.
    const auto release = qScopeGuard([collection] {
        if (collection)
            CollectionDB::instance()->releaseCollection(collection);
    });
    std::vector<ValueData> values(elements.size());
    std::vector<char> present(elements.size());
    std::vector<size_t> order(elements.size());
    for (size_t index = 0; index < elements.size(); ++index) {
        present[index] = criterion.getValueOf(*elements[index], values[index]);
        order[index] = index;
    }
    // Sorts indexes, so the values stay where they were read. Values 3, 1, 3 in ascending order
    // give the indexes 1, 0, 2: the two equal records keep their order.
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        return criterion.goesBefore(values[x], present[x], values[y], present[y]);
    });
    SortableList sorted;
    sorted.reserve(elements.size());
    for (const size_t index : order)
        sorted.push_back(elements[index]);
    elements = std::move(sorted);
}

} // namespace

SortService* SortService::instance()
{
    static SortService service;
    return &service;
}

bool SortService::filter(const SortableList& input, SortableList& output, const FilterCriteriaList& criteria) const
{
    SortableList current = input;
    // What one criterion keeps is the input of the next.
    for (const FilterCriteria* criterion : criteria) {
        hv_assert(criterion);
        SortableList kept;
        for (Sortable* arch : current) {
            hv_assert(arch);
            if (criterion->matches(arch))
                kept.push_back(arch);
        }
        current = std::move(kept);
    }
    output = std::move(current);
    return true;
}

bool SortService::search(const SortableList& input, SortableList& output, const FilterCriteriaList& criteria) const
{
    if (criteria.empty()) {
        output = input;
        return true;
    }
    SortableList found;
    std::unordered_set<const Sortable*> foundSet;
    for (const FilterCriteria* criterion : criteria) {
        hv_assert(criterion);
        for (Sortable* arch : input) {
            hv_assert(arch);
            // The set is asked first, so a record already found is not tested again and a
            // duplicate in the input is listed once.
            if (!foundSet.contains(arch) && criterion->matches(arch)) {
                foundSet.insert(arch);
                found.push_back(arch);
            }
        }
    }
    output = std::move(found);
    return true;
}

bool SortService::sort(const SortableList& input, SortableList& output, const SortCriteriaList& criteria) const
{
    for (const Sortable* arch : input)
        hv_assert(arch);
    SortableList sorted = input;
    // The least significant criterion goes first. Sorting by name and then stably by cost leaves
    // records of equal cost in name order, which is the result for the criteria cost, name.
    for (auto next = criteria.rbegin(); next != criteria.rend(); ++next) {
        const SortCriteria* criterion = *next;
        hv_assert(criterion);
        sortBy(sorted, *criterion);
    }
    output = std::move(sorted);
    return true;
}
