#pragma once

#include "common/db/odbhandle.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// An object database: a directory of numbered byte objects, each optionally
// known by a name, in three files. "objects" holds the objects in 256-byte
// blocks, every byte scrambled with kODBScrambleMask; "index" says where each
// object lies and holds the names (odblookup); ".clean" marks a database that
// was closed cleanly and identifies the format. Every message goes to the
// standard error stream. A database that cannot be used (missing or foreign
// marker, missing objects file, damaged index) is refused with a message and
// a null handle; a failed read or write gives false. The files come from
// outside: ending the process over one of them would take the whole client
// down, with the match it plays, where the caller can go on without the
// store (a missing picture, a silent sound). Left out, as nothing
// calls them: iteration over the names, a dump of the whole database, a dump
// of the block map and a start message.

// Every stored byte is the object's byte exclusive-or this mask.
inline constexpr uint8_t kODBScrambleMask = 0x5c;

// Scrambles or unscrambles bytes in place (the mask undoes itself).
void odb_scramble(uint8_t* bytes, int32_t length);

// Opens an existing database; null when it is missing or cannot be used.
ODBHandle* odb_open(const std::string& directory);
// Creates the database, or re-creates it with an empty objects file.
ODBHandle* odb_create(const std::string& directory);
// Writes the index when asked, closes the objects file and writes the clean
// marker when it is not on disk; frees the handle. False when a write failed.
bool odb_close(ODBHandle* handle, bool saveIndex);
// Writes the index, then the clean marker.
bool odb_sync(ODBHandle* handle);

// The id of the name, or -1.
int32_t odb_find(const ODBHandle* handle, const std::string& name);
// Gives the name the next object id and returns it.
int32_t odb_add_name(ODBHandle* handle, const std::string& name);
bool odb_exists(const ODBHandle* handle, int32_t id);
// The object, unscrambled; the length is -1 unless the object was read.
bool odb_get(ODBHandle* handle, std::vector<uint8_t>& buffer, int32_t& length, int32_t id);
// The objects file positioned at the object's first byte, and its length; the
// caller reads the bytes and unscrambles them. Null, with the length -1, for
// an unknown id or an object that lies beyond the file.
std::FILE* odb_seek(ODBHandle* handle, int32_t& length, int32_t id);
// Stores the object under the id, creating or replacing it. The bytes are
// scrambled in place before they are written.
bool odb_put(ODBHandle* handle, uint8_t* bytes, int32_t size, int32_t id);
// Forgets the object, frees its blocks and overwrites the start of its place
// with "delobj" and 250 zero bytes.
bool odb_delete(ODBHandle* handle, int32_t id);
