#pragma once

#include <cstdint>
#include <map>
#include <string>

// The card artists' display names by artist id, card-set data kept as the
// record "artists" of the archetype directory: the number of artists, then
// each id and name in ascending id order (compact integers and the archive's
// string form).
using ArtistNames = std::map<int32_t, std::string>;

// False, leaving the names empty, when the record is missing or damaged
// (logged).
bool loadArtistNames(ArtistNames& names);
// Replaces the record; false, logged, when the file cannot be written.
bool saveArtistNames(const ArtistNames& names);
