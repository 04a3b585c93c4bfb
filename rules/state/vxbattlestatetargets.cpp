// The battle's choices: who fires when and at whom, and the cleaning of the
// battle groups.
#include "rules/state/vxbattlestate.h"

#include "common/all/mtrandom.h"
#include "common/game/player.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

#include <algorithm>

namespace {

constexpr int32_t kHullEffectiveModifierKey = 20652;
constexpr int32_t kVanguardKeyword = 20156;
constexpr int32_t kVanguardHullKey = 20751;

// A player who is gone or has no holder card gets kNoTiebreaker, which fails the strict comparison
// in getInitPlayerList, so on a tie he can be chosen only as the front of the remaining list.
int32_t tiebreakerOf(Game* game, int32_t playerID)
{
    Player* player = game->getPlayer(playerID);
    Card* holder = player ? player->getHolderCard() : nullptr;
    return holder ? holder->getIntegerProperty(VXBattleState::kPlayerOrderKey) : VXBattleState::kNoTiebreaker;
}

} // namespace

int32_t VXBattleState::getLeadership(int32_t playerID)
{
    const auto leader = mBattleLeaders.find(playerID);
    if (leader == mBattleLeaders.end())
        return 0;
    VXCard* leaderCard = card(leader->second);
    return leaderCard ? leaderCard->getAttributeValue(VXCard::kLeadershipKey, mEnvironment) : 0;
}

int32_t VXBattleState::getHalfLeadership(int32_t playerID)
{
    return getLeadership(playerID) / 2;
}

// Builds the order by choosing one player per pass and striking him from both lists. Players whose
// group is empty are left out, and the candidates hold just those with a leader. With leadership 6
// for player 3 and 4 for player 1, player 3 is placed first; then player 1 stands alone and is
// placed without a look at the tiebreakers.
std::vector<int32_t> VXBattleState::getInitPlayerList()
{
    Game* game = getGame();
    game->log("VXBattleState::getInitPlayerList");
    std::vector<int32_t> battlePlayers;
    std::map<int32_t, int32_t> candidates;
    for (const auto& [playerID, ships] : mBattleGroups) {
        if (ships.empty())
            continue;
        battlePlayers.push_back(playerID);
        const auto leader = mBattleLeaders.find(playerID);
        if (leader != mBattleLeaders.end())
            candidates.insert(*leader);
    }
    std::vector<int32_t> order;
    while (!battlePlayers.empty()) {
        // Starting below 0 lets a leader with leadership 0 still win a pass. The tie flag starts
        // true so that a pass with no candidates left falls through to the tiebreakers.
        int32_t best = -1;
        bool tie = true;
        int32_t chosen = 0;
        for (const auto& [playerID, leaderID] : candidates) {
            const int32_t leadership = getLeadership(playerID);
            game->log("player %d has leadership: %d", playerID, leadership);
            if (leadership > best) {
                best = leadership;
                tie = false;
                chosen = playerID;
            } else if (leadership == best) {
                tie = true;
            }
        }
        if (tie) {
            game->log("leadership is tied. falling back to who has the lowest tiebreaker.");
            // Without any tiebreaker below the bound the lowest player id
            // goes first, so that the order always ends.
            chosen = battlePlayers.front();
            int32_t lowest = kNoTiebreaker;
            for (const int32_t playerID : battlePlayers) {
                const int32_t tiebreaker = tiebreakerOf(game, playerID);
                game->log("player %d has tiebreaker: %d", playerID, tiebreaker);
                if (tiebreaker < lowest) {
                    lowest = tiebreaker;
                    chosen = playerID;
                }
            }
            game->log("player %d has lowestTiebreaker: %d", chosen, lowest);
        }
        game->log("adding %d to initPlayerList", chosen);
        order.push_back(chosen);
        // One player leaves the list on each pass, which is what ends the loop; erasing a
        // leaderless player from the candidates does nothing.
        std::erase(battlePlayers, chosen);
        candidates.erase(chosen);
    }
    for (const int32_t playerID : order)
        game->log("got Initive Player: %d", playerID);
    VXCard* node = card(mBattleLocation);
    // Two reversals cancel out, so just the parity counts: 2 leaves the order as it is, 3 turns it
    // round.
    if (node && node->getAttributeValue(kReverseInitiativeKey, mEnvironment) % 2 != 0) {
        game->log("Reversing Initiative");
        std::reverse(order.begin(), order.end());
    }
    return order;
}

// Cleans the groups first, then looks for the ship after mCurrentShip in the initiative order, or
// for the first one if mCurrentShip is 0. It changes the groups but leaves mCurrentShip for the
// caller to move on.
int32_t VXBattleState::getNextShip()
{
    Game* game = getGame();
    game->log("VXBattleState::getNextShip currentShip: %d", mCurrentShip);
    for (auto& [playerID, ships] : mBattleGroups) {
        game->log("Player %d's ships:", playerID);
        std::erase_if(ships, [&](int32_t shipID) {
            VXCard* ship = card(shipID);
            bool dropped = true;
            if (!ship)
                game->log("got null card for card %d", shipID);
            else if (isDestroyed(ship))
                mEnvironment->trace("    (dead)");
            else if (!ship->isInPlay())
                mEnvironment->trace("    (notInPlay)");
            else {
                mEnvironment->trace(isWithdrawn(ship) ? "    (withdrawn)" : "    ");
                dropped = false;
            }
            // The current ship stays listed even when dead, because its place tells the search
            // below where to go on; without it the lookup would fail and return 0 as if the round
            // were over. Withdrawn ships stay too and are passed over by canFire.
            if (!dropped || shipID == mCurrentShip)
                return false;
            if (ship)
                ship->removeProperty(kInBattleKey);
            return true;
        });
    }
    game->log("currentShip: %d", mCurrentShip);
    const auto canFire = [&](int32_t shipID) {
        VXCard* ship = card(shipID);
        return ship && !isWithdrawn(ship);
    };
    if (mCurrentShip != 0) {
        game->log("building ship list.");
        std::vector<int32_t> fullList;
        // The groups are joined in initiative order, so one player's ships all come before the
        // next player's. With initiative 2, 1 and groups 1: 10, 11 and 2: 20, the list is 20, 10,
        // 11: after 20 comes 10, and after 11 comes 0.
        for (const int32_t playerID : mInitiativeList) {
            const auto group = mBattleGroups.find(playerID);
            if (group != mBattleGroups.end())
                fullList.insert(fullList.end(), group->second.begin(), group->second.end());
        }
        game->log("fullBattleList: %d", static_cast<int32_t>(fullList.size()));
        for (const int32_t shipID : fullList)
            game->log("   %d", shipID);
        auto current = std::find(fullList.begin(), fullList.end(), mCurrentShip);
        if (current == fullList.end()) {
            game->log("couldn't find current ship in full battle list");
            return 0;
        }
        const auto next = std::find_if(current + 1, fullList.end(), canFire);
        if (next == fullList.end()) {
            game->log("fell all the way through, returning 0");
            return 0;
        }
        return *next;
    }
    if (mInitiativeList.empty()) {
        mEnvironment->trace("no players left in battle!");
        return 0;
    }
    const int32_t first = mInitiativeList.front();
    game->log("initPlayer: %d", first);
    const auto group = mBattleGroups.find(first);
    if (group == mBattleGroups.end()) {
        mEnvironment->trace("couldn't find player %d in map!", first);
        return 0;
    }
    if (group->second.empty()) {
        mEnvironment->trace("no ships left in battle group.");
        return 0;
    }
    const auto ship = std::find_if(group->second.begin(), group->second.end(), canFire);
    if (ship == group->second.end()) {
        mEnvironment->trace("Couldn't get non-withdrawn ship.");
        return 0;
    }
    mEnvironment->trace("got ship: %d", *ship);
    return *ship;
}

// Unlike getNextShip this spares neither withdrawn ships nor the current one, so a later
// getNextShip may not find mCurrentShip and then returns 0. The marks are taken off the cards that
// still exist, so that they do not outlast the ship's part in the battle.
void VXBattleState::removeDeadShips()
{
    for (auto& [playerID, ships] : mBattleGroups) {
        std::erase_if(ships, [&](int32_t shipID) {
            VXCard* ship = card(shipID);
            if (ship && !isDestroyed(ship) && !isWithdrawn(ship))
                return false;
            if (ship) {
                ship->removeProperty(kInBattleKey);
                ship->removeProperty(kWithdrawnKey);
            }
            return true;
        });
    }
}

// Gathers the living ships of the other sides while dropping dead and withdrawn ones from their
// groups, then draws from a table in which each ship holds as many slots as its weight. The group
// of the firing ship's controller is left untouched.
int32_t VXBattleState::getRandomShip()
{
    Game* game = getGame();
    game->log("VXBattleState::getRandomShip");
    VXCard* firing = card(mCurrentShip);
    if (!firing)
        return 0;
    const int32_t ownSide = firing->getControllerPlayerID();
    std::vector<VXCard*> candidates;
    for (auto& [playerID, ships] : mBattleGroups) {
        if (playerID == ownSide)
            continue;
        std::erase_if(ships, [&](int32_t shipID) {
            VXCard* ship = card(shipID);
            if (!ship) {
                game->log("got null card for card %d", shipID);
                return true;
            }
            const bool destroyed = isDestroyed(ship);
            if (destroyed || isWithdrawn(ship)) {
                mEnvironment->trace(destroyed ? "    (dead)" : "    (withdrawn)");
                ship->removeProperty(kInBattleKey);
                ship->removeProperty(kWithdrawnKey);
                return true;
            }
            game->log("adding %d to fullbattleList", shipID);
            candidates.push_back(ship);
            return false;
        });
    }
    if (candidates.empty())
        return 0;
    std::vector<int32_t> slotTable;
    for (VXCard* ship : candidates) {
        const int32_t hullMax = ship->getAttributeValue(VXCard::kHullMaxKey, mEnvironment);
        const int32_t hullCurrent = ship->getAttributeValue(VXCard::kHullCurrentKey, mEnvironment);
        int32_t modifier = ship->getAttributeValue(kHullEffectiveModifierKey, mEnvironment);
        if (ship->hasKeyword(kVanguardKeyword))
            modifier += ship->getAttributeValue(kVanguardHullKey, mEnvironment);
        // Lost hull adds to the weight: with a maximum of 5 and no modifier, an undamaged ship
        // weighs 10 - 5 = 5 and one down to 2 weighs 10 - 2 = 8. The floor of 1 keeps a ship with
        // a large negative modifier a possible target and the table filled.
        const int32_t weight = std::max(1, 2 * hullMax - hullCurrent + modifier);
        game->log("card %d has hullMax: %d, hullCurrent: %d, hullMod: %d, weight: %d", ship->getElementID(), hullMax,
                  hullCurrent, modifier, weight);
        // Weights 3 and 1 give the table A, A, A, B, so an index from 0 to 2 strikes A and 3
        // strikes B.
        for (int32_t slot = 0; slot < weight; ++slot) {
            slotTable.push_back(ship->getElementID());
            game->log("adding %d with weight: %d", ship->getElementID(), static_cast<int32_t>(slotTable.size()));
        }
    }
    const auto total = static_cast<int32_t>(slotTable.size());
    // A single slot leaves nothing to draw, so the random source is not used. One lone ship of
    // weight 5 still costs a draw.
    const int32_t index = total == 1 ? 0 : MTRandom(game->getRandomSource(), game).nextInt(total);
    game->log("got ship: %d (random number: %d)", slotTable[static_cast<size_t>(index)], index);
    return slotTable[static_cast<size_t>(index)];
}
