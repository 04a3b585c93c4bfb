/*
 * Works out a base worth for each node in play and stores the results as one map, which
 * tqMinorPlanetValue later scales. baseValuations computes the homeworld and Vexhall figures once,
 * then gives other nodes the sum of a value for their type, a modifier for the seat's course and
 * three distance modifiers. The course in mStrategy and mSubStrategy selects the tuning keys, so
 * it must be settled before the valuation runs. Distance is charged at a fixed cost per step of
 * route length, and an unset tuning key reads as 0 and so drops its term.
 */
#include "rules/controller/vxaicontroller.h"

#include "rules/controller/vxaivaluekeys.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"

#include <algorithm>

using namespace VXAIValueKeys;

namespace {

// An integer flag that takes a node out of the seat's valuation.
constexpr int32_t kExcludedFromValuationKey = 20806;
constexpr int32_t kAsteroidsSystem = 20006;
constexpr int32_t kNebulaSystem = 20007;
constexpr int32_t kWormholeSystem = 20008;
constexpr int32_t kOtherWormholeSystem = 20009;
constexpr int32_t kRouteLengthCost = 5;

bool isPlanetSystem(VXCard* node)
{
    return node->isSystemType(VXCard::kIndustrialSystem) || node->isSystemType(VXCard::kArtifactSystem);
}

int32_t homePlanetOf(VXGame* game, int32_t playerID)
{
    // A player that is missing or of another type gives 0 instead of a planet id.
    auto* player = dynamic_cast<VXPlayer*>(game->getPlayer(playerID));
    return player ? player->getHomePlanetID() : 0;
}

} // namespace

// Lowers a value by 5 for each unit of route length: 40 over a length of 3 becomes 25. An empty
// route or a length of 0 leaves the value as it is. The result can fall below zero, so callers
// apply their own floor.
int32_t VXAIController::valueLessRoute(int32_t value, int32_t fromID, int32_t toID) const
{
    const std::vector<int32_t> route = getPathBetween(fromID, toID, -1);
    const int32_t length = getRouteLength(route);
    if (!route.empty() && length > 0)
        value -= kRouteLengthCost * length;
    return value;
}

int32_t VXAIController::inherentValue(VXCard* node) const
{
    switch (node->getIntegerProperty(VXCard::kSystemTypeKey)) {
    case VXCard::kArtifactSystem:
        return getIntValue(kArtifactPlanetValueKey);
    case VXCard::kIndustrialSystem:
        return getIntValue(kIndustrialPlanetValueKey);
    case VXCard::kBarrenSystem:
        return getIntValue(kBarrenPlanetValueKey);
    case kAsteroidsSystem:
        return getIntValue(kAsteroidValueKey);
    case kNebulaSystem:
        return getIntValue(kNebulaValueKey);
    case kWormholeSystem:
    case kOtherWormholeSystem:
        return getIntValue(kWormholeValueKey);
    // Other types, the Vexhall among them, have no inherent value; baseValuations values the
    // Vexhall separately.
    default:
        return 0;
    }
}

// Picks four tuning keys by the seat's course, then multiplies the key for the node's side by its
// culture and its production. A course that matches none of the groups gives 0.
int32_t VXAIController::getStrategyModToBaseValue(VXCard* node)
{
    aiLog("getStrategyModToBaseValue %d (%s)", node->getElementID(),
          aiCardNameForLog(mGame, node->getElementID()).c_str());
    // Friendly culture, friendly BP, enemy culture, enemy BP.
    struct Keys {
        int32_t friendlyCulture, friendlyBP, enemyCulture, enemyBP;
    };
    Keys keys{};
    // The military and destiny courses need a matching sub-strategy as well, while the political
    // course uses one group whatever the sub-strategy is.
    if (mStrategy == kMilitaryStrategy && mSubStrategy == kOffensiveMilitarySubStrategy)
        keys = {kMOToFriendlyCultureKey, kMOToFriendlyBPKey, kMOToEnemyCultureKey, kMOToEnemyBPKey};
    else if (mStrategy == kMilitaryStrategy && mSubStrategy == kDefensiveMilitarySubStrategy)
        keys = {kMDToFriendlyCultureKey, kMDToFriendlyBPKey, kMDToEnemyCultureKey, kMDToEnemyBPKey};
    else if (mStrategy == kDestinyStrategy && mSubStrategy == kOffensiveDestinySubStrategy)
        keys = {kDOToFriendlyCultureKey, kDOToFriendlyBPKey, kDOToEnemyCultureKey, kDOToEnemyBPKey};
    // The maintenance group has no enemy-BP key of its own.
    else if (mStrategy == kDestinyStrategy && mSubStrategy == kMaintanenceDestinySubStrategy)
        keys = {kDMToFriendlyCultureKey, kDMToFriendlyBPKey, kDMToEnemyCultureKey, kMDToEnemyBPKey};
    else if (mStrategy == kPoliticalStrategy)
        keys = {kPToFriendlyCultureKey, kPToFriendlyBPKey, kPToEnemyCultureKey, kPToEnemyBPKey};
    else
        return 0;
    // Anything the seat does not control counts as enemy here, so neutral planets take the enemy
    // keys too.
    const bool friendly = node->getControllerPlayerID() == mPlayerID;
    const int32_t culture = node->getAttributeValue(VXCard::kCultureKey, nullptr);
    const int32_t production = node->getAttributeValue(VXCard::kProductionKey, nullptr);
    int32_t modifier = 0;
    // Culture 2 with a tuned 15 adds 30. An attribute of 0 or less adds nothing, so a negative one
    // cannot turn a bonus into a penalty.
    if (culture > 0)
        modifier += getIntValue(friendly ? keys.friendlyCulture : keys.enemyCulture) * culture;
    if (production > 0)
        modifier += getIntValue(friendly ? keys.friendlyBP : keys.enemyBP) * production;
    return modifier;
}

// Adds a tuned defence figure for the course to a bonus for the best placed enemy industrial
// planet. The bonus is a maximum and not a sum, so further enemy planets do not raise the result.
int32_t VXAIController::homeworldBaseValue()
{
    int32_t defence = 0;
    if (mStrategy == kMilitaryStrategy && mSubStrategy == kDefensiveMilitarySubStrategy)
        defence = getIntValue(kMDHWDefenseKey);
    else if (mStrategy == kMilitaryStrategy && mSubStrategy == kOffensiveMilitarySubStrategy)
        defence = getIntValue(kMOHWDefenseKey);
    else if (mStrategy == kDestinyStrategy && mSubStrategy == kOffensiveDestinySubStrategy)
        defence = getIntValue(kDOHWDefenseKey);
    else if (mStrategy == kDestinyStrategy && mSubStrategy == kMaintanenceDestinySubStrategy)
        defence = getIntValue(kDMHWDefenseKey);
    else if (mStrategy == kPoliticalStrategy)
        defence = getIntValue(kPHWDefenseKey);
    const int32_t modifier = getIntValue(kESAPModKey);
    // Starting at 0 keeps the bonus from becoming a penalty when each route is too long or no
    // enemy holds such a planet.
    int32_t best = 0;
    for (VXCard* card : getCardsInPlay()) {
        const int32_t controller = card->getControllerPlayerID();
        // Neutral and absent controllers are left out, so only planets held by an active opponent
        // count.
        if (!card->isCardType(VXCard::kNodeType) || !card->isSystemType(VXCard::kIndustrialSystem)
            || controller == mPlayerID || mGame->isNeutralOrAbsent(controller))
            continue;
        const int32_t length = getRouteLength(getPathBetween(card->getElementID(), homePlanetOf(mGame, controller), -1));
        // With a modifier of 60, a length of 4 gives 60 - 20 = 40, and from length 12 on nothing
        // is left.
        best = std::max(best, modifier - kRouteLengthCost * length);
    }
    return defence + best;
}

// Adds a tuned figure for the course to a bonus that climbs steeply as the vote comes near.
int32_t VXAIController::vexhallBaseValue()
{
    int32_t domination = 0;
    if (mStrategy == kMilitaryStrategy && mSubStrategy == kOffensiveMilitarySubStrategy)
        domination = getIntValue(kMOVXDominationKey);
    else if (mStrategy == kMilitaryStrategy && mSubStrategy == kDefensiveMilitarySubStrategy)
        domination = getIntValue(kMDVXDominationKey);
    else if (mStrategy == kDestinyStrategy && mSubStrategy == kMaintanenceDestinySubStrategy)
        domination = getIntValue(kDMVXDominationKey);
    else if (mStrategy == kDestinyStrategy && mSubStrategy == kOffensiveDestinySubStrategy)
        domination = getIntValue(kDOVXDominationKey);
    else if (mStrategy == kPoliticalStrategy)
        domination = getIntValue(kPVXDominationKey);
    // The turns before the council's vote, the sixth of each cycle.
    switch ((mGame->getTurnNumber() - 1) % 6) {
    case 2:
        return domination + 25;
    case 3:
        return domination + 75;
    case 4:
        return domination + 215;
    case 5:
        return domination + 675;
    default:
        return domination;
    }
}

// Favours minor industrial and artifact planets near the seat's own home planet.
int32_t VXAIController::proximityModifier(VXCard* node) const
{
    const int32_t modifier = getIntValue(kHWProximityModKey);
    // A modifier of 0 switches the term off and spares the path search for each node.
    if (modifier == 0 || !node->hasKeyword(VXCard::kMinorKeyword) || !isPlanetSystem(node))
        return 0;
    // The floor of 0 means that a distant planet merely gets no bonus: a modifier of 20 is used up
    // at length 4.
    return std::max(valueLessRoute(modifier, node->getElementID(), homePlanetOf(mGame, mPlayerID)), 0);
}

// Works like proximityModifier but measures to the Vexhall and leaves artifact planets out.
int32_t VXAIController::vexhallProximityModifier(VXCard* node, int32_t vexhallID) const
{
    const int32_t modifier = getIntValue(kVXProximityModKey);
    if (modifier == 0 || !node->hasKeyword(VXCard::kMinorKeyword) || !node->isSystemType(VXCard::kIndustrialSystem))
        return 0;
    return std::max(valueLessRoute(modifier, node->getElementID(), vexhallID), 0);
}

// Draws an offensive military seat toward planets close to enemy homeworlds. Homeworlds themselves
// are left out, and unlike the other two distance terms it does not ask for the minor keyword.
int32_t VXAIController::enemyHomeworldModifier(VXCard* node) const
{
    const int32_t modifier = getIntValue(kEHWProximityModKey);
    if (modifier == 0 || !isPlanetSystem(node) || node->hasKeyword(VXCard::kHomeworldKeyword)
        || mSubStrategy != kOffensiveMilitarySubStrategy)
        return 0;
    int32_t highest = 0;
    for (const Player* player : mGame->getPlayers()) {
        const int32_t playerID = player->getPlayerID();
        if (playerID == mPlayerID || mGame->isNeutralOrAbsent(playerID))
            continue;
        // Only the best result counts. With a modifier of 50 and lengths 4 and 7 to two
        // homeworlds, the candidates are 30 and 15, and 30 is kept.
        highest = std::max(highest, valueLessRoute(modifier, node->getElementID(), homePlanetOf(mGame, playerID)));
    }
    return highest;
}

void VXAIController::baseValuations()
{
    aiLog("baseValuations");
    const std::vector<VXCard*> cards = getCardsInPlay();
    const auto vexhall = std::find_if(cards.begin(), cards.end(),
                                      [](VXCard* card) { return card->isSystemType(VXCard::kVexhallSystem); });
    // Without a Vexhall in play the id is 0, and that is what vexhallProximityModifier then
    // receives as its destination.
    const int32_t vexhallID = vexhall == cards.end() ? 0 : (*vexhall)->getElementID();
    // Both figures are the same for the whole pass, so they are worked out before the loop; the
    // homeworld one searches a path for each enemy industrial planet.
    const int32_t homeworldValue = homeworldBaseValue();
    const int32_t vexhallValue = vexhallBaseValue();
    aiLog("baseValuationForHomeworld: %d", homeworldValue);
    aiLog("baseValuationForVX: %d", vexhallValue);
    IntIntMap values;
    for (VXCard* node : cards) {
        if (!node->isCardType(VXCard::kNodeType))
            continue;
        int32_t value = 0;
        // The exclusion comes first and so overrides even the homeworld and the Vexhall. The node
        // still gets an entry of 0, which tqMinorPlanetValue raises to 1 before scaling.
        if (node->getIntegerProperty(kExcludedFromValuationKey) != 0) {
            value = 0;
        } else if (node->hasKeyword(VXCard::kHomeworldKeyword) && node->getControllerPlayerID() == mPlayerID) {
            // Only the seat's own homeworld takes this figure; one held by another player is
            // valued by the sum below.
            value = homeworldValue;
        } else if (node->isSystemType(VXCard::kVexhallSystem)) {
            value = vexhallValue;
        } else {
            const int32_t inherent = inherentValue(node);
            const int32_t strategy = getStrategyModToBaseValue(node);
            const int32_t proximity = proximityModifier(node);
            const int32_t vexhallProximity = vexhallProximityModifier(node, vexhallID);
            const int32_t highest = enemyHomeworldModifier(node);
            value = inherent + strategy + proximity + vexhallProximity + highest;
            aiLog("final_value (%d) = inherent_value (%d) + strategy_mod (%d) + proximity_mod (%d) + vx_prox_mod (%d) "
                  "+ highestMod (%d)",
                  value, inherent, strategy, proximity, vexhallProximity, highest);
        }
        values[node->getElementID()] = value;
    }
    if (mLogging)
        aiLog("basePlanetaryValues: %s", aiDescribeValueMap(mGame, values).c_str());
    setMapValue(kBasePlanetaryValuesKey, values);
}
