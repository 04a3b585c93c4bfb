// Feeds arbitrary bytes to the reader of the ban and restriction list files.
// It may refuse them; it must never crash or read outside the buffer.

#include "common/all/binarystream.h"
#include "common/all/formatarchetypelists.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BinaryStream stream;
    stream.setData(data, static_cast<int32_t>(size));
    FormatArchetypeLists lists;
    lists.read(stream);
    return 0;
}
