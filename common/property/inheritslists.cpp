/*
 * Writes and reads the archetype id lists in the fixed order of kArchivedInheritanceKinds; no kind
 * number goes into the stream, so both loops have to walk the same array.
 */
#include "common/property/inheritslists.h"

#include "common/all/binarystream.h"
#include "common/all/streamelements.h"

void writeInheritsLists(BinaryStream& stream, const InheritsMap& inherits)
{
    for (int32_t kind : kArchivedInheritanceKinds) {
        const auto found = inherits.find(kind);
        writeElement(stream, found == inherits.end() ? std::vector<int32_t>() : found->second);
    }
}

bool readInheritsLists(BinaryStream& stream, InheritsMap& inherits)
{
    for (int32_t kind : kArchivedInheritanceKinds) {
        std::vector<int32_t> archetypeIDs;
        // Kinds read before a failure have already been replaced in the map.
        if (!readElement(stream, archetypeIDs))
            return false;
        if (archetypeIDs.empty()) {
            if (!inherits.empty())
                inherits.erase(kind);
        }
        else
            inherits[kind] = std::move(archetypeIDs);
    }
    return true;
}
