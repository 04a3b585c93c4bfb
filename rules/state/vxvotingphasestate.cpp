#include "rules/state/vxvotingphasestate.h"

#include "common/client/displayaction.h"
#include "common/game/game.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int32_t kMustVoteForCategoryKey = 20678;
constexpr int32_t kVotedForKey = 20734;
// Display actions: a voter joins a category, a voter leaves one.
constexpr int32_t kVoterAddedAction = 20049;
constexpr int32_t kVoterRemovedAction = 20050;

void postVoterNotice(Game* game, int32_t type, std::initializer_list<int32_t> arguments, bool withLockFlag)
{
    auto* action = new DisplayAction(type);
    action->addArg(game->getGameID());
    for (const int32_t argument : arguments)
        action->addArg(argument);
    if (withLockFlag)
        action->addArg(false);
    game->queueDisplayAction(action);
}

} // namespace

bool VXVotingPhaseState::voterDrag(int32_t playerID, int32_t category, int32_t voterID)
{
    Game* game = getGame();
    game->log("VXVotingPhaseState::voterDrag %d, %d, %d", playerID, category, voterID);
    auto* voter = dynamic_cast<VXCard*>(game->getPlayElement(voterID));
    if (!voter)
        return false;
    const int32_t lockedCategory = voter->getAttributeValue(kMustVoteForCategoryKey, mEnvironment);
    if (lockedCategory != 0) {
        game->log("card is locked: %d", lockedCategory);
        return false;
    }
    if (voter->getControllerPlayerID() != playerID) {
        game->log("card dragged by wrong player.");
        return false;
    }
    if (!mVoteMap.count(playerID)) {
        game->log("card player not found in playercatmap.");
        return false;
    }
    const int32_t oldCategory = takeVoterOut(playerID, category, voterID);
    if (oldCategory == -1) {
        game->log("didn't actually move card");
        return false;
    }
    if (oldCategory == 0) {
        game->log("couldn't find card in any category!");
        return false;
    }
    mVoteMap[playerID][category].push_back(voterID);
    voter->setProperty(kVotedForKey, integerValueOf(category));
    if (playerID == game->getMyPlayerID())
        postVoterNotice(game, kVoterAddedAction, {playerID, category, voterID}, true);
    return true;
}

int32_t VXVotingPhaseState::takeVoterOut(int32_t playerID, int32_t category, int32_t voterID)
{
    Game* game = getGame();
    int32_t oldCategory = 0;
    for (auto& [held, voters] : mVoteMap[playerID]) {
        const auto found = std::find(voters.begin(), voters.end(), voterID);
        if (found == voters.end())
            continue;
        if (held == category)
            return -1;
        oldCategory = held;
        voters.erase(found);
        if (playerID == game->getMyPlayerID())
            postVoterNotice(game, kVoterRemovedAction, {playerID, held, voterID}, false);
    }
    return oldCategory;
}
