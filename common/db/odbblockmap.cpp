/*
 * Tracks used blocks as bits and finds runs of free ones for new objects. The map's size is 8
 * times the number of its bytes, which lets take skip a full byte in one step. markUsed and
 * release count only bits that change, so mBlocksInUse matches the set bits even when a block is
 * marked twice. The search start moves past each run taken and back to each run released.
 */
#include "common/db/odbblockmap.h"

#include <algorithm>

namespace {

constexpr uint8_t kODBFullByte = 0xff;

int64_t odbRoundUpToEight(int64_t blocks)
{
    // 9 becomes 16, while 16 stays 16.
    return (blocks + 7) / 8 * 8;
}

} // namespace

int32_t ODBBlockMap::blocksFor(int32_t bytes)
{
    // 0 bytes take 0 blocks, 256 take 1 and 257 take 2. The sum is in 64 bits because adding 255
    // to a size near INT32_MAX would overflow.
    return static_cast<int32_t>((static_cast<int64_t>(std::max(bytes, 0)) + kBlockSize - 1) / kBlockSize);
}

void ODBBlockMap::reset(int64_t fileSize)
{
    mBits.clear();
    mSize = 0;
    mBlocksInUse = 0;
    mSearchStart = 0;
    // A file of 10000 bytes has 39 whole blocks, rounded up to 40, which makes a map of 552.
    growTo(odbRoundUpToEight(std::max<int64_t>(fileSize, 0) / kBlockSize) + kGrowthStep);
}

void ODBBlockMap::markUsed(int32_t firstBlock, int32_t count)
{
    if (firstBlock < 0 || count <= 0)
        return;
    if (static_cast<int64_t>(firstBlock) + count > mSize)
        growTo(static_cast<int64_t>(firstBlock) + count);
    for (int32_t block = firstBlock; block < firstBlock + count; ++block) {
        if (isUsed(block))
            continue;
        mBits[static_cast<size_t>(block / 8)] |= static_cast<uint8_t>(1u << (block % 8));
        ++mBlocksInUse;
    }
}

void ODBBlockMap::release(int32_t firstBlock, int32_t count)
{
    if (firstBlock < 0 || count <= 0)
        return;
    // Blocks past the map are free already, and the cut keeps the loop inside mBits.
    const int32_t end = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(firstBlock) + count, mSize));
    for (int32_t block = firstBlock; block < end; ++block) {
        if (!isUsed(block))
            continue;
        mBits[static_cast<size_t>(block / 8)] &= static_cast<uint8_t>(~(1u << (block % 8)));
        --mBlocksInUse;
    }
    // May lie beyond the map; take limits it to mSize.
    mSearchStart = firstBlock;
}

bool ODBBlockMap::isUsed(int32_t block) const
{
    return block >= 0 && block < mSize && (mBits[static_cast<size_t>(block / 8)] & (1u << (block % 8))) != 0;
}

bool ODBBlockMap::areFree(int32_t firstBlock, int32_t count) const
{
    for (int64_t block = firstBlock; block < static_cast<int64_t>(firstBlock) + count && block < mSize; ++block) {
        if (isUsed(static_cast<int32_t>(block)))
            return false;
    }
    return true;
}

int32_t ODBBlockMap::take(int32_t count)
{
    int64_t found = -1;
    for (int pass = 0; pass < 2 && found < 0; ++pass) {
        int64_t block = pass == 0 ? std::min(mSearchStart, mSize) : 0;
        while (block < mSize) {
            // Only valid on a byte boundary; elsewhere the blocks are tested one by one.
            if (block % 8 == 0 && mBits[static_cast<size_t>(block / 8)] == kODBFullByte) {
                block += 8;
                continue;
            }
            if (isUsed(static_cast<int32_t>(block))) {
                ++block;
                continue;
            }
            int64_t run = 0;
            while (run < count && block + run < mSize && !isUsed(static_cast<int32_t>(block + run)))
                ++run;
            // A short run at the map's end is accepted only in the second pass, after the whole
            // map had its chance to offer a full one; markUsed then grows the map. A count of 0
            // matches at the first free block and marks nothing.
            if (run == count || (pass == 1 && block + run == mSize)) {
                found = block;
                break;
            }
            // The run ended at a used block, so no start inside it could do better.
            block += run;
        }
    }
    if (found < 0)
        found = mSize;
    // Tested before marking, so a refusal leaves the map and the search start alone.
    if (!fitsOffsets(found, count))
        return -1;
    markUsed(static_cast<int32_t>(found), count);
    mSearchStart = static_cast<int32_t>(found + count);
    return static_cast<int32_t>(found);
}

bool ODBBlockMap::fitsOffsets(int64_t firstBlock, int64_t count) const
{
    // The highest end allowed is block 8388607, at byte 2147483392; one block more would exceed
    // INT32_MAX.
    return (firstBlock + count) * kBlockSize <= INT32_MAX;
}

void ODBBlockMap::growTo(int64_t blocks)
{
    // Grows by at least 512 blocks: a map of 552 that needs 610 goes to 1064. The added bytes are
    // 0, so the new blocks are free.
    const int64_t size = odbRoundUpToEight(std::max<int64_t>(blocks, static_cast<int64_t>(mSize) + kGrowthStep));
    mBits.resize(static_cast<size_t>(size / 8), 0);
    mSize = static_cast<int32_t>(size);
}
