#pragma once

#include <cstdint>
#include <map>
#include <vector>

class BinaryStream;

// Archetype ids per inheritance kind, as actions and format-specific data
// keep them. Only the kinds 2, 3 and 4 are archived.
using InheritsMap = std::map<int32_t, std::vector<int32_t>>;

inline constexpr int32_t kArchivedInheritanceKinds[] = {2, 3, 4};

// The lists of the kinds 2, 3 and 4, in that order, each as a count and the
// ids; a kind without a list is written as an empty list.
void writeInheritsLists(BinaryStream& stream, const InheritsMap& inherits);
// Replaces the lists of the kinds 2, 3 and 4, leaving a kind read as empty
// without a list; false when one cannot be read.
bool readInheritsLists(BinaryStream& stream, InheritsMap& inherits);
