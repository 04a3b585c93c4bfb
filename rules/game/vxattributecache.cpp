/*
 * Writes cache entries while keeping them sorted by key, which the binary search in position
 * relies on.
 */
#include "rules/game/vxattributecache.h"

void VXAttributeCache::store(int32_t key, int32_t counter, int32_t value)
{
    if (mEntries.empty())
        mEntries.reserve(kUsualEntries);
    const auto found = position(key);
    if (found != mEntries.end() && found->key == key) {
        // position answers a const iterator, so the entry is overwritten through its index.
        const auto index = static_cast<size_t>(found - mEntries.begin());
        mEntries[index].counter = counter;
        mEntries[index].value = value;
        return;
    }
    mEntries.insert(found, Entry{key, counter, value});
}
