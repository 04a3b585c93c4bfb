#pragma once

#include <cstdint>

class CollectionData;
class Sortable;
class ValueData;

// The keys that a collection answers for the archetypes it counts.
constexpr int32_t kQuantityOwnedSortKey = 4039;
constexpr int32_t kQuantityDesiredSortKey = 4086;
constexpr int32_t kSurplusSortKey = 4087;
constexpr int32_t kShortfallSortKey = 4088;

bool isCollectionSortKey(int32_t key);

// The collection's count under the key for an archetype (0 when the
// collection has no item of it); boolean false for any other element.
void getCollectionSortValue(const CollectionData& collection, int32_t key, const Sortable& element,
                            ValueData& value);
