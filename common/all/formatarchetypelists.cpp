/*
 * Loads, saves and looks up a general archetype list and the per-format lists that replace it. The
 * load path reads the file into a stream, hands it to read, and turns the outcome into a log line
 * and a bool. The general list comes first in the stream for both reading and writing.
 */
#include "common/all/formatarchetypelists.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/db/dirdbm.h"

const FormatArchetypeLists::IDList& FormatArchetypeLists::forFormat(int32_t formatID) const
{
    const auto found = mFormatLists.find(formatID);
    // A format with an empty list of its own gets that empty list, not the general one. The
    // reference lasts only until the lists are next changed.
    return found == mFormatLists.end() ? mGeneralList : found->second;
}

FormatArchetypeLists::ReadResult FormatArchetypeLists::read(BinaryStream& stream)
{
    mGeneralList.clear();
    mFormatLists.clear();
    // Both lists are read into locals and moved in together, so a malformed second part cannot
    // leave the new general list in place.
    IDList generalList;
    if (!readElement(stream, generalList))
        return ReadResult::kMalformedGeneralList;
    FormatMap formatLists;
    if (!readElement(stream, formatLists))
        return ReadResult::kMalformedFormatLists;
    mGeneralList = std::move(generalList);
    mFormatLists = std::move(formatLists);
    return ReadResult::kRead;
}

void FormatArchetypeLists::write(BinaryStream& stream) const
{
    writeElement(stream, mGeneralList);
    writeElement(stream, mFormatLists);
}

bool FormatArchetypeLists::load(const std::string& path)
{
    // Cleared here as well as in read, because a file that cannot be read returns before read is
    // reached.
    mGeneralList.clear();
    mFormatLists.clear();
    BinaryStream stream;
    DirDBM reader;
    if (!reader.readFile(path, stream)) {
        logError("Could not read the archetype list file %s", path.c_str());
        return false;
    }
    switch (read(stream)) {
    case ReadResult::kRead:
        return true;
    case ReadResult::kMalformedGeneralList:
        logError("Refused the archetype list file %s: its general list is malformed", path.c_str());
        return false;
    case ReadResult::kMalformedFormatLists:
        logError("Refused the archetype list file %s: its format lists are malformed", path.c_str());
        // If the assertion handler returns, control leaves the switch and reaches the final false.
        hvAssertFailed("false", __FILE__, __LINE__);
    }
    return false;
}
