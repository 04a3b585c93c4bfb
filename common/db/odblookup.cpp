/*
 * Holds two sorted maps in memory, ids to places and names to ids, and moves them to and from one
 * file as a single stream. Changes reach the disk only through save, which writes everything anew.
 * encode and decode must keep the same field order. The two maps are not checked against each
 * other, so a name may refer to an id that has no entry.
 */
#include "common/db/odblookup.h"

#include "common/all/binarystream.h"
#include "common/db/dirdbm.h"

#include <cstdio>

bool odblookup::load()
{
    // Cleared before the read, so a missing file does not leave old contents behind.
    mEntries.clear();
    mNames.clear();
    BinaryStream stream;
    DirDBM reader;
    // A newly created database has no index file yet, and odb_create relies on this not being an
    // error.
    if (!reader.readFile(mPath, stream))
        return true;
    return decode(stream);
}

bool odblookup::save() const
{
    BinaryStream stream;
    encode(stream);
    DirDBM writer;
    if (writer.writeFile(mPath, stream))
        return true;
    std::fprintf(stderr, "Cannot write the index file \"%s\".\n", mPath.c_str());
    return false;
}

void odblookup::encode(BinaryStream& stream) const
{
    // Each count comes before its items, as decode has no other way to know where they end. One
    // entry and no names give the integers 1, id, length, offset, 0.
    stream.writeInt(static_cast<int32_t>(mEntries.size()));
    for (const auto& [id, place] : mEntries) {
        stream.writeInt(id);
        stream.writeInt(place.first);
        stream.writeInt(place.second);
    }
    stream.writeInt(static_cast<int32_t>(mNames.size()));
    for (const auto& [name, id] : mNames) {
        stream.writeString(name);
        stream.writeInt(id);
    }
}

bool odblookup::decode(BinaryStream& stream)
{
    int32_t count = 0;
    if (!stream.readInt(count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        int32_t length = 0;
        int32_t offset = 0;
        // Refusing negative values here lets odbLoadIndex turn offsets into block numbers without
        // testing the sign.
        if (!stream.readInt(id) || !stream.readInt(length) || !stream.readInt(offset) || length < 0 || offset < 0)
            return false;
        // If an id occurs twice, the later entry wins; the same holds for names below.
        mEntries[id] = {length, offset};
    }
    if (!stream.readInt(count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        int32_t id = 0;
        if (!stream.readString(name) || !stream.readInt(id))
            return false;
        mNames[name] = id;
    }
    return true;
}

bool odblookup::lookup(int32_t id, int32_t& length, int32_t& offset) const
{
    const auto found = mEntries.find(id);
    if (found == mEntries.end()) {
        length = 0;
        offset = 0;
        return false;
    }
    length = found->second.first;
    offset = found->second.second;
    return true;
}

void odblookup::set(int32_t id, int32_t length, int32_t offset)
{
    mEntries[id] = {length, offset};
}

bool odblookup::remove(int32_t id)
{
    // Names that refer to the id are left in place.
    return mEntries.erase(id) != 0;
}

int32_t odblookup::findName(const std::string& name) const
{
    const auto found = mNames.find(name);
    return found == mNames.end() ? -1 : found->second;
}

void odblookup::addName(const std::string& name, int32_t id)
{
    // A known name is pointed at the new id, and the entry of its former id stays.
    mNames[name] = id;
}
