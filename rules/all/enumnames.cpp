/*
 * Turns the game's numeric ids into display names. The first lookup fills one shared set of maps
 * from the fixed rows below and from the artist record; later lookups find them filled. The
 * getters go through enumName, which makes sure of the fill and picks the map by member pointer,
 * and all but those for unit classes and specialties then translate the name. clearEnumNameTables
 * drops the maps and the filled mark together, so that the next lookup reads the artist record
 * again.
 */
#include "rules/all/enumnames.h"

#include "rules/all/artistnames.h"

#include <QCoreApplication>

#include <map>

namespace {

// One fixed id and its name. Ids are unique only within their own table: 20017 is "Silica" among
// the races but "Entity" among the card types, so an id means nothing without its table.
struct EnumRow
{
    int32_t id;
    // In the translated tables this text is also the key the translation is found by; rewording a
    // row detaches it from its translation.
    const char* name;
};

// Ids 20027 to 20031 are the tech colours, which share this table with the races. The rows 0 and
// 20032 have the empty name, so their result looks the same as that of an unknown id.
const EnumRow kRaceRows[] = {
    {0, ""},
    {20017, "Silica"},
    {20018, "Android"},
    {20019, "Clave"},
    {20020, "Ferrier"},
    {20021, "Human"},
    {20022, "Ixa"},
    {20023, "Kej"},
    {20024, "Thrass"},
    {20025, "Zhikanii"},
    {20026, "Omior"},
    {20027, "Order"},
    {20028, "Mind"},
    {20029, "Life"},
    {20030, "Cyber"},
    {20031, "Entropy"},
    {20032, ""},
};
// Id 0 has a visible name here, "Invalid", while an id missing from the table gives the empty
// name. The two cases can therefore be told apart.
const EnumRow kCardTypeRows[] = {
    {0, "Invalid"},
    {20013, "Modification"},
    {20014, "Persona"},
    {20015, "Ship"},
    {20016, "Zap"},
    {20017, "Entity"},
    {20018, "StarSystem"},
    {20019, "Node"},
    {20020, "Player"},
    {20021, "Galaxy"},
    {20022, "Marker"},
    {20023, "TravelGroup"},
    {20024, "Damage"},
    {20025, "AnyCardType"},
};
const EnumRow kRarityRows[] = {
    {0, "I"},
    {20008, "C"},
    {20009, "U"},
    {20010, "R"},
    {20011, "P"},
    {20012, "L"},
    {20013, "S"},
};
// These names reach the caller untranslated, so the text here is exactly what is shown.
const EnumRow kUnitClassRows[] = {
    {0, "Invalid"},
    {20027, "Citizen"},
    {20028, "Hero"},
    {20029, "Fighter"},
    {20030, "Frigate"},
    {20031, "Scout"},
    {20032, "Cruiser"},
    {20033, "Capital"},
    {20034, "Bomber"},
    {20035, "Platform"},
    {20036, "Monster"},
};
// There is no row for 0, so looking up 0 gives the empty name; the invalid entry is 20005, in the
// middle of the range. These names aren't translated either.
const EnumRow kSpecialtyRows[] = {
    {20001, "Military"},
    {20002, "Cultural"},
    {20003, "Political"},
    {20004, "Population"},
    {20005, "InvalidSpecialty"},
    {20006, "Orbital"},
    {20007, "Research"},
    {20008, "Drink"},
};
// The ids have gaps, such as 20076 and 20087, and a lookup of those gives the empty name. Some ids
// are also constants of the rules, for example 20094 and 20095 in damagecard.h, so a row's id must
// not be renumbered on its own.
const EnumRow kKeywordRows[] = {
    {0, "InvalidKeyword"},
    {20063, "Eternal"},
    {20064, "Unique"},
    {20065, "Designation"},
    {20066, "Major"},
    {20067, "Minor"},
    {20068, "Homeworld"},
    {20069, "Peacekeeper"},
    {20070, "Pirate"},
    {20071, "Activated"},
    {20072, "Robotic"},
    {20073, "Support"},
    {20074, "Monster"},
    {20075, "Stationary"},
    {20078, "PlayerCanDeployShip"},
    {20079, "PlayerCanDeployPersona"},
    {20080, "Standard"},
    {20081, "HasTorpedoWeapon"},
    {20082, "HasMissileWeapon"},
    {20083, "HasBeamWeapon"},
    {20084, "HasCannonWeapon"},
    {20085, "Planet"},
    {20086, "Ambush"},
    {20088, "Double Ambush"},
    {20089, "DisabledBeamWeapon"},
    {20090, "DisabledTorpedoWeapon"},
    {20091, "DisabledMissileWeapon"},
    {20092, "DisabledCannonWeapon"},
    {20093, "Disrupted"},
    {20094, "Ignored"},
    {20095, "BypassShields"},
    {20097, "HasBombs"},
    {20098, "CanBombHeroes"},
    {20099, "ArtifactTechSuppressed"},
    {20100, "CannotVote"},
    {20101, "CanSurviveTransportDestruction"},
    {20102, "DestinyCannotChange"},
    {20103, "PreventBombing"},
    {20104, "PreventCombat"},
    {20105, "PreventConquering"},
    {20106, "PreventDestinyGeneration"},
    {20107, "PreventProduction"},
    {20108, "PreventWithdraw"},
    {20109, "StaysAlertWhenJumping"},
    {20110, "CannotBeBombed"},
    {20111, "CannotBecomeAlert"},
    {20112, "AllowVoteFromAfar"},
    {20113, "PhasedOut"},
    {20114, "OffLimits"},
    {20115, "DisabledBombs"},
    {20116, "PlayerCannotModify"},
    {20117, "PlayerCannotZap"},
    {20118, "PlayerCannotDeployPersona"},
    {20119, "PlayerCannotDeployShip"},
    {20120, "SkipMovementPhase"},
    {20121, "SkipCombatPhase"},
    {20122, "AllowNonWarBombingPhase"},
    {20123, "SkipBombingPhase"},
    {20124, "SkipConquerPhase"},
    {20125, "SkipProductionPhase"},
    {20126, "SkipDestinyPhase"},
    {20127, "SkipDrawPhase"},
    {20128, "Blockaded"},
    {20129, "Expended"},
    {20130, "HasArtifacts"},
    {20131, "Alert"},
    {20132, "PreventBuildUnits"},
    {20133, "PreventBuildCitizen"},
    {20134, "PreventBuildScout"},
    {20135, "PreventBuildCruiser"},
    {20136, "PreventBuildBomber"},
    {20137, "PreventBuildShips"},
    {20138, "Negated"},
    {20139, "AllowVexhallCombat"},
    {20140, "AllowVexhallBombing"},
    {20141, "Imprisoned"},
    {20142, "Neutral"},
    {20143, "PreventBlockade"},
    {20144, "PoweringUp"},
    {20145, "KnowledgeOrder"},
    {20146, "KnowledgeMind"},
    {20147, "KnowledgeLife"},
    {20148, "KnowledgeCyber"},
    {20149, "KnowledgeEntropy"},
    {20150, "RemoveRatherThanDestroy"},
    {20151, "PreventLossMilitary"},
    {20152, "PreventLossCultural"},
    {20153, "PreventWin"},
    {20154, "PreventWinPolitical"},
    {20155, "PreventLoss"},
    {20156, "Vanguard"},
};
// Rows 20724 to 20727 name the keys that damagecard.h uses for a hit's amount, type, source and
// target; the ids have to stay equal in both places. A few names also occur in other tables, such
// as "Mind", which is 20612 here and 20028 among the races.
const EnumRow kPropertyKeyRows[] = {
    {0, "Invalid Key"},
    {1, "Title"},
    {2, "Keywords"},
    {5, "Subtitle"},
    {28, "Card Type"},
    {72, "Block"},
    {73, "Set"},
    {74, "Card Number"},
    {76, "Rarity"},
    {102, "Race"},
    {105, "Class"},
    {158, "Player"},
    {162, "Suppress Effect"},
    {203, "Actiontype"},
    {220, "Dynamic Keyword"},
    {326, "Keywords2"},
    {327, "Keywords3"},
    {357, "Dynamic Suppress Effect"},
    {358, "Duration (QP)"},
    {436, "Clean Game Text"},
    {437, "Clean Lore"},
    {524, "Is Cost"},
    {566, "Play Actions"},
    {567, "Actions"},
    {569, "Parent"},
    {574, "Generic Id"},
    {575, "Precondition"},
    {576, "Cost"},
    {577, "Effect"},
    {578, "Prevent By"},
    {579, "Phaseid"},
    {580, "Eventid"},
    {581, "Automatic"},
    {582, "Static"},
    {583, "Inherited Action Preconditions"},
    {584, "Use Limit"},
    {585, "Discard Area"},
    {586, "Discard Area Pos"},
    {587, "Effect Type"},
    {588, "Drop Down"},
    {589, "Last Action"},
    {671, "Macro"},
    {672, "Children"},
    {674, "Macro3"},
    {675, "Macro2"},
    {20612, "Mind"},
    {20613, "Life"},
    {20614, "Cyber"},
    {20615, "Entropy"},
    {20616, "Object"},
    {20617, "Specialty"},
    {20618, "Order"},
    {20619, "Owner"},
    {20620, "Controller"},
    {20621, "Destiny"},
    {20622, "Avatar"},
    {20623, "Power"},
    {20624, "Bearer"},
    {20625, "TurnEnteredPlay"},
    {20626, "PriorityLevel"},
    {20627, "Duration"},
    {20628, "CounterLabel"},
    {20629, "CounterValue"},
    {20630, "Game Text"},
    {20631, "Ditch Game Text"},
    {20632, "Speed"},
    {20633, "Direction"},
    {20635, "SystemType"},
    {20636, "Origin"},
    {20637, "Destination"},
    {20638, "OneWay"},
    {20639, "Distance"},
    {20640, "Influence"},
    {20641, "Location"},
    {20642, "Leadership"},
    {20643, "Lore"},
    {20644, "ArtifactTech"},
    {20645, "Culture"},
    {20646, "BuildPoints"},
    {20647, "Production"},
    {20648, "AtWar"},
    {20649, "HullCurrent"},
    {20650, "HullMax"},
    {20651, "HullRegenBonus"},
    {20652, "HullEffectiveModifier"},
    {20653, "ShieldsCurrent"},
    {20654, "ShieldsMax"},
    {20655, "ShieldRegenBonus"},
    {20656, "JumpFactor"},
    {20657, "Torpedo"},
    {20658, "Missile"},
    {20659, "Beam"},
    {20660, "Cannon"},
    {20661, "MissileFireRateBonus"},
    {20662, "TorpedoFireRateBonus"},
    {20663, "BeamFireRateBonus"},
    {20664, "CannonFireRateBonus"},
    {20670, "LocationType"},
    {20673, "StatusImplementation"},
    {20676, "Get Player"},
    {20678, "MustVoteForCategory"},
    {20687, "Alert"},
    {20689, "Wanderlust"},
    {20695, "HandLimit"},
    {20697, "CurrentTurn"},
    {20701, "EdgePlayer"},
    {20702, "Card Count"},
    {20705, "VotingBonus"},
    {20706, "CurrentBattleRound"},
    {20707, "CurrentBattleLocation"},
    {20708, "InBattle"},
    {20711, "NumDrawCards"},
    {20712, "CurrentVoteRound"},
    {20713, "WormholeDestination"},
    {20714, "CreatedBy"},
    {20715, "Leadership >"},
    {20716, "HullCurrent >"},
    {20717, "SpoilsPowerPlayOptions"},
    {20718, "Sum CurrentShields & Hull"},
    {20719, "Player-Controlled Ship Count"},
    {20720, "BuildCostCitizen"},
    {20721, "BuildCostScout"},
    {20722, "BuildCostCruiser"},
    {20723, "BuildCostBomber"},
    {20724, "DamageAmount"},
    {20725, "DamageType"},
    {20726, "DamageSource"},
    {20727, "DamageTarget"},
    {20728, "HomePlanet"},
    {20729, "Is Enemy"},
    {20730, "AdditionalBombs"},
    {20731, "DurationRemaining"},
    {20732, "DurationRemaining >"},
    {20733, "ArtCredit"},
    {20734, "VotedFor"},
    {20735, "EffectDuration"},
    {20736, "SpoilsPeacekeepers"},
    {20738, "SpoilsAlienSupportDestiny"},
    {20739, "ReverseInitiative"},
    {20740, "BuildQueueBomber"},
    {20741, "BuildQueueCitizen"},
    {20742, "BuildQueueCruiser"},
    {20743, "BuildQueueScout"},
    {20745, "CardsDitched"},
    {20746, "IsDeckCard"},
};


using EnumTable = std::map<int32_t, std::string>;

// All the name maps with the mark that tells whether they were filled. They sit in one struct so
// that a single assignment resets everything and a member pointer can select one map.
struct EnumNameTables
{
    // Tells a filled set from a fresh one. An empty map couldn't serve for this, because the
    // artists may stay empty after a fill.
    bool filled = false;
    EnumTable artists;
    EnumTable cardTypes;
    EnumTable keywords;
    EnumTable propertyKeys;
    EnumTable races;
    EnumTable rarities;
    EnumTable specialties;
    EnumTable unitClasses;
};

EnumNameTables& enumNameTables()
{
    // Constructed on the first call and shared by all later ones, so it exists before any lookup
    // uses it.
    static EnumNameTables tables;
    return tables;
}

// The array is taken by reference so that its length N is deduced; a table can grow without a
// count to keep up to date.
template <size_t N>
void insertRows(EnumTable& table, const EnumRow (&rows)[N])
{
    // emplace leaves an existing entry alone, so of two rows with the same id the first would win.
    for (const EnumRow& row : rows)
        table.emplace(row.id, row.name);
}

// An id without an entry gets one with the empty name.
const std::string& enumName(EnumTable EnumNameTables::*table, int32_t id)
{
    // The fill has to come before the access below. After the first time this costs only the check
    // of the mark.
    initEnumNameTables();
    // operator[] inserts the missing id, so a lookup can change the map. The returned reference
    // stays valid while other entries are added, but not beyond clearEnumNameTables; the public
    // getters return copies for that reason to hold.
    return (enumNameTables().*table)[id];
}

// Translation happens at each call and the maps keep the source text, so a translator installed
// later takes effect without a refill.
std::string translatedEnumName(EnumTable EnumNameTables::*table, int32_t id)
{
    // The key is the context "Enums" plus the text, without the id: "Mind" gets the same
    // translation as a race name and as a property key. Text without a translation comes back
    // unchanged.
    return QCoreApplication::translate("Enums", enumName(table, id).c_str()).toStdString();
}

} // namespace

void initEnumNameTables()
{
    EnumNameTables& tables = enumNameTables();
    if (tables.filled)
        return;
    // Set before the artist record is read and kept even if that fails. A missing record is thus
    // not tried again at each lookup; it takes clearEnumNameTables to have it read anew.
    tables.filled = true;
    ArtistNames artists;
    // The result needs no check: on failure the map is empty, artist lookups give the empty name,
    // and the fixed tables below are filled all the same.
    loadArtistNames(artists);
    tables.artists.insert(artists.begin(), artists.end());
    insertRows(tables.cardTypes, kCardTypeRows);
    insertRows(tables.keywords, kKeywordRows);
    insertRows(tables.propertyKeys, kPropertyKeyRows);
    insertRows(tables.races, kRaceRows);
    insertRows(tables.rarities, kRarityRows);
    insertRows(tables.specialties, kSpecialtyRows);
    insertRows(tables.unitClasses, kUnitClassRows);
}

void clearEnumNameTables()
{
    // The fresh value has filled set to false, which is what makes the next lookup fill the maps
    // again. Entries that lookups of unknown ids had added go too.
    enumNameTables() = EnumNameTables();
}

std::string getPropertyKeyName(int32_t id)
{
    return translatedEnumName(&EnumNameTables::propertyKeys, id);
}

std::string getKeywordName(int32_t id)
{
    return translatedEnumName(&EnumNameTables::keywords, id);
}

std::string getArtistName(int32_t id)
{
    return translatedEnumName(&EnumNameTables::artists, id);
}

std::string getRaceName(int32_t id)
{
    return translatedEnumName(&EnumNameTables::races, id);
}

std::string getCardTypeName(int32_t id)
{
    return translatedEnumName(&EnumNameTables::cardTypes, id);
}

std::string getRarityName(int32_t id)
{
    return translatedEnumName(&EnumNameTables::rarities, id);
}

// Copies the stored name without translating it: 20028 gives "Hero" in every language.
std::string getUnitClassName(int32_t id)
{
    return enumName(&EnumNameTables::unitClasses, id);
}

std::string getSpecialtyName(int32_t id)
{
    return enumName(&EnumNameTables::specialties, id);
}
