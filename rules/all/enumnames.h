#pragma once

#include <cstdint>
#include <string>

// The display names of the game's enumeration ids: property keys, keywords,
// artists, races (with the five tech colours), card types and rarities are
// translated under "Enums"; unit classes and specialties are shown as they
// stand. An id without a name gives the empty name. The tables are filled on
// the first lookup and kept for the rest of the run; the artist names are
// card-set data and come from the artist record of the card data.
std::string getPropertyKeyName(int32_t id);
std::string getKeywordName(int32_t id);
std::string getArtistName(int32_t id);
std::string getRaceName(int32_t id);
std::string getCardTypeName(int32_t id);
std::string getRarityName(int32_t id);
std::string getUnitClassName(int32_t id);
std::string getSpecialtyName(int32_t id);

// Fills every table when they are empty; later calls do nothing.
void initEnumNameTables();
// Empties every table, so that the next lookup fills them again (from the
// card data then current).
void clearEnumNameTables();
