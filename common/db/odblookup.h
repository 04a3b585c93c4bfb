#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

class BinaryStream;

// The index of an object database: where each object lies in the objects file
// (id to length and offset, ids ascending) and the names of the objects (name
// to id, in name order). Its file holds the entry count, the entries (id,
// length, offset), the name count and the names (name, id), every integer a
// compact integer and every name in the archive's string form.
class odblookup
{
public:
    using Entries = std::map<int32_t, std::pair<int32_t, int32_t>>;

    void setPath(const std::string& path) { mPath = path; }
    const std::string& getPath() const { return mPath; }

    // A missing or unreadable file leaves the index empty and gives true; a
    // file that cannot be decoded gives false.
    bool load();
    // Writes the whole file in one piece; false when it cannot be written.
    bool save() const;
    void encode(BinaryStream& stream) const;
    // False at the first field that cannot be read, or at an entry with a
    // negative length or offset; the entries and names read so far stay.
    bool decode(BinaryStream& stream);

    // False, with length and offset 0, for an unknown id.
    bool lookup(int32_t id, int32_t& length, int32_t& offset) const;
    bool exists(int32_t id) const { return mEntries.count(id) != 0; }
    void set(int32_t id, int32_t length, int32_t offset);
    bool remove(int32_t id);
    const Entries& getEntries() const { return mEntries; }

    // The id of the name, or -1.
    int32_t findName(const std::string& name) const;
    void addName(const std::string& name, int32_t id);

private:
    std::string mPath;
    std::map<std::string, int32_t> mNames;
    Entries mEntries;
};
