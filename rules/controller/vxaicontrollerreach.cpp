/*
 * Measures how much ship strength can reach a planet within a few turns and turns that into two
 * scores, access for this seat and threat from the others. Both scores read the strength within
 * one, two and three turns and give the later gains less weight. The short overloads collect the
 * ships in play and build a lane graph, then hand both to the longer ones, so a caller that scores
 * many planets can prepare them once. Helpers for weighted draws, routes and fleet members stand
 * beside them.
 */
#include "rules/controller/vxaicontroller.h"

#include "common/all/mtrandom.h"
#include "rules/controller/vxaivaluekeys.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxlanegraph.h"

#include <algorithm>
#include <set>

// Combat strength plus durability, the one measure behind the strength totals here and in ship
// assignment: a ship of 3 and 4 counts 7.
int32_t VXAIController::shipStrength(VXCard* ship)
{
    return ship->getAttributeValue(VXCard::kCombatStrengthKey, nullptr)
           + ship->getAttributeValue(VXCard::kDurabilityKey, nullptr);
}

namespace {

bool isWithin(VXCard* ship, int32_t planetID, int32_t turns, VXLaneGraph& lanes)
{
    const int32_t eta = ship->travelTurnsTo(planetID, turns, lanes);
    // The -1 needs its own test: as a plain number it is below any turn limit and would let a ship
    // without a usable ETA count as near.
    return eta != -1 && eta <= turns;
}

} // namespace

std::vector<VXCard*> VXAIController::getCardsInPlay() const
{
    CardList listed;
    mGame->collectAllCards(listed);
    std::vector<VXCard*> cards;
    std::set<VXCard*> seen;
    for (Card* card : listed) {
        auto* vxCard = dynamic_cast<VXCard*>(card);
        // A card listed twice is kept once, at its first place; a second entry would count its
        // strength twice in the totals.
        if (vxCard && seen.insert(vxCard).second)
            cards.push_back(vxCard);
    }
    return cards;
}

void VXAIController::addWeightedChoice(int32_t choice, int32_t weight, IntIntMap& tickets) const
{
    // Numbering goes on from the map's size, so the keys run 0, 1, 2 without gaps as long as the
    // map is filled only here. Choice 7 at weight 2, then choice 9 at weight 1, gives 0 and 1 to 7
    // and 2 to 9. A weight of 0 or less adds no ticket.
    int32_t ticket = static_cast<int32_t>(tickets.size());
    for (int32_t added = 0; added < weight; ++added)
        tickets[ticket++] = choice;
}

int32_t VXAIController::chooseWeighted(const IntIntMap& tickets) const
{
    // 0 means that nothing was drawn, so it cannot also serve as a real choice.
    if (tickets.empty())
        return 0;
    const int32_t count = static_cast<int32_t>(tickets.size());
    // A single ticket is taken without touching the random source.
    const int32_t index = count >= 2 ? MTRandom(mGame->getRandomSource(), mGame).nextInt(count) : 0;
    const auto found = tickets.find(index);
    return found == tickets.end() ? 0 : found->second;
}

int32_t VXAIController::getRouteLength(const std::vector<int32_t>& route) const
{
    if (route.empty())
        return -1;
    auto* start = dynamic_cast<VXCard*>(mGame->getPlayElement(route.front()));
    return start ? start->pathDistance(route) : 0;
}

std::vector<int32_t> VXAIController::getPathBetween(int32_t fromID, int32_t toID, int32_t maximumLength) const
{
    std::vector<int32_t> route;
    if (auto* from = dynamic_cast<VXCard*>(mGame->getPlayElement(fromID)))
        from->findPath(route, toID, maximumLength);
    return route;
}

std::vector<VXCard*> VXAIController::getShipsInPlay() const
{
    std::vector<VXCard*> ships;
    for (VXCard* card : getCardsInPlay()) {
        if (card->isCardType(VXCard::kShipType))
            ships.push_back(card);
    }
    return ships;
}

std::vector<VXCard*> VXAIController::fleetMembers(const VXFleet* fleet) const
{
    std::vector<int32_t> memberIDs;
    fleet->getEntityIDs(memberIDs);
    std::vector<VXCard*> members;
    for (const int32_t memberID : memberIDs) {
        if (auto* member = dynamic_cast<VXCard*>(mGame->getPlayElement(memberID)))
            members.push_back(member);
    }
    return members;
}

int32_t VXAIController::getFriendlyStrengthWithin(int32_t planetID, int32_t turns) const
{
    VXLaneGraph lanes(mGame);
    return getFriendlyStrengthWithin(planetID, turns, getShipsInPlay(), lanes);
}

int32_t VXAIController::getFriendlyStrengthWithin(int32_t planetID, int32_t turns, const std::vector<VXCard*>& ships,
                                                  VXLaneGraph& lanes) const
{
    int32_t strength = 0;
    for (VXCard* ship : ships) {
        if (ship->getControllerPlayerID() == mPlayerID && isWithin(ship, planetID, turns, lanes))
            strength += shipStrength(ship);
    }
    return strength;
}

int32_t VXAIController::getEnemyStrengthWithin(int32_t planetID, int32_t turns) const
{
    VXLaneGraph lanes(mGame);
    return getEnemyStrengthWithin(planetID, turns, getShipsInPlay(), lanes);
}

int32_t VXAIController::getEnemyStrengthWithin(int32_t planetID, int32_t turns, const std::vector<VXCard*>& ships,
                                               VXLaneGraph& lanes) const
{
    // Strength is summed per controlling player and only the largest sum is returned: opponents
    // with 5 and 8 in reach give 8, not 13.
    std::map<int32_t, int32_t> totals;
    for (VXCard* ship : ships) {
        if (ship->getControllerPlayerID() != mPlayerID && isWithin(ship, planetID, turns, lanes))
            totals[ship->getControllerPlayerID()] += shipStrength(ship);
    }
    int32_t strongest = 0;
    for (const auto& [playerID, total] : totals)
        strongest = std::max(strongest, total);
    return strongest;
}

int32_t VXAIController::getAccessValue(int32_t planetID) const
{
    VXLaneGraph lanes(mGame);
    return getAccessValue(planetID, getShipsInPlay(), lanes);
}

int32_t VXAIController::getAccessValue(int32_t planetID, const std::vector<VXCard*>& ships, VXLaneGraph& lanes) const
{
    const int32_t f1 = getFriendlyStrengthWithin(planetID, 1, ships, lanes);
    const int32_t f2 = getFriendlyStrengthWithin(planetID, 2, ships, lanes);
    const int32_t f3 = getFriendlyStrengthWithin(planetID, 3, ships, lanes);
    // Each limit includes the ships of the shorter ones, so the differences are what the second
    // and third turn add, at a half and a quarter, rounded toward 0. Strengths of 4, 10 and 18
    // give 4 + 3 + 2 = 9.
    return f1 + (f2 - f1) / 2 + (f3 - f2) / 4;
}

int32_t VXAIController::getThreatValue(int32_t planetID) const
{
    VXLaneGraph lanes(mGame);
    return getThreatValue(planetID, getShipsInPlay(), lanes);
}

int32_t VXAIController::getThreatValue(int32_t planetID, const std::vector<VXCard*>& ships, VXLaneGraph& lanes) const
{
    const int32_t e1 = getEnemyStrengthWithin(planetID, 1, ships, lanes);
    const int32_t e2 = getEnemyStrengthWithin(planetID, 2, ships, lanes);
    const int32_t e3 = getEnemyStrengthWithin(planetID, 3, ships, lanes);
    int32_t buildPointTerm = 0;
    auto* planet = dynamic_cast<VXCard*>(mGame->getPlayElement(planetID));
    if (planet && planet->isSystemType(VXCard::kIndustrialSystem) && planet->getControllerPlayerID() != mPlayerID) {
        const int32_t buildPoints = planet->getAttributeValue(VXCard::kBuildPointsKey, nullptr);
        // Below 4 build points an industrial system adds nothing; from there it jumps, so 3 adds 0
        // and 5 adds 20.
        if (buildPoints >= 4)
            buildPointTerm = 4 * buildPoints;
    }
    return e1 + buildPointTerm + (e2 - e1) / 2 + (e3 - e2) / 4;
}
