/*
 * Runs the victory checks as a chain of steps, in which each check builds one loss command per
 * losing player and the next check follows. The checks collect their losses in a map keyed by
 * player ID; orderLosses then empties that map into the list that is pushed, so that the worst
 * placed player's loss comes first. Numbers compared here, such as destiny, power, goals and
 * tiebreakers, are attributes of a player's holder card, read through the state's environment. A
 * step without losses falls straight through to the next one, so a turn in which nobody loses
 * passes all the checks within a single call.
 */
#include "rules/state/vxcheckvictorystate.h"

#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"
#include "rules/command/vxcommandobject_losegame.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxplayer.h"

#include <algorithm>
#include <optional>
#include <vector>

// The event ID is set before any check because the checks read attributes through this environment
// and makeLoss copies it into each command. The default case also takes
// kTurnLimitAppliedVictoryState, which is how the state leaves after the turn limit's losses.
bool VXCheckVictoryState::updateState()
{
    VXTurnPhaseState::updateState();
    getEnvironment()->setEventID(27);
    CommandObjectList losses;
    switch (mState) {
    case kCheckMilitaryVictoryCleanupState:
        logStepName("kCheckMilitaryVictoryCleanupState");
        checkMilitaryVictory(losses);
        return runLosses(losses, kCheckDestinyVictoryState);
    case kCheckDestinyVictoryState:
        checkDestinyVictory(losses);
        return runLosses(losses, kCheckPowerVictoryState);
    case kCheckPowerVictoryState:
        checkPowerVictory(losses);
        return runLosses(losses, kDoneVictoryState);
    case kDoneVictoryState:
        logStepName("kDoneVictoryState");
        return checkTurnLimit();
    default:
        return mMachine->popState();
    }
}

bool VXCheckVictoryState::runLosses(const CommandObjectList& losses, int32_t nextStep)
{
    if (!losses.empty())
        return pushCommands(losses, nextStep);
    // The step must change before the call, since updateState chooses its work by mState;
    // otherwise the same check would run again without end.
    mState = nextStep;
    return updateState();
}

// Pops the state on turn 30 or earlier, outside a tournament (ID 0), or when the game is already
// over. From turn 31 each living player gets a loss, and orderLosses turns those losses into a
// ranking, the weakest player first.
bool VXCheckVictoryState::checkTurnLimit()
{
    Game* game = getGame();
    if (game->getTurnNumber() < kTournamentTurnLimit || ClientApplication::instance()->getTournamentID() == 0
        || game->isGameOver())
        return mMachine->popState();
    std::map<int32_t, CommandObject*> byPlayer;
    for (Player* player : livingPlayers())
        byPlayer[player->getPlayerID()] = makeLoss(player, kTimedOutLoss);
    CommandObjectList losses;
    orderLosses(losses, byPlayer);
    return pushCommands(losses, kTurnLimitAppliedVictoryState);
}

// Filters on two things only: the player is a VXPlayer and is not neutral. checkMilitaryVictory
// relies on the first when it uses static_cast on these players.
std::vector<Player*> VXCheckVictoryState::livingPlayers() const
{
    std::vector<Player*> living;
    for (Player* player : getGame()->getPlayers()) {
        auto* vxPlayer = dynamic_cast<VXPlayer*>(player);
        if (vxPlayer && !vxPlayer->isNeutralPlayer())
            living.push_back(player);
    }
    return living;
}

bool VXCheckVictoryState::preventsWin(Player* player) const
{
    if (!player->getHolderCard()->hasKeyword(kPreventWinKeyword))
        return false;
    getGame()->log("Player %d has preventWinKeyword.", player->getPlayerID());
    return true;
}

int32_t VXCheckVictoryState::holderValue(Player* player, int32_t key) const
{
    return player->getHolderCard()->getAttributeValue(key, getEnvironment());
}

// Works on a copy of the environment, so that setting the target to the holder card leaves the
// state's own environment unchanged for the next player. The caller owns the command until
// orderLosses moves it into the list or deletes it.
CommandObject* VXCheckVictoryState::makeLoss(Player* player, int32_t reason) const
{
    EvaluationEnvironment environment;
    environment.copyFrom(getEnvironment());
    environment.setTarget(player->getHolderCard());
    auto* loss = new VXCommandObject_LoseGame(&environment);
    loss->setLossType(reason);
    return loss;
}

// A player keeps the homeworld only while it is his and still has the planet keyword; losing
// either one is a loss. Players with the prevent-win keyword are passed over and get no loss from
// this check.
void VXCheckVictoryState::checkMilitaryVictory(CommandObjectList& losses)
{
    Game* game = getGame();
    std::map<int32_t, CommandObject*> byPlayer;
    for (Player* player : livingPlayers()) {
        if (preventsWin(player))
            continue;
        auto* homeworld = dynamic_cast<VXCard*>(static_cast<VXPlayer*>(player)->getHomePlanet());
        hv_assert(homeworld);
        // The owner attribute holds the element ID of a card, not a player ID, so it is resolved
        // to that card first. An ID that leads to no VXCard gives owner 0.
        const auto* ownerCard =
            dynamic_cast<VXCard*>(game->getPlayElement(homeworld->getAttributeValue(VXCard::kOwnerKey, getEnvironment())));
        const int32_t owner = ownerCard ? ownerCard->getPlayerID() : 0;
        if (owner != player->getPlayerID() || !homeworld->hasKeyword(VXCard::kPlanetKeyword)) {
            game->log("Player %d no longer own's their homeworld! %d is", player->getPlayerID(), owner);
            getEnvironment()->traceCard("Homeworld: ", homeworld);
            byPlayer[player->getPlayerID()] = makeLoss(player, kHomeworldConqueredLoss);
        }
    }
    orderLosses(losses, byPlayer);
}

// Works in two passes, because the highest destiny must be known before anyone is measured against
// it. With a leader at 45 and a goal of 30 the limit is 15: a player at 15 loses, one at 16 stays.
void VXCheckVictoryState::checkDestinyVictory(CommandObjectList& losses)
{
    Game* game = getGame();
    // These starting values stand when no counted player has destiny above 0; the limit is then 0
    // - 30 = -30.
    int32_t highest = 0;
    int32_t goal = 30;
    for (Player* player : livingPlayers()) {
        if (preventsWin(player))
            continue;
        const int32_t destiny = holderValue(player, VXCard::kDestinyKey);
        game->log("Player %d has %d destiny", player->getPlayerID(), destiny);
        // The goal comes from the leader's own holder card. On equal destiny the earlier player in
        // seat order remains the leader, and his goal is used.
        if (destiny > highest) {
            highest = destiny;
            goal = holderValue(player, kGoalDestinyKey);
        }
    }
    game->log("Highest Destiny: %d Goal Destiny: %d", highest, goal);
    std::map<int32_t, CommandObject*> byPlayer;
    // The prevent-win keyword is not asked here: its holder cannot set the highest destiny but can
    // still fall behind and lose.
    for (Player* player : livingPlayers()) {
        if (holderValue(player, VXCard::kDestinyKey) <= highest - goal) {
            game->log("Player %d is at 30 or less!", player->getPlayerID());
            byPlayer[player->getPlayerID()] = makeLoss(player, kCultureFallenBehindLoss);
        }
    }
    orderLosses(losses, byPlayer);
}

// Finds one winner and gives every other living player a loss. A player with the prevent-win
// keyword cannot be the winner but loses like the others.
void VXCheckVictoryState::checkPowerVictory(CommandObjectList& losses)
{
    Game* game = getGame();
    Player* winner = nullptr;
    for (Player* player : livingPlayers()) {
        if (preventsWin(player))
            continue;
        const int32_t power = holderValue(player, VXCard::kPowerKey);
        game->log("Player %d has %d power", player->getPlayerID(), power);
        const int32_t powerGoal = holderValue(player, kPowerGoalKey);
        game->log("Player has Power Goal: %d", powerGoal);
        // The loop does not stop at the first match, so when several players reach their goals the
        // last in seat order is the winner.
        if (power >= powerGoal)
            winner = player;
    }
    if (!winner)
        return;
    game->log("Three Power Plays: %d", winner->getPlayerID());
    std::map<int32_t, CommandObject*> byPlayer;
    for (Player* player : livingPlayers()) {
        if (player == winner)
            continue;
        game->log("Player %d is not threePowerPlaysPlayer", player->getPlayerID());
        byPlayer[player->getPlayerID()] = makeLoss(player, kPoliticiansFailedLoss);
    }
    orderLosses(losses, byPlayer);
}

void VXCheckVictoryState::orderLosses(CommandObjectList& losses, std::map<int32_t, CommandObject*>& byPlayer)
{
    // A single loss needs no tiebreak and is taken even when its player's values would let
    // nextLoser choose nobody.
    if (byPlayer.size() == 1) {
        losses.push_back(byPlayer.begin()->second);
        byPlayer.clear();
        return;
    }
    // Each round ranks only the players still in the map. With destiny 10, 10 and 14 and power 3,
    // 5 and 1, the player with power 3 goes first, then the one with power 5, and the one with
    // destiny 14 last.
    while (!byPlayer.empty()) {
        const std::optional<int32_t> loser = nextLoser(byPlayer);
        if (!loser) {
            getGame()->log("Error! coudln't find tiebreaker.");
            break;
        }
        const auto next = byPlayer.find(*loser);
        losses.push_back(next->second);
        byPlayer.erase(next);
    }
    // The losses that could not be ordered are not run.
    for (const auto& [playerID, loss] : byPlayer)
        delete loss;
    // The pointers left in the map have just been deleted, so the caller must not find them there.
    byPlayer.clear();
}

// Narrows the candidates by destiny, then by power, and returns as soon as one is left; only
// players tied on both reach the tiebreakers. The candidates start in player ID order, and the
// filters keep that order.
std::optional<int32_t> VXCheckVictoryState::nextLoser(const std::map<int32_t, CommandObject*>& byPlayer) const
{
    Game* game = getGame();
    std::vector<Player*> candidates;
    for (const auto& entry : byPlayer) {
        Player* player = game->getPlayer(entry.first);
        hv_assert(player);
        candidates.push_back(player);
    }
    // Keeps the candidates whose value of the key is the lowest.
    const auto keepLowest = [&](int32_t key, const char* line) {
        int32_t lowest = 99999;
        for (Player* player : candidates) {
            const int32_t value = holderValue(player, key);
            game->log(line, player->getPlayerID(), value);
            lowest = std::min(lowest, value);
        }
        std::vector<Player*> kept;
        for (Player* player : candidates) {
            if (holderValue(player, key) == lowest)
                kept.push_back(player);
        }
        // May leave no candidates: if all values are above 99999, lowest stays at 99999 and
        // matches none of them.
        candidates = kept;
    };
    keepLowest(VXCard::kDestinyKey, "Trying to resolve tie with destiny. Player %d has %d destiny");
    if (candidates.size() == 1) {
        game->log("Got Lowest destiny player: %d", candidates.front()->getPlayerID());
        return candidates.front()->getPlayerID();
    }
    keepLowest(VXCard::kPowerKey, "Trying to resolve tie with power. Player %d has %d power");
    if (candidates.size() == 1) {
        game->log("Got Lowest power player: %d", candidates.front()->getPlayerID());
        return candidates.front()->getPlayerID();
    }
    // Nobody is chosen when no tiebreaker exceeds -1, or when no candidate
    // was left by a destiny or power above the lowest's start.
    Player* chosen = nullptr;
    int32_t highest = -1;
    for (Player* player : candidates) {
        const int32_t tiebreaker = holderValue(player, kTiebreakerKey);
        game->log("Trying to resolve tie with tiebreakers. Player %d has %d tiebreakers", player->getPlayerID(),
                  tiebreaker);
        // The strict comparison keeps the first of equals: with tiebreakers 2, 5 and 5 the second
        // candidate is chosen, so a full tie goes to the lower player ID.
        if (tiebreaker > highest) {
            highest = tiebreaker;
            chosen = player;
        }
    }
    if (!chosen)
        return std::nullopt;
    game->log("Got highest tiebreakers player: %d", chosen->getPlayerID());
    return chosen->getPlayerID();
}
