/*
 * Loads and saves the artist names as one record. Both directions share the key, the directory and
 * the element encoding, so a change to one must be made in the other.
 */
#include "rules/all/artistnames.h"

#include "common/all/binarystream.h"
#include "common/all/datadirectory.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/db/dirdbm.h"

namespace {

constexpr const char* kArtistRecordKey = "artists";
constexpr const char* kArtistDirectory = "data/archetypes";

} // namespace

bool loadArtistNames(ArtistNames& names)
{
    names.clear();
    // Looking names up never creates the directory.
    DirDBM directory;
    BinaryStream stream;
    if (!directory.readFile(dataPath(kArtistDirectory) + "/" + kArtistRecordKey + ".dat", stream))
        return false;
    // Bytes left over after the map count as damage, just like a failed read.
    if (readElement(stream, names) && !stream.hasMoreData())
        return true;
    logError("The record \"%s\" is damaged", kArtistRecordKey);
    // A failed read may have left some names behind; callers are promised an empty map.
    names.clear();
    return false;
}

bool saveArtistNames(const ArtistNames& names)
{
    DirDBM directory;
    BinaryStream stream;
    writeElement(stream, names);
    if (directory.open(dataPath(kArtistDirectory), ".dat") && directory.store(kArtistRecordKey, stream))
        return true;
    logError("Couldn't write the record \"%s\"", kArtistRecordKey);
    return false;
}
