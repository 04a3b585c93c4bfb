/*
 * Turns a component's archive into zlib data and back. The compressed bytes do not carry the plain
 * length, so compressRecord returns it separately, and the caller must keep it for
 * uncompressRecord.
 */
#include "common/db/recordcompression.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentcomponent.h"
#include "common/db/recordinflater.h"

#include <zlib.h>

#include <vector>

bool compressRecord(const PersistentComponent& object, BinaryStream& storage, int32_t& plainLength)
{
    BinaryStream archive;
    object.convertComponentToData(archive);
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    archive.getData(bytes, length);
    // Room for the worst case: L + L / 10 + 12 bytes.
    auto destinationSize = static_cast<uLongf>(static_cast<double>(length) + static_cast<double>(length) * 0.1 + 12);
    std::vector<Bytef> compressed(destinationSize + 1);
    // destinationSize goes in as the room available and comes back as the bytes used, which is the
    // count written below.
    const int result = compress(compressed.data(), &destinationSize, bytes, static_cast<uLong>(length));
    if (result != Z_OK) {
        logError("Couldn't compress a record: zres: %d", result);
        return false;
    }
    plainLength = length;
    return storage.writeBytes(compressed.data(), static_cast<int32_t>(destinationSize));
}

bool uncompressRecord(int32_t id, const BinaryStream& compressed, int32_t plainLength, BinaryStream& plain)
{
    return RecordInflater().uncompress(id, compressed, plainLength, plain);
}
