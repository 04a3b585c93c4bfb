/*
 * Decides what the player's industrial planets build. For each planet it repeats a round: weigh
 * every buildable unit, draw one at random by weight, and order it if the build points suffice. A
 * unit drawn but not affordable is noted on the planet and ends its production; the note raises
 * that unit's weight until something is ordered. The weights combine tuning values for the current
 * strategy with the build queue, the turn, unmet needs elsewhere and the planet's own influence.
 * Each order must show in the queue and build points at once, as the next round reads both.
 */
#include "rules/controller/vxaicontroller.h"

#include "rules/controller/vxaivaluekeys.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "rules/game/vxgame.h"
#include "rules/queuedcommands/queuedcommand_changeproduction.h"

#include <algorithm>

using namespace VXAIValueKeys;

namespace {

// Each choice weighed here also needs a place in kTuningChoiceOrder, since that place becomes part
// of the value keys.
constexpr int32_t kBomberChoice = QueuedCommand_ChangeProduction::kBuildQueueBomber;
constexpr int32_t kCitizenChoice = QueuedCommand_ChangeProduction::kBuildQueueCitizen;
constexpr int32_t kCruiserChoice = QueuedCommand_ChangeProduction::kBuildQueueCruiser;
constexpr int32_t kScoutChoice = QueuedCommand_ChangeProduction::kBuildQueueScout;
// The unit values and the queue weights keep this order of the choices.
constexpr std::array<int32_t, 4> kTuningChoiceOrder = {kScoutChoice, kCruiserChoice, kCitizenChoice, kBomberChoice};
// Four unit values per course: offensive and defensive military,
// offensive and maintenance destiny, political.
constexpr int32_t kFirstUnitValueKey = 26070;
// Four weights per unit queued, one for each choice weighed.
constexpr int32_t kFirstQueueWeightKey = 26090;
constexpr int32_t kEarlyGameCruiserModValueKey = 26108;
constexpr int32_t kWantedToBuildValueKey = 26109;
constexpr int32_t kTurnNumberKey = 20697;
// A planet orders at most this many units a turn.
constexpr int32_t kProductionRoundLimit = 100;

// The choice must be one of the four in the list; any other gives 4, which is no valid index.
int32_t tuningIndex(int32_t choice)
{
    return static_cast<int32_t>(std::find(kTuningChoiceOrder.begin(), kTuningChoiceOrder.end(), choice)
                                - kTuningChoiceOrder.begin());
}

// The course's place among the unit-value groups, -1 for none.
int32_t courseGroup(int32_t strategy, int32_t subStrategy)
{
    if (strategy == kMilitaryStrategy && subStrategy == kOffensiveMilitarySubStrategy)
        return 0;
    if (strategy == kMilitaryStrategy && subStrategy == kDefensiveMilitarySubStrategy)
        return 1;
    if (strategy == kDestinyStrategy && subStrategy == kOffensiveDestinySubStrategy)
        return 2;
    if (strategy == kDestinyStrategy && subStrategy == kMaintanenceDestinySubStrategy)
        return 3;
    if (strategy == kPoliticalStrategy)
        return 4;
    return -1;
}

// Shorthand for reading an attribute without a further argument.
int32_t attribute(VXCard* card, int32_t key)
{
    return card->getAttributeValue(key, nullptr);
}

} // namespace

// The list of cards is fetched once and shared by all planets, so they count the same personas and
// ships.
void VXAIController::productionDetermination()
{
    aiLog("productionDetermination");
    const std::vector<VXCard*> cards = getCardsInPlay();
    for (VXCard* card : cards) {
        if (card->getControllerPlayerID() == mPlayerID && card->isSystemType(VXCard::kIndustrialSystem))
            producePlanet(card, cards);
    }
}

void VXAIController::producePlanet(VXCard* planet, const std::vector<VXCard*>& cards)
{
    std::vector<int32_t> options;
    planet->getBuildableUnitTypes(options);
    if (options.empty())
        return;
    std::sort(options.begin(), options.end());
    std::string planetName;
    planet->getName(planetName);
    bool citizenOrdered = false;
    for (int32_t round = 0; round < kProductionRoundLimit; ++round) {
        IntIntMap tickets;
        for (const int32_t option : options) {
            const int32_t weight = buildWeight(planet, option, citizenOrdered, cards);
            aiLog("Build Weight for %s %s: %d", planetName.c_str(), aiBuildChoiceName(option).c_str(), weight);
            addWeightedChoice(option, weight, tickets);
        }
        // Each weight is at least 5, so every option has a chance in the draw.
        const int32_t choice = chooseWeighted(tickets);
        const std::string choiceName = aiBuildChoiceName(choice);
        const int32_t points = attribute(planet, VXCard::kPlanningBuildPointsKey);
        // Points equal to the cost are enough. Otherwise the planet saves up: it orders nothing
        // cheaper in its place, and the points stay for the noted unit.
        if (points < attribute(planet, QueuedCommand_ChangeProduction::costKey(choice))) {
            aiLog("Wanted to Build: %d (%s)", choice, choiceName.c_str());
            planet->setProperty(kWantedToBuildValueKey, integerValueOf(choice));
            return;
        }
        std::map<int32_t, int32_t> queue;
        planet->getBuildQueue(queue);
        // The order carries the new total for this unit, not an increment: with 2 queued it asks
        // for 3. A unit not yet queued starts from 0.
        const int32_t number = queue[choice] + 1;
        aiLog("ChangeProduction: %d (%s), %d (%s), %d", planet->getElementID(), planetName.c_str(), choice,
              choiceName.c_str(), number);
        auto* order = new QueuedCommand_ChangeProduction;
        order->setGame(mGame);
        order->setPlayerID(mPlayerID);
        order->setParameters(planet->getElementID(), choice, number);
        giveOrder(order);
        // The wish is fulfilled or overtaken, so its bonus must not affect the next round.
        planet->setProperty(kWantedToBuildValueKey, integerValueOf(0));
        citizenOrdered = citizenOrdered || choice == kCitizenChoice;
        // A refused order, or one that costs nothing, would be drawn again
        // and again.
        if (attribute(planet, VXCard::kPlanningBuildPointsKey) >= points) {
            aiLog("ChangeProduction left the build points at %d", points);
            return;
        }
    }
}

// Returns the weight of one choice for the next draw. It is worked out anew each round, because
// the queue and citizenOrdered change with every order.
int32_t VXAIController::buildWeight(VXCard* planet, int32_t choice, bool citizenOrdered,
                                    const std::vector<VXCard*>& cards)
{
    const int32_t group = courseGroup(mStrategy, mSubStrategy);
    // Four keys per group: group 2 and the cruiser, at index 1, read 26070 + 8 + 1 = 26079. Group
    // 4 ends at 26089, right before the queue weights, so there is no room for a further group.
    int32_t weight = group < 0 ? 0 : getIntValue(kFirstUnitValueKey + group * 4 + tuningIndex(choice));
    std::map<int32_t, int32_t> queue;
    planet->getBuildQueue(queue);
    // Each queued unit shifts the weight by its own row of four: a queued citizen, index 2,
    // affects the bomber, index 3, through 26090 + 8 + 3 = 26101, times the number queued.
    for (const auto& [queued, count] : queue)
        weight += getIntValue(kFirstQueueWeightKey + tuningIndex(queued) * 4 + tuningIndex(choice)) * count;

    VXCard* galaxy = mGame->getGalaxy();
    const int32_t turn = galaxy ? galaxy->getIntegerProperty(kTurnNumberKey) : 0;
    // Holds cruisers back early, less each turn: -40 on turn 2, -10 on turn 5, nothing from turn 6
    // on.
    if (choice == kCruiserChoice && getIntValue(kEarlyGameCruiserModValueKey) != 0 && turn < 6)
        weight += 10 * (turn - 6);

    weight += unachievableBonus(choice, galaxy && attribute(galaxy, VXCard::kAtWarKey) == 1);
    if (turn <= 4)
        weight += earlyExpansionBonus(choice, cards);
    // The large gap of 240 makes a citizen likely while influence is lacking. It applies until one
    // citizen is ordered in this call, so the planet doesn't spend everything on them.
    if (!citizenOrdered && needsInfluenceAt(planet))
        weight += choice == kCitizenChoice ? 200 : -40;
    if (planet->getIntegerProperty(kWantedToBuildValueKey) == choice)
        weight += 30;
    // The terms can add up to less than zero; the floor keeps the choice in the draw.
    return std::max(weight, 5);
}

// Adds a bonus per listed planet for the unit that would meet its need. Planets requiring
// strengths of 80 and 30 give cruisers 10 and scouts 5. Without a valid list the bonus is 0.
int32_t VXAIController::unachievableBonus(int32_t choice, bool atWar) const
{
    ValueData unachievable;
    if (!getProperty(kUnachievableKey, unachievable) || !unachievable.isIntegerListValue())
        return 0;
    const IntIntMap fleetStrength = getMapValue(kRequiredFleetStrengthKey);
    const IntIntMap influence = getMapValue(kRequiredInfluenceKey);
    int32_t bonus = 0;
    for (const int32_t planetID : unachievable.getValueAsIntegerList()) {
        const int32_t strength = entryOrZero(fleetStrength, planetID);
        if (strength > 50 && choice == kCruiserChoice)
            bonus += 10;
        else if (strength > 0 && strength <= 50 && choice == kScoutChoice)
            bonus += 5;
        if (entryOrZero(influence, planetID) > 0 && choice == kCitizenChoice)
            bonus += 5;
        if (entryOrZero(influence, planetID) > 0 && choice == kBomberChoice && atWar)
            bonus += 10;
    }
    return bonus;
}

// Keeps ships and influential personas in step during the first turns. With 2 personas and 3 ships
// the citizen gets 25; with equal numbers both scout and citizen do.
int32_t VXAIController::earlyExpansionBonus(int32_t choice, const std::vector<VXCard*>& cards) const
{
    int32_t personas = 0, ships = 0;
    for (VXCard* card : cards) {
        if (card->getControllerPlayerID() != mPlayerID)
            continue;
        if (card->isCardType(VXCard::kPersonaType) && attribute(card, VXCard::kInfluenceKey) > 0)
            ++personas;
        else if (card->isCardType(VXCard::kShipType))
            ++ships;
    }
    // Compares (1 + personas) / (1 + ships) with 1.
    if (choice == kScoutChoice && personas >= ships)
        return 25;
    if (choice == kCitizenChoice && personas <= ships)
        return 25;
    return 0;
}

// True if the planet is blockaded, if the player has less than 1 influence there, or if no unit
// with influence is going to stay.
bool VXAIController::needsInfluenceAt(VXCard* planet) const
{
    if (planet->hasKeyword(VXCard::kBlockadedKeyword))
        return true;
    const std::map<int32_t, int32_t> influence = planet->getInfluenceMap(nullptr);
    const auto own = influence.find(mPlayerID);
    if (own == influence.end() || own->second < 1)
        return true;
    CardList contained;
    planet->collectContainedCards(contained);
    for (Card* element : contained) {
        auto* unit = dynamic_cast<VXCard*>(element);
        if (!unit || unit->getControllerPlayerID() != mPlayerID || attribute(unit, VXCard::kInfluenceKey) <= 0)
            continue;
        // Only units in a fleet can prove that they stay; a unit without one is passed over.
        const auto* fleet = dynamic_cast<VXFleet*>(mGame->getPlayElement(unit->getIntegerProperty(VXCard::kFleetKey)));
        if (!fleet)
            continue;
        const int32_t waypoint = fleet->getIntegerProperty(VXFleet::kWaypointKey);
        // No waypoint, or one at this planet, means the fleet stays; a single such unit is enough.
        if (waypoint == 0 || waypoint == planet->getElementID())
            return false;
    }
    return true;
}
