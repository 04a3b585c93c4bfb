#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// The values a card last worked out for its attributes, each with the game's
// change counter of that moment. A card caches a dozen keys or so, which a
// list ordered by key holds in one allocation.
class VXAttributeCache
{
public:
    // The value cached for the key, when it was cached at the counter. Inline:
    // every attribute a card is asked for looks here first.
    bool find(int32_t key, int32_t counter, int32_t& value) const
    {
        const auto found = position(key);
        if (found == mEntries.end() || found->key != key || found->counter != counter)
            return false;
        value = found->value;
        return true;
    }
    // Caches the value for the key at the counter, in place of what the key
    // held.
    void store(int32_t key, int32_t counter, int32_t value);

private:
    struct Entry
    {
        int32_t key;
        int32_t counter;
        int32_t value;
    };
    // The room taken at the first entry: as many as most cards cache.
    static constexpr size_t kUsualEntries = 16;

    std::vector<Entry>::const_iterator position(int32_t key) const
    {
        return std::lower_bound(mEntries.begin(), mEntries.end(), key,
                                [](const Entry& entry, int32_t wanted) { return entry.key < wanted; });
    }

    std::vector<Entry> mEntries;
};
