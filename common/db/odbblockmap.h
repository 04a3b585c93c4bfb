#pragma once

#include <cstdint>
#include <vector>

// Which 256-byte blocks of an object database's objects file are in use: one
// bit per block, block b in byte b / 8 at bit b % 8. Blocks beyond the map
// count as free; the map grows on demand in steps of 512 blocks, its size kept
// a multiple of 8.
class ODBBlockMap
{
public:
    static constexpr int32_t kBlockSize = 256;
    static constexpr int32_t kGrowthStep = 512;

    // The number of blocks that the bytes take, rounded up.
    static int32_t blocksFor(int32_t bytes);

    // An empty map for an objects file of the size: its blocks rounded up to
    // a multiple of 8, plus 512.
    void reset(int64_t fileSize);
    void markUsed(int32_t firstBlock, int32_t count);
    // Clears the blocks and moves the search start to the first of them.
    void release(int32_t firstBlock, int32_t count);
    bool isUsed(int32_t block) const;
    bool areFree(int32_t firstBlock, int32_t count) const;
    // Finds count free blocks in a row, from the search start on, then once
    // more from block 0, growing the map when a run reaches its end the second
    // time; marks them in use and moves the search start past them. The first
    // block, or -1 when the blocks would lie beyond the 32-bit offsets of the
    // index.
    int32_t take(int32_t count);

    int32_t getSize() const { return mSize; }
    int32_t getBlocksInUse() const { return mBlocksInUse; }
    int32_t getSearchStart() const { return mSearchStart; }

private:
    void growTo(int64_t blocks);
    bool fitsOffsets(int64_t firstBlock, int64_t count) const;

    std::vector<uint8_t> mBits;
    int32_t mSize = 0;
    int32_t mBlocksInUse = 0;
    int32_t mSearchStart = 0;
};
