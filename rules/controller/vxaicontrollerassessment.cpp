/*
 * Judges the state of the match for the computer seat and picks the strategy and sub-strategy its
 * later valuations follow. globalAssessment drives everything: the data collection writes totals,
 * ratios and per-node maps into the value store, then the threshold checks and lottery weights
 * read them back, so the collection has to run first. A threshold is a small number of turns, with
 * 0 meaning no urgency; if one is set it decides the strategy directly, otherwise a weighted
 * lottery does. The sub-strategy follows from the strategy, and both are handed to setStrategy
 * together.
 */
#include "rules/controller/vxaicontroller.h"

#include "common/all/hverror.h"
#include "rules/controller/vxaivaluekeys.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxlanegraph.h"
#include "rules/game/vxplayer.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace VXAIValueKeys;

namespace {

// Keeps every strategy in the lottery: a balanced match can bring a weight close to its bias
// alone, and the political sum can even turn negative.
constexpr float kStrategyWeightFloor = 10.0f;
constexpr int32_t kDestinySubStrategyFloor = 5;

// Destiny and power are read from the player's holder card; a player without one counts as 0
// instead of failing.
int32_t holderValue(const Player* player, int32_t key)
{
    Card* holder = player->getHolderCard();
    return holder ? holder->getAttributeValue(key, nullptr) : 0;
}

// Friendly over enemy, each raised to at least 1.
double raisedRatio(int32_t friendly, int32_t enemy)
{
    // Raising both sides avoids a division by zero and makes two empty sides even: 0 against 0
    // gives 1, 12 against 0 gives 12, and 0 against 12 gives 1/12.
    return static_cast<double>(std::max(friendly, 1)) / std::max(enemy, 1);
}

// Compares the seat's power with the highest power of another player, 1.0 meaning even. The zero
// cases are handled one by one because a plain quotient would divide by zero or lose the size of
// the other side's power.
double politicalWinRatio(int32_t power, int32_t otherPower)
{
    if (power == 0 && otherPower == 0)
        return 1.0;
    // Power is not 0 here, so a power of 1 against none gives 2 and stays distinct from the even
    // result of 1.
    if (otherPower == 0)
        return power + 1;
    // With no power of its own the seat's ratio still drops as the other's grows: 1 gives 0.30, 2
    // gives 0.05, and from 3 on it is negative. strategyWeights uses the distance from 1, so a
    // negative ratio simply weighs more.
    if (power == 0)
        return 0.55 - otherPower * 0.25;
    return static_cast<double>(power) / otherPower;
}

double politicalInfluenceRatio(int32_t influence, int32_t otherInfluence)
{
    if (influence == 0 && otherInfluence == 0)
        return 1.0;
    if (otherInfluence == 0)
        return influence;
    // A fixed low ratio, whatever the size of the other influence; a quotient would give 0 here.
    if (influence == 0)
        return 0.05;
    return static_cast<double>(influence) / otherInfluence;
}

} // namespace

// Works in three passes: cards in play for the fleet, production, culture and influence totals,
// players for destiny and power, then nodes for the access, threat and enemy strength maps. Enemy
// fleets, production and culture are summed over all opponents, while destiny, power and influence
// take the strongest single opponent.
void VXAIController::globalAssessmentDataCollection()
{
    aiLog("globalAssessmentDataCollection");
    int32_t friendlyFleet = 0, enemyFleet = 0, friendlyProduction = 0, enemyProduction = 0;
    int32_t friendlyCulture = 0, enemyCulture = 0;
    std::map<int32_t, int32_t> vexhallInfluence;
    const std::vector<VXCard*> cards = getCardsInPlay();
    for (VXCard* card : cards) {
        const int32_t controller = card->getControllerPlayerID();
        // Cards of the neutral seat count for neither side. This also skips a neutral Vexhall,
        // which leaves the influence map empty and so the influence ratio at 1.0.
        if (mGame->isNeutralOrAbsent(controller))
            continue;
        const bool friendly = controller == mPlayerID;
        if (card->isCardType(VXCard::kShipType)) {
            const int32_t strength = card->getAttributeValue(VXCard::kCombatStrengthKey, nullptr)
                                     + card->getAttributeValue(VXCard::kDurabilityKey, nullptr);
            (friendly ? friendlyFleet : enemyFleet) += strength;
        } else if (card->isCardType(VXCard::kNodeType)) {
            (friendly ? friendlyProduction : enemyProduction) +=
                card->getAttributeValue(VXCard::kProductionKey, nullptr);
            (friendly ? friendlyCulture : enemyCulture) += card->getAttributeValue(VXCard::kCultureKey, nullptr);
            if (card->isSystemType(VXCard::kVexhallSystem))
                vexhallInfluence = card->getInfluenceMap(nullptr);
        }
    }

    // The extreme start values are replaced by the first player compared, so negative destinies
    // are handled as well.
    int32_t destiny = 0, power = 0, smallestDestiny = 9999, otherDestiny = -9999, otherPower = -9999;
    for (const Player* player : mGame->getPlayers()) {
        if (mGame->isNeutralOrAbsent(player->getPlayerID()))
            continue;
        const int32_t playerDestiny = holderValue(player, VXCard::kDestinyKey);
        const int32_t playerPower = holderValue(player, VXCard::kPowerKey);
        smallestDestiny = std::min(smallestDestiny, playerDestiny);
        if (player->getPlayerID() == mPlayerID) {
            destiny = playerDestiny;
            power = playerPower;
        } else {
            otherDestiny = std::max(otherDestiny, playerDestiny);
            otherPower = std::max(otherPower, playerPower);
        }
    }
    const double winRatio = politicalWinRatio(power, otherPower);
    aiLog("PoliticalWinRatio: %f", winRatio);
    setFloatValue(kPoliticalWinRatioKey, winRatio);
    // Shifts all destinies so that the lowest becomes 10, which keeps the ratio meaningful for
    // zero or negative values. Destinies of 4 and -2 give an adjustment of 12, hence 16 and 10.
    // Only the ratio and the trace use the shifted numbers; the stored destinies stay as they are.
    const int32_t adjustment = 10 - smallestDestiny;

    setIntValue(kOverallFriendlyFleetStrengthKey, friendlyFleet);
    aiLog("friendlyOverallFleetStr: %d", friendlyFleet);
    setIntValue(kOverallEnemyFleetStrengthKey, enemyFleet);
    aiLog("enemyOverallFleetStr: %d", enemyFleet);
    setIntValue(kOverallFriendlyProductionKey, friendlyProduction);
    aiLog("friendlyOverallProduction: %d", friendlyProduction);
    setIntValue(kOverallEnemyProductionKey, enemyProduction);
    aiLog("enemyOverallProduction: %d", enemyProduction);
    setIntValue(kOverallFriendlyCultureKey, friendlyCulture);
    aiLog("friendlyOverallCulture %d", friendlyCulture);
    setIntValue(kOverallEnemyCultureKey, enemyCulture);
    aiLog("enemyOverallCulture %d", enemyCulture);
    setIntValue(kOverallFriendlyDestinyKey, destiny);
    aiLog("friendlyOverallDestiny %d, adjusted=%d", destiny, destiny + adjustment);
    setIntValue(kOverallEnemyDestinyKey, otherDestiny);
    aiLog("enemyOverallDestiny %d, adjusted=%d", otherDestiny, otherDestiny + adjustment);

    int32_t influence = 0, otherInfluence = 0;
    // Opponents' influence is not added up: with 3 for the seat and 2 and 4 for two others, the
    // ratio is 3 / 4.
    for (const auto& [playerID, value] : vexhallInfluence) {
        if (playerID == mPlayerID)
            influence = value;
        else
            otherInfluence = std::max(otherInfluence, value);
    }
    setFloatValue(kPoliticalInfRatioKey, politicalInfluenceRatio(influence, otherInfluence));
    setFloatValue(kMilitaryRatioKey, raisedRatio(friendlyFleet, enemyFleet));
    setFloatValue(kProductionRatioKey, raisedRatio(friendlyProduction, enemyProduction));
    setFloatValue(kCultureRatioKey, raisedRatio(friendlyCulture, enemyCulture));
    // At least 10 whenever another player was counted, since no destiny is below the smallest one.
    const int32_t divisor = otherDestiny + adjustment;
    setFloatValue(kDestinyRatioKey,
                  divisor == 0 ? 1.0 : static_cast<double>(destiny + adjustment) / divisor);

    IntIntMap access, threat, enemyStrength;
    // The ship list and the lane graph are built once and shared by all nodes, so the reach
    // calculations need not list the ships again for each planet.
    const std::vector<VXCard*> ships = getShipsInPlay();
    VXLaneGraph lanes(mGame);
    // Neutral nodes are included here, unlike in the totals above, so the maps have an entry for
    // each node in play.
    for (VXCard* card : cards) {
        if (!card->isCardType(VXCard::kNodeType))
            continue;
        const int32_t nodeID = card->getElementID();
        access[nodeID] = getAccessValue(nodeID, ships, lanes);
        threat[nodeID] = getThreatValue(nodeID, ships, lanes);
        enemyStrength[nodeID] = getEnemyStrengthWithin(nodeID, 1, ships, lanes);
    }
    // The descriptions are built before aiLog is entered, so this check saves that work when the
    // trace is off.
    if (mLogging) {
        aiLog("AccessData: %s", aiDescribeValueMap(mGame, access).c_str());
        aiLog("threatData: %s", aiDescribeValueMap(mGame, threat).c_str());
        aiLog("enemyStrData: %s", aiDescribeValueMap(mGame, enemyStrength).c_str());
    }
    setMapValue(kAccessDataKey, access);
    setMapValue(kThreatDataKey, threat);
    setMapValue(kEnemyStrengthDataKey, enemyStrength);
}

// Answers the first of the next three turns in which the enemy strength that can reach the home
// planet exceeds the seat's access there, or 0 if none does. It relies on the access map stored by
// this turn's data collection; a home planet missing from it counts as access 0.
int32_t VXAIController::gaMilitaryThreshold()
{
    aiLog("gaMilitaryThreshold");
    auto* player = dynamic_cast<VXPlayer*>(mGame->getPlayer(mPlayerID));
    hv_assert(player);
    const int32_t home = player->getHomePlanetID();
    const IntIntMap access = getMapValue(kAccessDataKey);
    const auto found = access.find(home);
    const int32_t homeAccess = found == access.end() ? 0 : found->second;
    const std::vector<VXCard*> ships = getShipsInPlay();
    VXLaneGraph lanes(mGame);
    // Counting upward makes the nearest danger win, and equal strength is not yet a danger: with
    // access 10 and enemy strengths of 6, 10 and 14 the answer is 3.
    for (int32_t turns = 1; turns <= 3; ++turns) {
        if (getEnemyStrengthWithin(home, turns, ships, lanes) > homeAccess)
            return turns;
    }
    return 0;
}

int32_t VXAIController::gaDestinyThreshold()
{
    aiLog("gaDestinyThreshold");
    std::map<int32_t, int32_t> culture;
    for (VXCard* card : getCardsInPlay())
        culture[card->getControllerPlayerID()] += card->getAttributeValue(VXCard::kCultureKey, nullptr);
    int32_t leader = 0, top = 0, runnerUp = 0;
    for (const Player* player : mGame->getPlayers()) {
        if (mGame->isNeutralOrAbsent(player->getPlayerID()))
            continue;
        const int32_t total = culture[player->getPlayerID()];
        if (total > top) {
            leader = player->getPlayerID();
            runnerUp = top;
            top = total;
        }
    }
    const int32_t lead = top - runnerUp;
    const Player* leading = mGame->getPlayer(leader);
    if (lead == 0 || !leading)
        return 0;
    const int32_t leaderDestiny = holderValue(leading, VXCard::kDestinyKey);
    // Integer division drops the remainder: a leader at destiny 12 with a lead of 5 gives 18 / 5 =
    // 3.
    const int32_t turnsToWin = (30 - leaderDestiny) / lead;
    if (turnsToWin != 0 && turnsToWin <= 4)
        return turnsToWin;
    if (leader == mPlayerID)
        return 0;
    const int32_t behind = getIntValue(kOverallFriendlyCultureKey) - top;
    if (behind == 0)
        return 0;
    // A leader's destiny of 10 with the seat 20 culture behind gives -40 / -20 = 2; results
    // outside 1 to 4 are reported as 0.
    const int32_t turnsToCatch = (-30 - leaderDestiny) / behind;
    return turnsToCatch >= 1 && turnsToCatch <= 4 ? turnsToCatch : 0;
}

int32_t VXAIController::gaPoliticalThreshold()
{
    aiLog("gaPoliticalThreshold");
    const auto& players = mGame->getPlayers();
    // Political urgency needs at least one player whose holder card shows a power of 2 or more.
    if (std::none_of(players.begin(), players.end(),
                     [](const Player* player) { return holderValue(player, VXCard::kPowerKey) >= 2; }))
        return 0;
    const int32_t turn = mGame->getTurnNumber();
    const int32_t cycle = turn % 6 + turn;
    return cycle <= 4 ? cycle : 0;
}

int32_t VXAIController::strategyForThresholds(int32_t m, int32_t d, int32_t p)
{
    // A zero means that threshold is not set, so it must not win as the smallest number. The mix
    // of strict and non-strict comparisons settles ties: 2, 2, 2 gives military, 0, 3, 3 gives
    // destiny, and 2, 2, 1 gives political.
    if (m != 0 && (d == 0 || m <= d) && (p == 0 || m <= p))
        return kMilitaryStrategy;
    if (d != 0 && (m == 0 || d < m) && (p == 0 || d <= p))
        return kDestinyStrategy;
    if (p != 0 && (m == 0 || p < m) && (d == 0 || p < d))
        return kPoliticalStrategy;
    return kInvalidStrategy;
}

std::array<float, 3> VXAIController::strategyWeights()
{
    const int32_t turn = mGame->getTurnNumber();
    // The distance from an even ratio counts in both directions, so being ahead and being behind
    // both raise a weight. A military ratio of 1.5 adds 0.5 * 50 = 25.
    const auto off = [this](int32_t key) { return std::fabs(static_cast<float>(getFloatValue(key)) - 1); };
    std::array<float, 3> weights{
        getIntValue(kMilitaryBiasKey) + off(kMilitaryRatioKey) * 50 + off(kProductionRatioKey) * 25,
        getIntValue(kDestinyBiasKey) + off(kCultureRatioKey) * 50 + off(kDestinyRatioKey) * 25,
        getIntValue(kPoliticalBiasKey) + off(kPoliticalWinRatioKey) * 25 + off(kPoliticalInfRatioKey) * 25
            + static_cast<float>((5 - (turn % 6 + turn)) * 10),
    };
    for (float& weight : weights)
        weight = std::max(weight, kStrategyWeightFloor);
    aiLog("m_weight: %f, d_weight: %f, p_weight: %f", weights[0], weights[1], weights[2]);
    return weights;
}

// Carries out the whole assessment for the turn. The thresholds and weights read what the data
// collection stored, so running it later would let them work on the previous turn's values.
void VXAIController::globalAssessment()
{
    aiLog("globalAssessment()");
    globalAssessmentDataCollection();
    const int32_t m = gaMilitaryThreshold();
    const int32_t d = gaDestinyThreshold();
    const int32_t p = gaPoliticalThreshold();
    aiLog("mThresh: %d, dThresh: %d, pThresth: %d", m, d, p);
    int32_t strategy = kInvalidStrategy;
    // Has to precede the cohesion bonus and the sub-strategy decisions, which depend on the
    // current course; a seat bound to a restored match gets that course back here.
    recallStrategy();
    // One set threshold is enough to bypass the lottery, so neither the biases nor cohesion count
    // then, and no random number is drawn for the strategy.
    if (m != 0 || d != 0 || p != 0) {
        strategy = strategyForThresholds(m, d, p);
    } else {
        std::array<float, 3> weights = strategyWeights();
        const int32_t cohesion = getIntValue(kCohesionConstantKey);
        // Cohesion favours staying on the current course. The range check protects the index: the
        // strategies run from 1 to 3 and the weights from 0 to 2, and before the first choice the
        // strategy is 0.
        if (mStrategy >= kMilitaryStrategy && mStrategy <= kPoliticalStrategy && cohesion != 0)
            weights[mStrategy - 1] += static_cast<float>(cohesion);
        IntIntMap tickets;
        addWeightedChoice(kMilitaryStrategy, static_cast<int32_t>(weights[0]), tickets);
        addWeightedChoice(kDestinyStrategy, static_cast<int32_t>(weights[1]), tickets);
        addWeightedChoice(kPoliticalStrategy, static_cast<int32_t>(weights[2]), tickets);
        // This draw comes before the one for the sub-strategy. Both use the match's random source,
        // so changing their number or order changes the numbers drawn after them.
        strategy = chooseWeighted(tickets);
    }
    aiLog("overallStrategy: %d (%s)", strategy, aiStrategyName(strategy).c_str());
    // The political strategy has no sub-strategy of its own, so the previous one is kept.
    int32_t subStrategy = mSubStrategy;
    if (strategy == kMilitaryStrategy)
        subStrategy = decideMilitarySubStrategy();
    else if (strategy == kDestinyStrategy)
        subStrategy = decideDestinySubStrategy();
    aiLog("subStrategy: %d (%s)", subStrategy, aiSubStrategyName(subStrategy).c_str());
    setStrategy(strategy, subStrategy);
}

// Draws between offence and defence with weights that mirror each other around 50. A military
// ratio of 1.5 gives offence 25 and defence 75, before cohesion: the stronger the seat's fleet,
// the more it tends to defend.
eAISubStrategy VXAIController::decideMilitarySubStrategy()
{
    aiLog("decideMilitarySubStrategy");
    const double ratio = getFloatValue(kMilitaryRatioKey);
    const int32_t cohesion = getIntValue(kCohesionConstantKey);
    int32_t offensive = static_cast<int32_t>(50 - (ratio - 1) * 50);
    int32_t defensive = static_cast<int32_t>((ratio - 1) * 50 + 50);
    (mSubStrategy == kOffensiveMilitarySubStrategy ? offensive : defensive) += cohesion;
    // Early turns lean towards offence: weights of 25 and 75 become 75 and 45. The defensive
    // weight stays at least 1.
    if (mGame->getTurnNumber() < 6) {
        offensive += 50;
        defensive = std::max(defensive - 30, 1);
    }
    IntIntMap tickets;
    addWeightedChoice(kOffensiveMilitarySubStrategy, offensive, tickets);
    addWeightedChoice(kDefensiveMilitarySubStrategy, defensive, tickets);
    return static_cast<eAISubStrategy>(chooseWeighted(tickets));
}

// Weighs by the culture ratio as the military decision does by the fleet ratio, but cohesion is
// added only if the current sub-strategy is one of the two destiny ones.
eAISubStrategy VXAIController::decideDestinySubStrategy()
{
    aiLog("decideDestinySubStrategy");
    const double ratio = getFloatValue(kCultureRatioKey);
    const int32_t cohesion = getIntValue(kCohesionConstantKey);
    int32_t offensive = static_cast<int32_t>(50 - (ratio - 1) * 50);
    int32_t maintenance = static_cast<int32_t>((ratio - 1) * 50 + 50);
    if (mSubStrategy == kOffensiveDestinySubStrategy)
        offensive += cohesion;
    else if (mSubStrategy == kMaintanenceDestinySubStrategy)
        maintenance += cohesion;
    // Early turns push harder towards offence than in the military case: at a ratio of 1.5, before
    // cohesion, weights of 25 and 75 become 105 and -5.
    if (mGame->getTurnNumber() < 6) {
        offensive += 80;
        maintenance -= 80;
    }
    IntIntMap tickets;
    // Raising both weights to the floor keeps either choice possible; the -5 of such an early turn
    // enters the lottery as 5.
    addWeightedChoice(kOffensiveDestinySubStrategy, std::max(offensive, kDestinySubStrategyFloor), tickets);
    addWeightedChoice(kMaintanenceDestinySubStrategy, std::max(maintenance, kDestinySubStrategyFloor), tickets);
    return static_cast<eAISubStrategy>(chooseWeighted(tickets));
}
