/*
 * Turns the stored base values of planets into strategic values, derives from these the fleet
 * strength and influence to bring to each planet, and rates personas as garrisons. The steps of
 * taskQueue pass data on through maps kept as properties of the controller: base values, access
 * and threat give the strategic map, which together with enemy strength and threat gives the
 * required and wanted maps. The steps therefore depend on their order, and the base value map has
 * to be stored before taskQueue starts. garrisonTaskValue reads the access and threat maps one
 * entry at a time to score a single persona.
 */
#include "rules/controller/vxaicontroller.h"

#include "common/all/hverror.h"
#include "common/all/mtrandom.h"
#include "rules/controller/vxaivaluekeys.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"

#include <algorithm>

using namespace VXAIValueKeys;

namespace {

constexpr int32_t kRequiredFleetAssetsModKey = 26110;
constexpr int32_t kWantedFleetAssetsModKey = 26111;
constexpr int32_t kEnemyPresenceToGarrisonModKey = 26112;
constexpr int32_t kTaskRandomFactorKey = 26113;
constexpr int32_t kTurnToMaximizeFriendlyEfficiencyKey = 26114;
constexpr int32_t kBreakBlockadeValueKey = 26115;
constexpr int32_t kAllowVexhallCombatKeyword = 20139;

int32_t attributeOf(VXCard* card, int32_t key)
{
    return card->getAttributeValue(key, nullptr);
}

// The largest influence any player has at the planet, from -9999.
int32_t largestInfluence(VXCard* planet)
{
    int32_t largest = -9999;
    for (const auto& [playerID, influence] : planet->getInfluenceMap(nullptr))
        largest = std::max(largest, influence);
    return largest;
}

// A real tuning value read as a factor, 1 in place of 0.
float modifierOrOne(float modifier)
{
    // An unset tuning key reads as exactly 0, which would wipe out the enemy strength it
    // multiplies; 1 leaves that strength unscaled.
    return modifier == 0.0f ? 1.0f : modifier;
}

// Turns left before the next voting turn decide the weight of a persona
// at the Vexhall.
int32_t vexhallGarrisonWeight(int32_t turn)
{
    // Turn 6 gives 5 - 5 = 0 and weight 80, turn 5 gives 40, turn 4 gives 20, and turns 1 to 3
    // give 10. Turn 7 starts the cycle again at 10.
    switch (5 - (turn - 1) % 6) {
    case 0:
        return 80;
    case 1:
        return 40;
    case 2:
        return 20;
    default:
        return 10;
    }
}

} // namespace

void VXAIController::taskQueue()
{
    aiLog("taskQueue");
    tqMinorPlanetValue();
    tqSetRequiredResources();
    garrisonTasks();
    taskSelection();
    groupAssignedUnits();
    influenceAssignments();
    leaderAssignments();
    fleetOrders();
}

VXCard* VXAIController::planetCard(int32_t elementID) const
{
    // The cast yields null for an element that is not a VXCard, so callers test the result and
    // skip that planet.
    return dynamic_cast<VXCard*>(mGame->getPlayElement(elementID));
}

// Scales a value by a tuning factor for the kind of owner and by a clamped ratio of access to
// threat. For neutral and enemy planets better access raises the value; for the seat's own planets
// the ratio is turned over, so greater threat raises it. The Vexhall keeps its value unscaled.
int32_t VXAIController::strategicScaling(VXCard* planet, int32_t value, int32_t access, int32_t threat) const
{
    if (planet->isSystemType(VXCard::kVexhallSystem))
        return value;
    // Keeps the divisions by threat below from dividing by zero. A neutral planet with access 3
    // and no threat then gets 3 / 1, clamped to 2.5.
    if (threat == 0)
        threat = 1;
    const int32_t owner = planet->getControllerPlayerID();
    float ratio = 0;
    float modifier = 0;
    if (owner == mGame->getNeutralPlayerID()) {
        ratio = std::clamp(static_cast<float>(access) / static_cast<float>(threat), 1.0f, 2.5f);
        modifier = static_cast<float>(getFloatValue(kNeutralPlanetRatioKey));
    } else if (owner == mPlayerID) {
        // With no access the division is skipped and the top ratio of 1.25 is used. Threat 30
        // against access 20 gives 1.5, also clamped to 1.25, while threat 2 against access 20
        // gives 0.1, lifted to 0.25.
        ratio = access == 0 ? 1.25f
                            : std::clamp(static_cast<float>(threat) / static_cast<float>(access), 0.25f, 1.25f);
        modifier = static_cast<float>(getFloatValue(kFriendlyPlanetRatioKey));
    } else {
        ratio = std::clamp(static_cast<float>(access) / static_cast<float>(threat), 1.0f, 2.0f);
        modifier = static_cast<float>(getFloatValue(kEnemyPlanetRatioKey));
    }
    // The product is truncated toward zero: 25 with factor 1.5 and ratio 1.25 is 46.875 and
    // becomes 46. An unset factor reads as 0 and makes the whole result 0.
    return static_cast<int32_t>(static_cast<float>(value) * modifier * ratio);
}

void VXAIController::tqMinorPlanetValue()
{
    aiLog("tqMinorPlanetValue");
    const IntIntMap access = getMapValue(kAccessDataKey);
    const IntIntMap threat = getMapValue(kThreatDataKey);
    const int32_t randomFactor = getIntValue(kTaskRandomFactorKey);
    IntIntMap strategic;
    for (const auto& [planetID, baseValue] : getMapValue(kBasePlanetaryValuesKey)) {
        VXCard* planet = planetCard(planetID);
        if (!planet)
            continue;
        aiLog("examiningPlanet: %d (%s) baseValue: %d", planetID, aiCardNameForLog(mGame, planetID).c_str(),
              baseValue);
        const int32_t owner = planet->getControllerPlayerID();
        // A base value of 0 or less is raised to 1 first, so the scaling has something to work on.
        // Planets without an access or threat entry count as 0 there.
        int32_t value = strategicScaling(planet, std::max(baseValue, 1), entryOrZero(access, planetID),
                                         entryOrZero(threat, planetID));
        // The bonus goes to the seat's own blockaded planets, from the tuned turn onwards, and
        // only if the seat is the strongest there or the strongest player is given as -1. It is
        // added after the scaling, so the ratios do not affect it.
        if (mGame->getTurnNumber() >= getIntValue(kTurnToMaximizeFriendlyEfficiencyKey) && owner == mPlayerID
            && planet->hasKeyword(VXCard::kBlockadedKeyword)) {
            const int32_t strongest = planet->getStrongestPlayerID();
            if (strongest == mPlayerID || strongest == -1)
                value += getIntValue(kBreakBlockadeValueKey);
        }
        // A factor of 0, which an unset key also gives, turns the random part off and leaves the
        // valuation repeatable.
        if (randomFactor > 0)
            value += MTRandom(mGame->getRandomSource(), mGame).nextInt(randomFactor);
        strategic[planetID] = value;
    }
    setMapValue(kStrategicPlanetaryValuesKey, strategic);
    if (mLogging)
        aiLog("StrategicPlanetaryValues: %s", aiDescribeValueMap(mGame, strategic).c_str());
}

void VXAIController::tqSetRequiredResources()
{
    aiLog("tqSetRequiredResources");
    const IntIntMap enemyStrength = getMapValue(kEnemyStrengthDataKey);
    const IntIntMap threat = getMapValue(kThreatDataKey);
    // Tuning factors are kept as hundredths, so a stored 150 arrives here as 1.5. An enemy
    // strength of 7 then asks for 10.5, cut to 10 below.
    const float requiredModifier = modifierOrOne(static_cast<float>(getFloatValue(kRequiredFleetAssetsModKey)));
    const float wantedModifier = modifierOrOne(static_cast<float>(getFloatValue(kWantedFleetAssetsModKey)));
    IntIntMap required, wanted, influence;
    for (const auto& [planetID, value] : getMapValue(kStrategicPlanetaryValuesKey)) {
        VXCard* planet = planetCard(planetID);
        if (!planet)
            continue;
        const int32_t owner = planet->getControllerPlayerID();
        const int32_t enemy = entryOrZero(enemyStrength, planetID);
        const int32_t planetThreat = entryOrZero(threat, planetID);
        int32_t r = 0, w = 0, i = 0;
        // The order of the tests matters. The seat's own homeworld and the Vexhall are settled
        // before ownership is looked at, and an enemy homeworld falls through to the last branch.
        // Branches that do not set the wanted strength or the influence leave them at 0.
        if (planet->hasKeyword(VXCard::kHomeworldKeyword) && owner == mPlayerID) {
            r = planetThreat;
        } else if (planet->isSystemType(VXCard::kVexhallSystem)) {
            r = planet->hasKeyword(kAllowVexhallCombatKeyword) ? planetThreat : 1;
        } else if (owner == mGame->getNeutralPlayerID()) {
            // A neutral planet without enemies still asks for a strength of 1, so that something
            // is sent to it.
            r = enemy == 0 ? 1 : enemy;
            // One more than the largest influence present is needed to come out ahead instead of
            // level.
            i = largestInfluence(planet) + 1;
        } else if (owner == mPlayerID) {
            r = planetThreat;
        } else {
            r = static_cast<int32_t>(static_cast<float>(enemy) * requiredModifier);
            w = static_cast<int32_t>(static_cast<float>(enemy) * wantedModifier);
            i = largestInfluence(planet) + 1;
        }
        required[planetID] = r;
        wanted[planetID] = w;
        influence[planetID] = i;
    }
    setMapValue(kRequiredFleetStrengthKey, required);
    setMapValue(kWantedFleetStrengthKey, wanted);
    setMapValue(kRequiredInfluenceKey, influence);
    if (mLogging) {
        aiLog("RequiredFleetStrength: %s", aiDescribeValueMap(mGame, required).c_str());
        aiLog("WantedFleetStrength: %s", aiDescribeValueMap(mGame, wanted).c_str());
        aiLog("RequiredInfluence: %s", aiDescribeValueMap(mGame, influence).c_str());
    }
}

void VXAIController::garrisonTasks()
{
    aiLog("garrisonTasks");
    for (VXCard* card : getCardsInPlay()) {
        if (!card->isCardType(VXCard::kPersonaType) || card->getControllerPlayerID() != mPlayerID
            || attributeOf(card, VXCard::kInfluenceKey) <= 0)
            continue;
        VXCard* location = card->getLocationCard();
        // A persona without a location gets the task with target 0.
        giveTask(card, kGarrisonTask, location ? location->getElementID() : 0);
    }
}

int32_t VXAIController::garrisonTaskValue(VXCard* card)
{
    hv_assert(card);
    VXCard* location = card->getLocationCard();
    if (!location)
        return 0;
    const int32_t locationID = location->getElementID();
    const bool atVexhall = location->isSystemType(VXCard::kVexhallSystem);
    const int32_t access = getMapEntry(kAccessDataKey, locationID);
    // Away from the Vexhall, access must exceed two thirds of the threat. Access 10 against threat
    // 15 gives 15 <= 15 and ends here with 1; against threat 14 the rating goes on. A place
    // missing from both maps also ends here, as 0 <= 0.
    if (!atVexhall && access * 1.5 <= getMapEntry(kThreatDataKey, locationID))
        return 1;
    const int32_t base = (attributeOf(location, VXCard::kProductionKey) + attributeOf(location, VXCard::kCultureKey))
                         * 60;
    const int32_t strategic = getStrategicValue(locationID);
    const int32_t influence = attributeOf(card, VXCard::kInfluenceKey);
    int32_t value = 0;
    if (atVexhall) {
        const int32_t political = attributeOf(card, kPersonaPoliticalValueKey);
        // Political value above the influence counts three times. With influence 2 and political
        // value 3 on turn 6 this is (2 + 3) * 80 = 400, plus the strategic value. A political
        // value below the influence lowers the result in the same proportion.
        value = (influence + (political - influence) * 3) * vexhallGarrisonWeight(mGame->getTurnNumber()) + strategic;
    } else {
        value = garrisonValueElsewhere(card, location, base + strategic);
    }
    if (mLogging) {
        aiLog("<< garrisonTaskValue for %s at %s = %d >>", aiCardNameForLog(mGame, card->getElementID()).c_str(),
              aiCardNameForLog(mGame, locationID).c_str(), value);
    }
    return value;
}

// Adds up the influence the seat can count on at the location and sets it against the strongest
// enemy there. The holding value is granted only if this card makes the difference, so a persona
// that is not needed scores low.
int32_t VXAIController::garrisonValueElsewhere(VXCard* card, VXCard* location, int32_t holdingValue)
{
    int32_t ownInfluence = attributeOf(card, VXCard::kInfluenceKey);
    bool otherGarrison = false;
    CardList contained;
    location->collectContainedCards(contained);
    for (Card* element : contained) {
        auto* unit = dynamic_cast<VXCard*>(element);
        if (!unit || unit == card || unit->getControllerPlayerID() != mPlayerID)
            continue;
        const int32_t unitInfluence = attributeOf(unit, VXCard::kInfluenceKey);
        // Only units that are going to stay are counted, those with a garrison task or the
        // stationary keyword. The card itself was skipped above because its influence is already
        // in the sum.
        if (unitInfluence > 0
            && (unit->getTaskType() == kGarrisonTask || unit->hasKeyword(VXCard::kStationaryKeyword))) {
            ownInfluence += unitInfluence;
            otherGarrison = true;
        }
    }
    int32_t value = 0;
    if (location->isSystemType(VXCard::kIndustrialSystem) && location->hasKeyword(VXCard::kMinorKeyword)
        && attributeOf(location, VXCard::kBuildPointsKey) < 4 && location->getControllerPlayerID() == mPlayerID
        && !otherGarrison)
        value += 100;
    int32_t enemyInfluence = 0;
    bool enemyPresent = false;
    for (const auto& [playerID, influence] : location->getInfluenceMap(nullptr)) {
        if (playerID != mPlayerID && influence > 0 && (!enemyPresent || influence > enemyInfluence)) {
            enemyInfluence = influence;
            enemyPresent = true;
        }
    }
    if (enemyPresent) {
        // Only the bonus of 100 is multiplied, as the holding value is added afterwards. A
        // negative factor counts as 1, while 0 removes the bonus.
        const int32_t factor = getIntValue(kEnemyPresenceToGarrisonModKey);
        value *= factor < 0 ? 1 : factor;
    }
    // The card is needed if the seat is level or ahead with it and level or behind without it. Own
    // influence 5 with 3 from the card against 4 gives margin 1, and 3 >= 1 grants the value. With
    // own influence 9 the margin is 5, and the card can be spared.
    const int32_t margin = ownInfluence - enemyInfluence;
    if (margin >= 0 && attributeOf(card, VXCard::kInfluenceKey) >= margin)
        value += holdingValue;
    return value;
}
