/*
 * Ties the spelling of value keys to their numeric ids, so that code holding a key's name as text
 * can find its number. Two constant tables, one for keys read as integers and one for keys read as
 * reals, are copied into a map the caller owns. Both go through the same template helper, and no
 * state is kept here. No key stands in both tables, so the fill function a caller chose also tells
 * how the value behind a name is to be read.
 */
#include "rules/controller/vxaivaluekeys.h"

#include <array>

namespace {

// One row of a table: the spelling a text uses and the id it stands for. The name points at a
// string literal, which lasts as long as the program and lets the tables be constexpr.
struct NamedKey {
    const char* name;
    int32_t id;
};

// The ids are written as numbers, not as the header's constants, so the compiler does not notice
// when the two differ: renumbering a key there means changing its row here. The rows ascend with
// gaps. 26061 to 26063 and 26110 to 26112 stand in the table of reals, and 26067 has no row
// because that key has no name. Ids from 26070 upwards have no constant in the header. The array's
// length is deduced, so a new row needs no count changed.
constexpr std::array kIntKeyNames{
    NamedKey{"kMilitaryBiasKey", 26001},
    NamedKey{"kMilitaryRatioKey", 26002},
    NamedKey{"kProductionRatioKey", 26003},
    NamedKey{"kDestinyBiasKey", 26004},
    NamedKey{"kCultureRatioKey", 26005},
    NamedKey{"kDestinyRatioKey", 26006},
    NamedKey{"kPoliticalBiasKey", 26007},
    NamedKey{"kPoliticalWinRatioKey", 26008},
    NamedKey{"kPoliticalInfRatioKey", 26009},
    NamedKey{"kCohesionConstantKey", 26010},
    NamedKey{"kOverallFriendlyFleetStrengthKey", 26011},
    NamedKey{"kOverallEnemyFleetStrengthKey", 26012},
    NamedKey{"kOverallFriendlyProductionKey", 26013},
    NamedKey{"kOverallEnemyProductionKey", 26014},
    NamedKey{"kOverallFriendlyCultureKey", 26015},
    NamedKey{"kOverallEnemyCultureKey", 26016},
    NamedKey{"kOverallFriendlyDestinyKey", 26017},
    NamedKey{"kOverallEnemyDestinyKey", 26018},
    NamedKey{"kAccessDataKey", 26019},
    NamedKey{"kHWProximityModKey", 26020},
    NamedKey{"kVXProximityModKey", 26021},
    NamedKey{"kEHWProximityModKey", 26022},
    NamedKey{"kBasePlanetaryValuesKey", 26023},
    NamedKey{"kMDHWDefenseKey", 26024},
    NamedKey{"kMOHWDefenseKey", 26025},
    NamedKey{"kDOHWDefenseKey", 26026},
    NamedKey{"kDMHWDefenseKey", 26027},
    NamedKey{"kPHWDefenseKey", 26028},
    NamedKey{"kESAPModKey", 26029},
    NamedKey{"kMOVXDominationKey", 26030},
    NamedKey{"kMDVXDominationKey", 26031},
    NamedKey{"kDMVXDominationKey", 26032},
    NamedKey{"kDOVXDominationKey", 26033},
    NamedKey{"kPVXDominationKey", 26034},
    NamedKey{"kMOToFriendlyCultureKey", 26035},
    NamedKey{"kMOToFriendlyBPKey", 26036},
    NamedKey{"kMOToEnemyCultureKey", 26037},
    NamedKey{"kMOToEnemyBPKey", 26038},
    NamedKey{"kMDToFriendlyCultureKey", 26039},
    NamedKey{"kMDToFriendlyBPKey", 26040},
    NamedKey{"kMDToEnemyCultureKey", 26041},
    NamedKey{"kMDToEnemyBPKey", 26042},
    NamedKey{"kDOToFriendlyCultureKey", 26043},
    NamedKey{"kDOToFriendlyBPKey", 26044},
    NamedKey{"kDOToEnemyCultureKey", 26045},
    NamedKey{"kDOToEnemyBPKey", 26046},
    NamedKey{"kDMToFriendlyCultureKey", 26047},
    NamedKey{"kDMToFriendlyBPKey", 26048},
    NamedKey{"kDMToEnemyCultureKey", 26049},
    NamedKey{"kPToFriendlyCultureKey", 26050},
    NamedKey{"kPToFriendlyBPKey", 26051},
    NamedKey{"kPToEnemyCultureKey", 26052},
    NamedKey{"kPToEnemyBPKey", 26053},
    NamedKey{"kIndustrialPlanetValueKey", 26054},
    NamedKey{"kArtifactPlanetValueKey", 26055},
    NamedKey{"kBarrenPlanetValueKey", 26056},
    NamedKey{"kNebulaValueKey", 26057},
    NamedKey{"kAsteroidValueKey", 26058},
    NamedKey{"kWormholeValueKey", 26059},
    NamedKey{"kThreatDataKey", 26060},
    NamedKey{"kStrategicPlanetaryValuesKey", 26064},
    NamedKey{"kEnemyStrengthDataKey", 26065},
    NamedKey{"kRequiredFleetStrengthKey", 26066},
    NamedKey{"kRequiredInfluenceKey", 26068},
    NamedKey{"kUnachievableKey", 26069},
    NamedKey{"kMOScoutValueKey", 26070},
    NamedKey{"kMOCruiserValueKey", 26071},
    NamedKey{"kMOCitizenValueKey", 26072},
    NamedKey{"kMOBomberValueKey", 26073},
    NamedKey{"kMDScoutValueKey", 26074},
    NamedKey{"kMDCruiserValueKey", 26075},
    NamedKey{"kMDCitizenValueKey", 26076},
    NamedKey{"kMDBomberValueKey", 26077},
    NamedKey{"kDOScoutValueKey", 26078},
    NamedKey{"kDOCruiserValueKey", 26079},
    NamedKey{"kDOCitizenValueKey", 26080},
    NamedKey{"kDOBomberValueKey", 26081},
    NamedKey{"kDMScoutValueKey", 26082},
    NamedKey{"kDMCruiserValueKey", 26083},
    NamedKey{"kDMCitizenValueKey", 26084},
    NamedKey{"kDMBomberValueKey", 26085},
    NamedKey{"kPScoutValueKey", 26086},
    NamedKey{"kPCruiserValueKey", 26087},
    NamedKey{"kPCitizenValueKey", 26088},
    NamedKey{"kPBomberValueKey", 26089},
    NamedKey{"kScoutWeightPerScoutKey", 26090},
    NamedKey{"kCruiserWeightPerScoutKey", 26091},
    NamedKey{"kCitizenWeightPerScoutKey", 26092},
    NamedKey{"kBomberWeightPerScoutKey", 26093},
    NamedKey{"kScoutWeightPerCruiserKey", 26094},
    NamedKey{"kCruiserWeightPerCruiserKey", 26095},
    NamedKey{"kCitizenWeightPerCruiserKey", 26096},
    NamedKey{"kBomberWeightPerCruiserKey", 26097},
    NamedKey{"kScoutWeightPerCitizenKey", 26098},
    NamedKey{"kCruiserWeightPerCitizenKey", 26099},
    NamedKey{"kCitizenWeightPerCitizenKey", 26100},
    NamedKey{"kBomberWeightPerCitizenKey", 26101},
    NamedKey{"kScoutWeightPerBomberKey", 26102},
    NamedKey{"kCruiserWeightPerBomberKey", 26103},
    NamedKey{"kCitizenWeightPerBomberKey", 26104},
    NamedKey{"kBomberWeightPerBomberKey", 26105},
    NamedKey{"kIgnoresVXTransportKey", 26106},
    NamedKey{"kAllowsNormalVXTaskKey", 26107},
    NamedKey{"kEarlyGameCruiserModKey", 26108},
    NamedKey{"kWantedToBuildKey", 26109},
    NamedKey{"kTaskRandomFactorKey", 26113},
    NamedKey{"kTurnToMaximizeFriendlyEfficiencyKey", 26114},
    NamedKey{"kBreakBlockadeValueKey", 26115},
};

// The ratios of the assessment are written every turn and named with the
// integer keys; these six are the tuning values written as reals.
constexpr std::array kFloatKeyNames{
    NamedKey{"kNeutralPlanetRatioKey", 26061},         NamedKey{"kFriendlyPlanetRatioKey", 26062},
    NamedKey{"kEnemyPlanetRatioKey", 26063},           NamedKey{"kRequiredFleetAssetsModKey", 26110},
    NamedKey{"kWantedFleetAssetsModKey", 26111},       NamedKey{"kEnemyPresenceToGarrisonModKey", 26112},
};

// N is deduced from the table, which lets the long integer table and the six reals share one body.
template <size_t N>
void fillNames(const std::array<NamedKey, N>& table, std::map<std::string, int32_t>& names)
{
    // Assignment through operator[] adds a missing name and overwrites the id of one already
    // present; "kCohesionConstantKey" ends up at 26010 either way. Other entries of the map stay,
    // so filling the same map twice changes nothing further.
    for (const NamedKey& key : table)
        names[key.name] = key.id;
}

} // namespace

namespace VXAIValueKeys {

// The map is not cleared first, so a caller who wants integer names alone has to pass an empty
// one.
void fillIntKeyNames(std::map<std::string, int32_t>& names)
{
    fillNames(kIntKeyNames, names);
}

// Filling one map with both sets works without clashes, but the map then no longer shows which
// names stand for reals.
void fillFloatKeyNames(std::map<std::string, int32_t>& names)
{
    fillNames(kFloatKeyNames, names);
}

} // namespace VXAIValueKeys
