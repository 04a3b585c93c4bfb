#pragma once

#include <cstdint>

// Where one record lies in the storage record of an indexed record pair: the
// length of its stored form, the length of its archive before compression (0
// for records stored uncompressed) and the offset of its stored form from the
// first byte of the storage record.
struct RecordIndexEntry
{
    int32_t compressedLength = 0;
    int32_t plainLength = 0;
    int32_t offset = 0;

    bool operator==(const RecordIndexEntry&) const = default;
};
