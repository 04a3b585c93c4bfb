/*
 * Converts between lists of archetypes and lists of sortable records, keeping length and order, so
 * an index means the same entry in both.
 */
#include "common/sort/sortableconversions.h"

#include "common/property/archetype.h"

SortableList toSortableList(const std::vector<Archetype*>& archetypes)
{
    return SortableList(archetypes.begin(), archetypes.end());
}

std::vector<Archetype*> toArchetypeList(const SortableList& sortables)
{
    std::vector<Archetype*> archetypes;
    archetypes.reserve(sortables.size());
    for (Sortable* sortable : sortables)
        archetypes.push_back(dynamic_cast<Archetype*>(sortable));
    return archetypes;
}
