#pragma once

#include <cstdint>
#include <vector>

class ValueData;

// A record that lists of the user interface can filter, search and sort: it
// answers the value it has for a property key. Filter and sort criteria ask
// for the sort value, search criteria for the search value.
class Sortable
{
public:
    virtual ~Sortable() = default;

    // False when the record has no value for the key.
    virtual bool getSortValue(int32_t key, ValueData& value) const = 0;
    // The value that text search looks at; by default the sort value.
    virtual bool getSearchValue(int32_t key, ValueData& value) const { return getSortValue(key, value); }
};

// The records a filter, search or sort works on; not owned by the list.
using SortableList = std::vector<Sortable*>;
