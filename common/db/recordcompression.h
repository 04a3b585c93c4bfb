#pragma once

#include <cstdint>

class BinaryStream;
class PersistentComponent;

// The stored form of the records of the archetype, action and rule-set stores:
// zlib's compressed form of the object's archive.

// Appends the compressed form of the object's archive to the storage stream
// and sets the archive's length; false when compression fails.
bool compressRecord(const PersistentComponent& object, BinaryStream& storage, int32_t& plainLength);

// Uncompresses a stored form whose archive has the plain length. False, with
// the line "Couldn't uncompress an archetype: %d zres: %d" (the record's id
// and zlib's result) in the error log, when zlib fails: the stores then read
// the record as missing rather than fail an assertion, since record files
// come from outside and the look-ups run in screen code outside any handler,
// where the exception would leave the event loop. A plain length that no
// compressed form of that size can produce is refused before anything is
// allocated.
bool uncompressRecord(int32_t id, const BinaryStream& compressed, int32_t plainLength, BinaryStream& plain);
