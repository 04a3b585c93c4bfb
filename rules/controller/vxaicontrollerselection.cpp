/*
 * Shares out the seat's ships among planets, working from the strategic values and strength
 * figures kept in the controller's properties. Planets are sorted into achievable and
 * unachievable, and each achievable one is then surveyed, checked for strength and influence, and
 * sent ships by rising ETA. Planets are handled from the highest value down, and every survey
 * reads the ships' current task targets, so the order decides who gets first call on a ship. Ships
 * that still have no target at the end are placed by a draw weighted by planet value.
 */
#include "rules/controller/vxaicontroller.h"

#include "rules/controller/vxaivaluekeys.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"

#include <map>

using namespace VXAIValueKeys;

namespace {

// The mobile ship of the highest jump factor above 0, the first of equals.
VXCard* fastestShip(VXGame* game, const std::vector<int32_t>& shipIDs)
{
    VXCard* fastest = nullptr;
    int32_t best = 0;
    for (const int32_t shipID : shipIDs) {
        auto* ship = dynamic_cast<VXCard*>(game->getPlayElement(shipID));
        if (!ship || ship->hasKeyword(VXCard::kStationaryKeyword))
            continue;
        const int32_t jump = ship->getAttributeValue(VXCard::kJumpFactorKey, nullptr);
        // Because best starts at 0 and the test is strict, a ship with no jump factor is never
        // picked, and the result is null when the list holds no ship that can move.
        if (jump > best) {
            best = jump;
            fastest = ship;
        }
    }
    return fastest;
}

} // namespace

// One planet's survey of the seat's ships.
struct VXAIController::PlanetPlan {
    VXCard* planet = nullptr;
    int32_t value = 0;
    // Strength still missing, to the required and to the wanted level. Both start as the map's
    // figure less what is assigned and fall as ships are sent, so they can end below 0.
    int32_t needed = 0;
    int32_t wanted = 0;
    int32_t influence = 0;
    // Set when the survey finds a ship already tasked to this planet; further ships then go as
    // reinforcements.
    bool tasked = false;
    int32_t assigned = 0;
    // Strength of the candidates only. A ship already tasked here has a task worth as much as the
    // planet itself, so it is counted in assigned and not again here.
    int32_t available = 0;
    std::vector<VXCard*> candidates;
    // ETA -> ships, -1 first.
    std::map<int32_t, std::vector<int32_t>> byETA;
};

int32_t VXAIController::homePlanetID() const
{
    auto* player = dynamic_cast<VXPlayer*>(mGame->getPlayer(mPlayerID));
    return player ? player->getHomePlanetID() : 0;
}

void VXAIController::taskSelection()
{
    aiLog("taskSelection");
    const int32_t totalStrength = getIntValue(kOverallFriendlyFleetStrengthKey);
    aiLog("totalStrength: %d", totalStrength);
    const IntIntMap strategic = getMapValue(kStrategicPlanetaryValuesKey);
    const IntIntMap required = getMapValue(kRequiredFleetStrengthKey);
    std::multimap<int32_t, int32_t> byValue;
    for (const auto& [planetID, value] : strategic)
        byValue.emplace(value, planetID);
    const int32_t homeID = homePlanetID();
    std::vector<int32_t> achievable;
    IntegerList unachievable;
    // Walking the multimap backwards gives the highest value first.
    for (auto it = byValue.rbegin(); it != byValue.rend(); ++it) {
        const auto [value, planetID] = *it;
        VXCard* planet = planetCard(planetID);
        if (!planet)
            continue;
        const std::string name = aiCardNameForLog(mGame, planetID);
        // A planet of no value is logged and goes on neither list, so it is not reported as
        // unachievable.
        if (value <= 0) {
            aiLog("undesirable: %d (%s)", planetID, name.c_str());
        } else if (totalStrength < entryOrZero(required, planetID) && !planet->isSystemType(VXCard::kVexhallSystem)
                   && planetID != homeID) {
            aiLog("unachievable: %d (%s)", planetID, name.c_str());
            unachievable.push_back(planetID);
        } else {
            aiLog("achievable: %d (%s)", planetID, name.c_str());
            achievable.push_back(planetID);
        }
    }

    const std::vector<VXCard*> cards = getCardsInPlay();
    for (const int32_t planetID : achievable) {
        // A planet can pass the check on the whole fleet and still fail here, once ships bound to
        // tasks of equal or higher value are left out. It then joins the unachievable list, which
        // is why that list is stored only after this loop.
        if (!planPlanet(planetID, cards))
            unachievable.push_back(planetID);
    }
    ValueData unachievableData;
    unachievableData.ensureIntegerList();
    unachievableData.getValueAsIntegerList() = unachievable;
    setProperty(kUnachievableKey, unachievableData);
    // The guard saves building the string when logging is off.
    if (mLogging)
        aiLog("UnachievableData: %s", unachievableData.toString().c_str());

    aiLog("assigning unassigned ships.");
    for (VXCard* card : cards) {
        if (!card->isCardType(VXCard::kShipType) || card->getControllerPlayerID() != mPlayerID
            || card->getTaskTarget() != 0)
            continue;
        if (card->hasKeyword(VXCard::kStationaryKeyword)) {
            // A stationary ship cannot be sent anywhere, so it gets a control task where it
            // stands, with target 0 if it has no location.
            VXCard* location = card->getLocationCard();
            giveTask(card, kControlTask, location ? location->getElementID() : 0);
            continue;
        }
        IntIntMap tickets;
        // All strategic planets take part in the draw, the unachievable ones too. Values of 6 and
        // 2 give eight tickets and so a three in four chance for the first, while values of 0 or
        // less give none.
        for (const auto& [planetID, value] : strategic)
            addWeightedChoice(planetID, value, tickets);
        const int32_t drawn = chooseWeighted(tickets);
        // With no tickets the draw returns 0 and the ship stays without a task.
        if (drawn != 0)
            giveTask(card, kControlTask, drawn);
    }
}

// Returns false only when the planet lacks strength or influence. True also covers an id that
// gives no planet card and a planet that needs nothing more, so it does not mean that ships were
// sent.
bool VXAIController::planPlanet(int32_t planetID, const std::vector<VXCard*>& cards)
{
    const std::string name = aiCardNameForLog(mGame, planetID);
    aiLog("examining planet: %d (%s)", planetID, name.c_str());
    PlanetPlan plan;
    plan.planet = planetCard(planetID);
    if (!plan.planet)
        return true;
    plan.value = getStrategicValue(planetID);
    plan.influence = getMapEntry(kRequiredInfluenceKey, planetID);
    aiLog("stratValue: %d, reqInfluence: %d", plan.value, plan.influence);
    surveyShips(plan, cards);
    plan.needed = getMapEntry(kRequiredFleetStrengthKey, planetID) - plan.assigned;
    plan.wanted = getMapEntry(kWantedFleetStrengthKey, planetID) - plan.assigned;
    // Only a surplus stops here. With 10 required, 12 assigned gives -2 and ends the planning,
    // while 10 assigned gives 0 and goes on, since ships may still be sent up to the wanted
    // strength.
    if (plan.needed < 0) {
        aiLog("needed_strength < 0, achieved: %d (%s)", planetID, name.c_str());
        return true;
    }
    const bool vexhall = plan.planet->isSystemType(VXCard::kVexhallSystem);
    const bool home = planetID == homePlanetID();
    if (plan.available < plan.needed && !vexhall && !home) {
        aiLog("totalStrength(%d) < needed_strength(%d), unachievable: %d (%s)", plan.available, plan.needed,
              planetID, name.c_str());
        return false;
    }
    const int32_t owner = plan.planet->getControllerPlayerID();
    const bool neutral = owner == mGame->getNeutralPlayerID();
    // A neutral planet or a Vexhall system also needs a persona who can bring influence; the
    // exemption from the strength check does not cover this.
    if (neutral || vexhall) {
        if (!hasInfluenceToSend(plan, cards)) {
            aiLog("uncontrolled, unachievable: %d (%s)", planetID, name.c_str());
            return false;
        }
        aiLog("uncontrolled, achieved: %d (%s)", planetID, name.c_str());
    } else {
        aiLog("else achieved: %d (%s)", planetID, name.c_str());
    }
    for (VXCard* ship : plan.candidates) {
        const int32_t target = ship->getTaskTarget();
        if (target != 0 && getStrategicValue(target) >= plan.value)
            continue;
        const int32_t eta = ship->travelTurnsTo(planetID, -1);
        aiLog("found ship: %d (%s), eta: %d", ship->getElementID(),
              aiCardNameForLog(mGame, ship->getElementID()).c_str(), eta);
        // The map keeps its keys sorted, and the senders rely on that to meet the lowest ETA
        // first.
        plan.byETA[eta].push_back(ship->getElementID());
    }
    sendShips(plan, vexhall, home, neutral);
    return true;
}

void VXAIController::surveyShips(PlanetPlan& plan, const std::vector<VXCard*>& cards)
{
    const int32_t planetID = plan.planet->getElementID();
    for (VXCard* ship : cards) {
        if (!ship->isCardType(VXCard::kShipType) || ship->getControllerPlayerID() != mPlayerID)
            continue;
        aiLog("examining ship: %d (%s)", ship->getElementID(), aiCardNameForLog(mGame, ship->getElementID()).c_str());
        VXCard* location = ship->getLocationCard();
        // This comes before the count of assigned strength, so a stationary ship elsewhere adds
        // nothing even if its task names this planet.
        if (ship->hasKeyword(VXCard::kStationaryKeyword) && location != plan.planet) {
            aiLog("card is stationary and not at planet.");
            continue;
        }
        if (ship->getTaskTarget() == planetID) {
            aiLog("card->taskTarget == planetID)");
            plan.tasked = true;
            plan.assigned += shipStrength(ship);
        }
        // Ships in a travel group are passed over only after the assigned count: one on its way
        // here still lowers the need, but none can be redirected.
        if (location && location->isCardType(VXCard::kTravelGroupType)) {
            aiLog("in TravelGroup.");
            continue;
        }
        const int32_t taskValue = getStrategicValue(ship->getTaskTarget());
        // A ship is drawn off only for a planet worth strictly more than its present task. For a
        // planet of value 8, a ship on a task worth 5 is a candidate and one on a task worth 8
        // stays.
        if (taskValue < plan.value) {
            aiLog("adding to totalStrength.");
            plan.available += shipStrength(ship);
            plan.candidates.push_back(ship);
        } else {
            aiLog("taskStratValue: %d >= stratValue: %d", taskValue, plan.value);
        }
    }
}

// Only asks whether some persona of the seat could go; it assigns nobody. One who has neither
// influence nor political value does not count, nor does one already at the planet, nor one whose
// garrison task is worth at least as much.
bool VXAIController::hasInfluenceToSend(const PlanetPlan& plan, const std::vector<VXCard*>& cards)
{
    for (VXCard* persona : cards) {
        if (!persona->isCardType(VXCard::kPersonaType) || persona->getControllerPlayerID() != mPlayerID)
            continue;
        if (persona->getAttributeValue(VXCard::kInfluenceKey, nullptr) == 0
            && persona->getAttributeValue(kPersonaPoliticalValueKey, nullptr) == 0)
            continue;
        if (persona->getLocationCard() == plan.planet)
            continue;
        if (persona->getTaskTarget() == 0 || garrisonTaskValue(persona) < plan.value)
            return true;
    }
    return false;
}

void VXAIController::sendShips(PlanetPlan& plan, bool vexhall, bool home, bool neutral)
{
    const int32_t owner = plan.planet->getControllerPlayerID();
    const int32_t strongest = plan.planet->getStrongestPlayerID();
    // The order of these cases matters: a Vexhall system or the home planet is handled as such
    // even when it is blockaded or already tasked.
    if (vexhall) {
        aiLog("planet is vexhall");
        sendFastestShip(plan, true);
    } else if (home) {
        aiLog("planet is my homeworld.");
        sendByETA(plan, kControlTask, false);
    } else if (plan.planet->hasKeyword(VXCard::kBlockadedKeyword)
               && (strongest == mPlayerID || (owner == mPlayerID && strongest == -1))) {
        aiLog("planet is blockaded and I have the most powerful fleet or I control the planet and there's no "
              "fleet.");
        sendFastestShip(plan, false);
    } else if (!plan.tasked && neutral) {
        aiLog("uncontrolled planet.");
        sendWithInfluence(plan);
    } else if (!plan.tasked) {
        aiLog("else: ");
        sendByETA(plan, kControlTask, true);
    } else {
        aiLog("sending reinforcements.");
        // Reached for neutral planets too, once a ship is tasked there; like the case above, it
        // fills up to the wanted strength, not just the required one.
        sendByETA(plan, kReinforcementTask, true);
    }
}

void VXAIController::sendFastestShip(PlanetPlan& plan, bool traced)
{
    // Sends one ship at most. ETA counts before speed: the fastest mobile ship of the earliest
    // group goes, even if a later group holds a faster one.
    for (const auto& [eta, shipIDs] : plan.byETA) {
        if (VXCard* ship = fastestShip(mGame, shipIDs)) {
            if (traced)
                aiLog("found fastest ship: %d (%s)", ship->getElementID(),
                      aiCardNameForLog(mGame, ship->getElementID()).c_str());
            giveTask(ship, kTransportTask, plan.planet->getElementID());
            return;
        }
    }
}

void VXAIController::sendByETA(PlanetPlan& plan, int32_t taskType, bool byWanted)
{
    for (const auto& [eta, shipIDs] : plan.byETA)
        sendShipsOfList(plan, shipIDs, taskType, byWanted);
}

void VXAIController::sendShipsOfList(PlanetPlan& plan, const std::vector<int32_t>& shipIDs, int32_t taskType,
                                     bool byWanted)
{
    for (const int32_t shipID : shipIDs) {
        auto* ship = dynamic_cast<VXCard*>(mGame->getPlayElement(shipID));
        if (!ship || !ship->isCardType(VXCard::kShipType))
            continue;
        // The test runs before each ship, so the last one sent may overshoot. With 5 needed and
        // ships of 3, 4 and 6, the need falls to 2 and then -2, and the third ship is left alone.
        if ((byWanted ? plan.wanted : plan.needed) < 1)
            return;
        giveTask(ship, taskType, plan.planet->getElementID());
        // The required need falls in either mode, the wanted one only when it is the limit in use.
        plan.needed -= shipStrength(ship);
        if (byWanted)
            plan.wanted -= shipStrength(ship);
    }
}

void VXAIController::sendWithInfluence(PlanetPlan& plan)
{
    const int32_t planetID = plan.planet->getElementID();
    // Influence carried by the seat's fleets already bound for the planet counts first, so no
    // transport is tasked for what is on its way.
    int32_t enRoute = 0;
    for (const int32_t fleetID : mGame->getPlayerFleetIDs(mPlayerID)) {
        auto* fleet = dynamic_cast<VXFleet*>(mGame->getPlayElement(fleetID));
        if (!fleet || fleet->getTaskTarget() != planetID)
            continue;
        for (VXCard* member : fleetMembers(fleet))
            enRoute += member->getAttributeValue(VXCard::kInfluenceKey, nullptr);
    }
    for (const auto& [eta, shipIDs] : plan.byETA) {
        // At most one transport is picked per ETA group while influence is short. With 3 required
        // and 1 under way, a carried card of influence 2 closes the gap and later groups add no
        // transport.
        if (enRoute < plan.influence) {
            if (VXCard* ship = fastestShip(mGame, shipIDs)) {
                giveTask(ship, kTransportTask, planetID);
                // The transport's own strength counts toward the need.
                plan.needed -= shipStrength(ship);
                // The transport target is read after the task is given. If it names no entity
                // card, the shortfall stays and the next group is asked for another transport.
                auto* carried = dynamic_cast<VXCard*>(mGame->getPlayElement(ship->getTransportTarget()));
                if (carried && carried->isCardType(VXCard::kEntityType))
                    enRoute += carried->getAttributeValue(VXCard::kInfluenceKey, nullptr);
            }
        }
        sendShipsOfList(plan, shipIDs, kControlTask, false);
    }
}
