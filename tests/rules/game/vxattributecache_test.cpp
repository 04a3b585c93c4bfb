#include "rules/game/vxattributecache.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Keys cached in no order, more of them than the room taken at first, are
// each found at the counter they were cached at and at no other; a key never
// cached, below, between or above them, is not found.
TEST(VXAttributeCacheTest, AValueIsFoundOnlyAtTheCounterItWasCachedAt)
{
    constexpr int32_t kKeys = 40;
    VXAttributeCache cache;
    for (int32_t step = 0; step < kKeys; ++step) {
        const int32_t key = (step * 7) % kKeys * 10;
        cache.store(key, key + 1, key * 3);
    }
    for (int32_t key = 0; key < kKeys * 10; key += 10) {
        int32_t value = -1;
        ASSERT_TRUE(cache.find(key, key + 1, value)) << key;
        EXPECT_EQ(value, key * 3) << key;
        EXPECT_FALSE(cache.find(key, key + 2, value)) << key;
    }
    int32_t value = -1;
    for (int32_t uncached : {-5, 15, kKeys * 10})
        EXPECT_FALSE(cache.find(uncached, uncached + 1, value)) << uncached;
    EXPECT_EQ(value, -1);
}

// Caching a key again replaces its value and counter and leaves the others.
TEST(VXAttributeCacheTest, CachingAKeyAgainReplacesIt)
{
    VXAttributeCache cache;
    cache.store(20, 1, 200);
    cache.store(10, 1, 100);
    cache.store(20, 2, 201);
    int32_t value = 0;
    EXPECT_FALSE(cache.find(20, 1, value));
    ASSERT_TRUE(cache.find(20, 2, value));
    EXPECT_EQ(value, 201);
    ASSERT_TRUE(cache.find(10, 1, value));
    EXPECT_EQ(value, 100);
}

} // namespace
