/*
 * Gives the numeric keys under which the computer opponent's values are stored and looked up,
 * together with two functions that list key names for code that meets them as text. The constants
 * run without a gap from 26001 to 26069. The name tables behind the two functions are kept
 * separately and repeat these numbers, so a key added, renamed or renumbered here needs the same
 * change there.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>

// The keys of the computer opponent's value store: its tuning values and
// the results of each turn's assessment. Reals are stored times 100.
namespace VXAIValueKeys {

constexpr int32_t kMilitaryBiasKey = 26001;
// This key and the other ratio keys up to 26009 are listed with the integer names, although their
// names suggest reals.
constexpr int32_t kMilitaryRatioKey = 26002;
constexpr int32_t kProductionRatioKey = 26003;
constexpr int32_t kDestinyBiasKey = 26004;
constexpr int32_t kCultureRatioKey = 26005;
constexpr int32_t kDestinyRatioKey = 26006;
constexpr int32_t kPoliticalBiasKey = 26007;
constexpr int32_t kPoliticalWinRatioKey = 26008;
constexpr int32_t kPoliticalInfRatioKey = 26009;
constexpr int32_t kCohesionConstantKey = 26010;
constexpr int32_t kOverallFriendlyFleetStrengthKey = 26011;
constexpr int32_t kOverallEnemyFleetStrengthKey = 26012;
constexpr int32_t kOverallFriendlyProductionKey = 26013;
constexpr int32_t kOverallEnemyProductionKey = 26014;
constexpr int32_t kOverallFriendlyCultureKey = 26015;
constexpr int32_t kOverallEnemyCultureKey = 26016;
constexpr int32_t kOverallFriendlyDestinyKey = 26017;
constexpr int32_t kOverallEnemyDestinyKey = 26018;
constexpr int32_t kAccessDataKey = 26019;
constexpr int32_t kHWProximityModKey = 26020;
constexpr int32_t kVXProximityModKey = 26021;
constexpr int32_t kEHWProximityModKey = 26022;
constexpr int32_t kBasePlanetaryValuesKey = 26023;
constexpr int32_t kMDHWDefenseKey = 26024;
constexpr int32_t kMOHWDefenseKey = 26025;
constexpr int32_t kDOHWDefenseKey = 26026;
constexpr int32_t kDMHWDefenseKey = 26027;
constexpr int32_t kPHWDefenseKey = 26028;
constexpr int32_t kESAPModKey = 26029;
constexpr int32_t kMOVXDominationKey = 26030;
constexpr int32_t kMDVXDominationKey = 26031;
constexpr int32_t kDMVXDominationKey = 26032;
constexpr int32_t kDOVXDominationKey = 26033;
constexpr int32_t kPVXDominationKey = 26034;
constexpr int32_t kMOToFriendlyCultureKey = 26035;
constexpr int32_t kMOToFriendlyBPKey = 26036;
constexpr int32_t kMOToEnemyCultureKey = 26037;
constexpr int32_t kMOToEnemyBPKey = 26038;
constexpr int32_t kMDToFriendlyCultureKey = 26039;
constexpr int32_t kMDToFriendlyBPKey = 26040;
constexpr int32_t kMDToEnemyCultureKey = 26041;
constexpr int32_t kMDToEnemyBPKey = 26042;
constexpr int32_t kDOToFriendlyCultureKey = 26043;
constexpr int32_t kDOToFriendlyBPKey = 26044;
constexpr int32_t kDOToEnemyCultureKey = 26045;
constexpr int32_t kDOToEnemyBPKey = 26046;
// This group has three ids where the MO, MD, DO and P groups have four: it has no enemy BP key,
// and 26050 already belongs to the next group. An id therefore cannot be worked out by stepping
// four at a time from one group to another.
constexpr int32_t kDMToFriendlyCultureKey = 26047;
constexpr int32_t kDMToFriendlyBPKey = 26048;
constexpr int32_t kDMToEnemyCultureKey = 26049;
constexpr int32_t kPToFriendlyCultureKey = 26050;
constexpr int32_t kPToFriendlyBPKey = 26051;
constexpr int32_t kPToEnemyCultureKey = 26052;
constexpr int32_t kPToEnemyBPKey = 26053;
constexpr int32_t kIndustrialPlanetValueKey = 26054;
constexpr int32_t kArtifactPlanetValueKey = 26055;
constexpr int32_t kBarrenPlanetValueKey = 26056;
constexpr int32_t kNebulaValueKey = 26057;
constexpr int32_t kAsteroidValueKey = 26058;
constexpr int32_t kWormholeValueKey = 26059;
constexpr int32_t kThreatDataKey = 26060;
// The three planet ratios from here to 26063 are listed by fillFloatKeyNames, while their
// neighbours on both sides are integer keys.
constexpr int32_t kNeutralPlanetRatioKey = 26061;
constexpr int32_t kFriendlyPlanetRatioKey = 26062;
constexpr int32_t kEnemyPlanetRatioKey = 26063;
constexpr int32_t kStrategicPlanetaryValuesKey = 26064;
constexpr int32_t kEnemyStrengthDataKey = 26065;
constexpr int32_t kRequiredFleetStrengthKey = 26066;
// Per planet; it has no name, so neither the record nor tuning text sets it.
constexpr int32_t kWantedFleetStrengthKey = 26067;
constexpr int32_t kRequiredInfluenceKey = 26068;
constexpr int32_t kUnachievableKey = 26069;

// Adds the names of the keys read as integers, respectively as reals, with
// their ids.
void fillIntKeyNames(std::map<std::string, int32_t>& names);
// Both functions add to the map they are given and keep its other entries; a name already present
// gets the id from the table.
void fillFloatKeyNames(std::map<std::string, int32_t>& names);

} // namespace VXAIValueKeys
