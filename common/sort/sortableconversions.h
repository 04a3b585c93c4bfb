#pragma once

#include "common/sort/sortable.h"

#include <vector>

class Archetype;

// The archetypes as records to sort; null entries stay null.
SortableList toSortableList(const std::vector<Archetype*>& archetypes);
// The records as archetypes; a record that is not an archetype becomes null.
std::vector<Archetype*> toArchetypeList(const SortableList& sortables);
