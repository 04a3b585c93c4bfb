#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class BinaryStream;

// Archetype ids listed for every play format that has no list of its own, and
// per play format: the form of the ban and restriction list files. A file
// holds, with no header, the general list (a count, then the ids) and the
// format lists (a count, then per format its id and a list of ids).
class FormatArchetypeLists
{
public:
    using IDList = std::vector<int32_t>;
    using FormatMap = std::map<int32_t, IDList>;

    enum class ReadResult {
        kRead,
        kMalformedGeneralList,
        kMalformedFormatLists,
    };

    // The format's own list when it has one, else the general list.
    const IDList& forFormat(int32_t formatID) const;
    const IDList& getGeneralList() const { return mGeneralList; }
    void setGeneralList(const IDList& archetypeIDs) { mGeneralList = archetypeIDs; }
    const FormatMap& getFormatLists() const { return mFormatLists; }
    void setFormatList(int32_t formatID, const IDList& archetypeIDs) { mFormatLists[formatID] = archetypeIDs; }

    // Replaces the lists by those the stream holds; a format named twice
    // keeps its first list. Malformed lists leave both lists empty.
    ReadResult read(BinaryStream& stream);
    void write(BinaryStream& stream) const;
    // Reads the whole file. False, with a line in the error log naming the
    // file, when it cannot be read or its general list is malformed; a
    // malformed map of format lists fails the assertion "false" after its
    // line. The lists are then empty.
    bool load(const std::string& path);

private:
    IDList mGeneralList;
    FormatMap mFormatLists;
};
