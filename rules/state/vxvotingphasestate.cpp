/*
 * Runs the council vote as a chain of steps kept in mState: seats synchronize, voters are gathered
 * into mVoteMap by player and category, players move them until everyone is done, and then the
 * spoils are handed out. A step moves on and runs the next one at once, pushes another state, or
 * returns true to wait. Button presses, synch points and messages record their news and call
 * updateState to end such a wait. The server tallies its own map and sends it out; a client waits
 * for that map and later for the announced power play.
 */
#include "rules/state/vxvotingphasestate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/client/displayaction.h"
#include "common/game/gametext.h"
#include "common/game/gameturn.h"
#include "common/networking/game_command/gamecommand_buttonpressed.h"
#include "common/networking/game_command/gamecommand_synchpoint.h"
#include "common/state/statemachine.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"
#include "rules/networking/game_command/vxgamecommand_dragvoter.h"
#include "rules/networking/game_command/vxgamecommand_sendvotes.h"

#include <QCoreApplication>

#include <algorithm>
#include <initializer_list>

namespace {

// A voter's votes are this value plus its voting bonus, as votesOf adds them.
constexpr int32_t kInfluenceKey = 20640;
constexpr int32_t kVotingBonusKey = 20705;
// 0 leaves the voter free; another value is the category it is placed in and cannot be dragged out
// of.
constexpr int32_t kMustVoteForCategoryKey = 20678;
// Kept in step with mVoteMap: it is written when a voter is placed, dragged or counted.
constexpr int32_t kVotedForKey = 20734;
constexpr int32_t kSystemTypeKey = 20635;
// Decides the power play between equal votes, as getCategoryWinner explains; the other two
// categories do without it.
constexpr int32_t kTiebreakerKey = 20812;
constexpr int32_t kCannotVoteKeyword = 20100;
constexpr int32_t kAllowVoteFromAfarKeyword = 20112;
// Cards of this type vote by their voting bonus alone, as star systems do.
constexpr int32_t kBonusVoterType = 20;
// A voter locked to this value is still shown free.
constexpr int32_t kShownFreeCategory = 20001;

constexpr int32_t kVoteEventID = 27;
constexpr int32_t kVoteStartsEvent = 20098;
constexpr int32_t kVoteEndsEvent = 20099;
constexpr int32_t kVoteDuration = 20024;
constexpr int32_t kVoteDoneButton = 1;

// Display actions of the vote.
constexpr int32_t kVoteStartsAction = 20047;
constexpr int32_t kVoterAddedAction = 20049;
constexpr int32_t kVoterRemovedAction = 20050;
constexpr int32_t kVotersClearedAction = 20052;
constexpr int32_t kAtStakeAction = 20053;
constexpr int32_t kInfluenceTotalAction = 20054;
constexpr int32_t kTiebreakerAction = 20055;
constexpr int32_t kResultAction = 20056;
constexpr int32_t kVotersLockedAction = 20060;
constexpr int32_t kDoneVotingAction = 20073;
constexpr int32_t kBoardWaitsAction = 20075;
constexpr int32_t kOrdersDoneAction = 20076;
constexpr int32_t kTimeBarTextAction = 20077;
constexpr int32_t kSoundAction = 101;
constexpr int32_t kTriangleSound = 20103;
constexpr int32_t kVotingSound = 29102;
constexpr int32_t kResultPause = 500;

// The order in which categories are shown and revealed. setVotersInDisplay relies on the
// peacekeepers being last, since it plays no sound after them.
constexpr int32_t kCategories[] = {VXVotingPhaseState::kPowerPlayVotingCategory,
                                   VXVotingPhaseState::kAlienSupportVotingCategory,
                                   VXVotingPhaseState::kPeacekeepersVotingCategory};

void postAction(Game* game, int32_t type, std::initializer_list<int32_t> arguments)
{
    static_cast<VXGame*>(game)->queueIntegerAction(type, arguments);
}

// Arguments are positional: the game's ID comes first, then the integers, and the flag last.
void postFlagAction(Game* game, int32_t type, std::initializer_list<int32_t> arguments, bool flag)
{
    auto* action = new DisplayAction(type);
    action->addArg(game->getGameID());
    for (const int32_t argument : arguments)
        action->addArg(argument);
    action->addArg(flag);
    game->queueDisplayAction(action);
}

// Has the same layout as postFlagAction, with a text in the last place.
void postTextAction(Game* game, int32_t type, std::initializer_list<int32_t> arguments, const std::string& text)
{
    auto* action = new DisplayAction(type);
    action->addArg(game->getGameID());
    for (const int32_t argument : arguments)
        action->addArg(argument);
    action->addArg(text);
    game->queueDisplayAction(action);
}

// A null player, or one that is not a VXPlayer, counts as neutral too, so loops that skip neutrals
// skip these as well.
bool isNeutral(const Player* player)
{
    const auto* seat = dynamic_cast<const VXPlayer*>(player);
    return !seat || seat->isNeutralPlayer();
}

} // namespace

// The event ID is set again on each entry, so attributes evaluated in whichever step runs see the
// vote as the current event.
bool VXVotingPhaseState::updateState()
{
    getGame()->log("VXVotingPhaseState::updateState");
    mEnvironment->setEventID(kVoteEventID);
    return runStep();
}

// Dispatches on the step number. Steps that finish immediately set mState and call this again, so
// one update can run through several steps; mState must change before that call or the same step
// would repeat.
bool VXVotingPhaseState::runStep()
{
    switch (mState) {
    case kInitialVotingState:
        return startVote();
    case kWaitForClientSynchVotingState:
        return waitForSynchPoints();
    case kGetVotersVotingState:
        return gatherVoters();
    case kPlaceVotesVotingState:
        return waitForDone();
    case kWaitForVotesFromServerVotingState:
        return sendVotes();
    case kDoAlienSupportVotingState:
        return doAlienSupport();
    case kDoPeacekeepersVotingState:
        return doPeacekeepers();
    case kGetPowerPlayVotingState:
        return offerPowerPlay();
    case kReturnPowerPlayVotingState:
        return takePowerPlayChoice();
    // Reached through the step number on a client, after the server has announced the choice; the
    // server calls doPowerPlay directly.
    case kDoPowerPlayVotingState:
        return doPowerPlay();
    case kEmitEndEventVotingState:
        logStepName("kEmitEndEventVotingState");
        return pushEventEmission(kVoteEndsEvent, kDoneVotingState);
    case kDoneVotingState:
        return finishVote();
    // A number that belongs to no step ends the vote instead of leaving it stuck on the stack.
    default:
        return mMachine->popState();
    }
}

// Gives each seat that is not neutral an entry in both progress maps. Later checks walk these
// maps, so a player without an entry is not waited for.
bool VXVotingPhaseState::startVote()
{
    logStepName("kInitialVotingState");
    Game* game = getGame();
    postAction(game, kVoteStartsAction, {});
    for (Player* player : game->getPlayers()) {
        if (isNeutral(player))
            continue;
        const int32_t playerID = player->getPlayerID();
        mDoneVoting[playerID] = false;
        mClientSynched[playerID] = false;
        postFlagAction(game, kOrdersDoneAction, {playerID}, false);
        for (const int32_t category : kCategories)
            postTextAction(game, kAtStakeAction, {playerID, category}, getAtStakeText(playerID, category));
    }
    postPhaseAndTurn();
    return pushEventEmission(kVoteStartsEvent, kWaitForClientSynchVotingState);
}

// Holds the vote until all seats have reported in, but only in a networked game with no duration
// and a classic timer grace of -1. In other games it passes straight through. Each arriving synch
// point runs this step again.
bool VXVotingPhaseState::waitForSynchPoints()
{
    logStepName("kWaitForClientSynchVotingState");
    auto* game = static_cast<VXGame*>(getGame());
    const bool seatsWait =
        !game->isStandaloneGame() && game->getDuration() == 0 && game->getClassicTimerGrace() == -1;
    // Done before the check below, so this seat's own arrival is already counted in it.
    if (seatsWait)
        sendOwnSynchPoint();
    // An empty map counts as all synched, so a vote restored without these entries does not wait.
    const bool allSynched = std::all_of(mClientSynched.begin(), mClientSynched.end(),
                                        [](const auto& entry) { return entry.second; });
    if (!allSynched && seatsWait) {
        postFlagAction(game, kBoardWaitsAction, {}, true);
        return true;
    }
    postFlagAction(game, kBoardWaitsAction, {}, false);
    // Clears the waiting text that reachSynchPoint put on each player's time bar.
    for (Player* player : game->getPlayers()) {
        if (!isNeutral(player))
            postTextAction(game, kTimeBarTextAction, {player->getPlayerID()}, "");
    }
    game->startPlayerTimers();
    if (!game->isServerMode() && game->isClassicTimerOn() && game->getClassicTimerGrace() == -1)
        game->sendClockCommand();
    mState = kGetVotersVotingState;
    return runStep();
}

// Walks all cards and sorts those that may vote into mVoteMap. Nodes and bonus voters need a
// voting bonus other than 0 and may be anywhere; other cards must be at the Vexhall system, or be
// allowed to vote from afar, and have influence or a bonus.
bool VXVotingPhaseState::gatherVoters()
{
    logStepName("kGetVotersVotingState");
    Game* game = getGame();
    mState = kPlaceVotesVotingState;
    VXCard* vexhall = findVexhallSystem();
    // Without the council's system there is no place to vote, so the whole phase ends here.
    if (!vexhall) {
        game->log("Couldn't get vexhall!!!");
        return mMachine->popState();
    }
    CardList cards;
    game->collectAllCards(cards);
    for (Card* card : cards) {
        auto* voter = dynamic_cast<VXCard*>(card);
        if (!voter)
            continue;
        mEnvironment->traceCard("examinng card: ", voter);
        if (voter->hasKeyword(kCannotVoteKeyword)) {
            game->log("card has Cannot Vote keyword");
            continue;
        }
        const int32_t playerID = voter->getControllerPlayerID();
        if (playerID == 0) {
            game->log("conrolling player == 0");
            continue;
        }
        Player* player = game->getPlayer(playerID);
        if (!player) {
            game->log("couldn't get player");
            continue;
        }
        if (isNeutral(player)) {
            game->log("controlled by Neutral player");
            continue;
        }
        const int32_t bonus = voter->getAttributeValue(kVotingBonusKey, mEnvironment);
        if (voter->isCardType(VXCard::kNodeType) || voter->isCardType(kBonusVoterType)) {
            game->log("node/player has voteBonus: %d", bonus);
            if (bonus != 0)
                placeVoter(*voter, playerID, voter->getAttributeValue(kMustVoteForCategoryKey, mEnvironment));
            // These cards are settled here whether or not they were placed; the location and
            // influence tests below are not for them.
            continue;
        }
        if (voter->getLocationCard() != vexhall && !voter->hasKeyword(kAllowVoteFromAfarKeyword)) {
            game->log("not at vexhall and cannot vote from afar");
            continue;
        }
        const int32_t influence = voter->getAttributeValue(kInfluenceKey, mEnvironment);
        const int32_t mustVote = voter->getAttributeValue(kMustVoteForCategoryKey, mEnvironment);
        game->log("influence: %d, voteBonus: %d, mustVote: %d", influence, bonus, mustVote);
        // Both must be 0 for the card to be left out: influence 0 with a bonus of 1 still gives a
        // voter worth one vote.
        if (influence == 0 && bonus == 0)
            continue;
        game->log("adding voter: %d for player %d", voter->getElementID(), playerID);
        placeVoter(*voter, playerID, mustVote);
    }
    setVotersInDisplay();
    // The seat's done press runs the vote on from here, so nothing may follow it.
    VXAIController* computer = game->isServerMode() ? static_cast<VXGame*>(game)->getAIController() : nullptr;
    if (computer) {
        computer->doVoterDrag();
        return true;
    }
    return runStep();
}

// A free voter starts in the power play category, a bound one in the category it must vote for.
// The property on the card is set along with the map.
void VXVotingPhaseState::placeVoter(VXCard& voter, int32_t playerID, int32_t mustVote)
{
    const int32_t category = mustVote != 0 ? mustVote : kPowerPlayVotingCategory;
    mVoteMap[playerID][category].push_back(voter.getElementID());
    voter.setProperty(kVotedForKey, integerValueOf(category));
}

// Stays in this step while any entry in mDoneVoting is false. buttonPressed sets an entry and then
// comes back here through updateState.
bool VXVotingPhaseState::waitForDone()
{
    logStepName("kPlaceVotesVotingState");
    Game* game = getGame();
    for (const auto& [playerID, done] : mDoneVoting) {
        if (!done) {
            game->log("Player %d hasn't finished voting", playerID);
            game->log("voting not done yet.");
            return true;
        }
    }
    mState = kWaitForVotesFromServerVotingState;
    return runStep();
}

// The server sends out its map as the binding result and goes on to the spoils; a client stops
// here until setVoteMap delivers that map.
bool VXVotingPhaseState::sendVotes()
{
    logStepName("kWaitForVotesFromServerVotingState");
    Game* game = getGame();
    // Changed before anything is displayed, because setVotersInDisplay takes this step number as
    // the sign to show the final result.
    mState = kDoAlienSupportVotingState;
    if (!game->isServerMode())
        return true;
    auto* votes = new VXGameCommand_SendVotes(game);
    votes->setVotes(mVoteMap);
    game->sendCommandToAllPlayers(votes);
    // In a standalone game the same process also has the board, so it reveals the result itself,
    // as setVoteMap does on a client.
    if (game->isStandaloneGame()) {
        postAction(game, kVotersClearedAction, {});
        setVotersInDisplay();
    }
    return runStep();
}

// Ends what was set to last for the vote and restarts the clocks before popping. Leaving the stack
// is what hands the turn to the next phase.
bool VXVotingPhaseState::finishVote()
{
    logStepName("kDoneVotingState");
    auto* game = static_cast<VXGame*>(getGame());
    game->expireCommands(kVoteDuration);
    game->lengthenClassicTimer();
    game->startClassicTimers();
    game->startPlayerTimers();
    return mMachine->popState();
}

// Input

bool VXVotingPhaseState::buttonPressed(int32_t playerID, int32_t buttonID)
{
    auto* game = static_cast<VXGame*>(getGame());
    game->log("buttonPressed %d, %d", playerID, buttonID);
    if (buttonID != kVoteDoneButton)
        return false;
    // Recorded before updateState, which may find this was the last missing player and run the
    // vote onwards.
    mDoneVoting[playerID] = true;
    if (game->isServerMode()) {
        auto* press = new GameCommand_ButtonPressed(game);
        press->setPlayerID(playerID);
        press->setButtonID(kVoteDoneButton);
        game->sendGameCommand(playerID, press);
    }
    postAction(game, kVotersLockedAction, {playerID});
    postFlagAction(game, kOrdersDoneAction, {playerID}, true);
    game->stopPlayerTimer(playerID);
    return updateState();
}

// The text plays no part in the vote. The press is sent before it is applied, since applying it
// can run later steps that send commands of their own.
bool VXVotingPhaseState::buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text)
{
    Game* game = getGame();
    game->log("buttonPressedWithString %d, %d", playerID, buttonID);
    if (buttonID != kVoteDoneButton)
        return false;
    auto* press = new GameCommand_ButtonPressed(game);
    press->setPlayerID(playerID);
    press->setButtonID(kVoteDoneButton);
    game->sendGameCommand(playerID, press);
    return buttonPressed(playerID, buttonID);
}

// Takes a synch point for one player and runs the waiting step again. One that arrives in another
// step, or for player 0, is logged and answered with true, without changing anything.
bool VXVotingPhaseState::synchPointReached(int32_t playerID)
{
    Game* game = getGame();
    game->log("VXVotingPhaseState::synchPointReached %d", playerID);
    if (mState != kWaitForClientSynchVotingState) {
        game->log("SynchPoint REached in wrong state! %d", mState);
        logError("SynchPoint Message Reached in wrong state! %d", mState);
        return true;
    }
    if (playerID == 0) {
        game->log("Got PID 0 in synchPoint!(VXVotingPhaseState");
        logError("Got PID 0 in synchPoint (VXVotingPhaseState)");
        return true;
    }
    // The authority relays the synch point to the other seats; a client
    // that was told it sends nothing back: the authority would relay the
    // echo to the seats again while it waits, and they would echo it on.
    if (game->getDuration() == 0)
        reachSynchPoint(playerID, game->isServerMode());
    else
        mClientSynched[playerID] = true;
    return updateState();
}

// Does nothing if the local player has no entry or has already synched. The waiting step can
// therefore run many times while this seat reports itself once.
void VXVotingPhaseState::sendOwnSynchPoint()
{
    const int32_t localID = getGame()->getMyPlayerID();
    const auto local = mClientSynched.find(localID);
    if (local != mClientSynched.end() && !local->second)
        reachSynchPoint(localID, true);
}

// Marks the player and shows the waiting text on that player's time bar. The send flag decides
// whether the news also goes out over the network.
void VXVotingPhaseState::reachSynchPoint(int32_t playerID, bool send)
{
    Game* game = getGame();
    mClientSynched[playerID] = true;
    if (send) {
        auto* synch = new GameCommand_SynchPoint(game);
        synch->setPlayerID(playerID);
        game->sendGameCommand(playerID, synch);
    }
    postTextAction(game, kTimeBarTextAction, {playerID},
                   QCoreApplication::translate("Game", "Waiting for opponent.").toStdString());
}

// Brings the announced power play to a client. The server ignores it, having made the announcement
// itself and already gone on.
bool VXVotingPhaseState::stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second)
{
    Game* game = getGame();
    game->log("VXVotingPhaseState::stateSpecificMessage %d, %s, %s", playerID,
              first ? first->toString().c_str() : "", second ? second->toString().c_str() : "");
    if (game->isServerMode())
        return true;
    // The choice is accepted only in the step where takePowerPlayChoice left the client.
    if (mState != kDoPowerPlayVotingState) {
        game->log("StateSpecific Message Reached in wrong state! %d", mState);
        logError("StateSpecific Message Reached in wrong state! %d", mState);
        return true;
    }
    hv_assert_quoted(first && first->isIntegerValue(), "value1->isIntegerValue()");
    hv_assert_quoted(playerID == mPowerPlayWinner, "pID == this->mPowerPlayWinner");
    // The announced value replaces the one this client read from its own selection, so all seats
    // carry out the same play.
    mPowerPlayChoice = first->getValueAsInteger();
    return updateState();
}

// Replaces the local map whole with the server's, so anything this client showed differently is
// corrected before the tally. The board is cleared first, then filled from the new map, and
// updateState starts the spoils.
bool VXVotingPhaseState::setVoteMap(const VoteMap& votes)
{
    Game* game = getGame();
    game->log("VXVotingPhaseState::setVoteMap");
    mVoteMap = votes;
    postAction(game, kVotersClearedAction, {});
    postAction(game, kSoundAction, {kVotingSound});
    setVotersInDisplay();
    return updateState();
}

// Outside the waiting step, or for a player who has no entry, there is nothing left to wait for,
// so the answer is true.
bool VXVotingPhaseState::hasPlayerSynched(int32_t playerID) const
{
    if (mState != kWaitForClientSynchVotingState)
        return true;
    const auto found = mClientSynched.find(playerID);
    return found == mClientSynched.end() || found->second;
}

// Acts for a player whose time ran out: first the missing synch point, if there is one, and then
// the done press. Each is sent out and also applied to the game here.
void VXVotingPhaseState::handleTimeExpired(int32_t playerID)
{
    // Either call may end the vote and with it this state.
    Game* game = getGame();
    // From here on the method uses just the game pointer and its argument, not the state's own
    // members, because the state may be gone after the first call.
    if (!hasPlayerSynched(playerID)) {
        auto* synch = new GameCommand_SynchPoint(game);
        synch->setPlayerID(playerID);
        game->sendCommandToAllPlayers(synch);
        game->synchPointReached(playerID);
    }
    auto* press = new GameCommand_ButtonPressed(game);
    press->setPlayerID(playerID);
    press->setButtonID(kVoteDoneButton);
    game->sendCommandToPlayer(playerID, press);
    game->buttonPressed(playerID, kVoteDoneButton, false);
}

bool VXVotingPhaseState::isPlayerDone(int32_t playerID) const
{
    const auto found = mDoneVoting.find(playerID);
    return found != mDoneVoting.end() && found->second;
}

// Voters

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
    // -1 means the voter is already in the wanted category and 0 that the player does not have it.
    // Neither value can therefore serve as a category number.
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
        postFlagAction(game, kVoterAddedAction, {playerID, category, voterID}, false);
    // A client passes its drag to the other side so that the server's map, which decides the vote,
    // follows it.
    if (!game->isServerMode()) {
        auto* drag = new VXGameCommand_DragVoter(game);
        drag->setPlayerID(playerID);
        drag->setCategory(category);
        drag->setEntityID(voterID);
        game->sendCommandToPlayer(playerID, drag);
    }
    // Zero asks for all categories, since both the old and the new one have changed; false limits
    // the update to the local player.
    postInfluenceTotals(0, false);
    return true;
}

// Removes the voter from the list that holds it and returns that list's category. Erasing from a
// list does not disturb the walk over the map, and a list that becomes empty keeps its entry.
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
            postAction(game, kVoterRemovedAction, {playerID, held, voterID});
    }
    return oldCategory;
}

int32_t VXVotingPhaseState::votesOf(VXCard& voter)
{
    return voter.getAttributeValue(kInfluenceKey, mEnvironment) + voter.getAttributeValue(kVotingBonusKey, mEnvironment);
}

// Returns the player with the highest score, or 0 for a tie at the top or no votes. In the power
// play each vote counts 5 on top of the tiebreaker, so tiebreakers below 5 decide only equal
// votes: 3 votes with tiebreaker 1 score 16 and beat 2 votes with tiebreaker 4, at 14, but lose to
// 3 votes with tiebreaker 4, at 19.
int32_t VXVotingPhaseState::getCategoryWinner(int32_t category)
{
    Game* game = getGame();
    std::map<int32_t, int32_t> tally;
    if (category == kPowerPlayVotingCategory) {
        // All players who are not neutral and have a holder card start with their tiebreaker, so
        // the power play can be won even when nobody has cast a vote for it.
        for (Player* player : game->getPlayers()) {
            if (!isNeutral(player) && player->getHolderCard())
                tally[player->getPlayerID()] = player->getHolderCard()->getAttributeValue(kTiebreakerKey, mEnvironment);
        }
    }
    for (const auto& [playerID, categories] : mVoteMap) {
        const auto list = categories.find(category);
        if (list == categories.end())
            continue;
        for (const int32_t voterID : list->second) {
            auto* voter = dynamic_cast<VXCard*>(game->getPlayElement(voterID));
            if (!voter)
                continue;
            voter->setProperty(kVotedForKey, integerValueOf(category));
            tally[playerID] += votesOf(*voter) * 5;
        }
    }
    int32_t winner = 0;
    int32_t best = 0;
    for (const auto& [playerID, score] : tally) {
        if (score > best) {
            winner = playerID;
            best = score;
        } else if (score == best) {
            // A tie removes the winner but keeps the best score. Scores of 10, 10 and 15 still
            // give the third player; 10, 10 and 5 give nobody.
            winner = 0;
        }
    }
    // The spoils need someone to take the power play, so its tiebreakers must differ whenever the
    // votes are equal.
    if (category == kPowerPlayVotingCategory)
        hv_assert(winner);
    return winner;
}

// Posts the vote totals per player and category. Category 0 stands for all categories; without
// allPlayers just the local player's totals are posted.
void VXVotingPhaseState::postInfluenceTotals(int32_t category, bool allPlayers)
{
    Game* game = getGame();
    std::map<int32_t, std::map<int32_t, int32_t>> totals;
    for (Player* player : game->getPlayers()) {
        // Starting from 0 makes sure that a category whose last voter was dragged away is posted
        // as 0 and not left at its old number.
        for (const int32_t each : kCategories)
            totals[player->getPlayerID()][each] = 0;
    }
    for (const auto& [playerID, categories] : mVoteMap) {
        for (const auto& [each, voters] : categories) {
            for (const int32_t voterID : voters) {
                if (auto* voter = dynamic_cast<VXCard*>(game->getPlayElement(voterID)))
                    totals[playerID][each] += votesOf(*voter);
            }
        }
    }
    for (const auto& [playerID, categories] : totals) {
        if (!allPlayers && playerID != game->getMyPlayerID())
            continue;
        for (const auto& [each, total] : categories) {
            if (category == 0 || category == each)
                postAction(game, kInfluenceTotalAction, {playerID, each, total});
        }
    }
}

// Says what the player would win in the category. The value is read when the text is made, so it
// must be posted again after the spoils grow.
std::string VXVotingPhaseState::getAtStakeText(int32_t playerID, int32_t category)
{
    VXPlayer* player = requirePlayer(playerID);
    Card* holder = player->getHolderCard();
    const auto holderValue = [&](int32_t key) { return holder ? holder->getAttributeValue(key, mEnvironment) : 0; };
    VXCard* galaxy = static_cast<VXGame*>(getGame())->getGalaxy();
    const auto galaxyValue = [&](int32_t key) { return galaxy ? galaxy->getAttributeValue(key, mEnvironment) : 0; };
    switch (category) {
    case kPowerPlayVotingCategory: {
        // Power is what the player has already, so the text names the next one: 0 gives "1st", 1
        // gives "2nd" and 3 gives "4th".
        const int32_t power = holderValue(kPowerKey);
        if (power == 0)
            return gameText("1st");
        if (power == 1)
            return gameText("2nd");
        if (power == 2)
            return gameText("3rd");
        return gameText("%1th", std::to_string(power + 1));
    }
    case kAlienSupportVotingCategory:
        return "+" + std::to_string(holderValue(kSpoilsAlienSupportDestinyKey) + galaxyValue(kSpoilsAlienSupportDestinyKey));
    case kPeacekeepersVotingCategory:
        return std::to_string(holderValue(kSpoilsPeacekeepersKey) + galaxyValue(kSpoilsPeacekeepersKey));
    default:
        return std::string();
    }
}

// Posts voters and totals category by category. When the votes are final it also reveals each
// winner, with a pause after each category.
void VXVotingPhaseState::setVotersInDisplay()
{
    Game* game = getGame();
    game->log("VXVotingPhaseState::setVotersInDisplay %d", static_cast<int32_t>(mVoteMap.size()));
    // The vote map is ordered by player first; turning it around lets one category be shown for
    // all players before the next begins.
    std::map<int32_t, std::map<int32_t, std::vector<int32_t>>> byCategory;
    for (const auto& [playerID, categories] : mVoteMap) {
        for (const auto& [category, voters] : categories)
            byCategory[category][playerID] = voters;
    }
    for (Player* player : game->getPlayers()) {
        ValueData tiebreaker;
        int32_t place = 0;
        if (player->getHolderCardProperty(kTiebreakerKey, tiebreaker)) {
            hv_assert_quoted(tiebreaker.isIntegerValue(), "mTypeID == kIntegerTypeID");
            place = tiebreaker.getValueAsInteger();
        }
        if (place > 0)
            postAction(game, kTiebreakerAction, {player->getPlayerID(), place});
    }
    // True once sendVotes has moved the step on, which is before the final map is shown on either
    // side.
    const bool final = mState == kDoAlienSupportVotingState;
    if (final)
        postAction(game, kSoundAction, {kTriangleSound});
    for (const int32_t category : kCategories) {
        for (const auto& [playerID, voters] : byCategory[category]) {
            for (const int32_t voterID : voters) {
                auto* voter = dynamic_cast<VXCard*>(game->getPlayElement(voterID));
                const int32_t mustVote = voter ? voter->getAttributeValue(kMustVoteForCategoryKey, mEnvironment) : 0;
                // The flag marks a bound voter on the board; a voter whose card is not found is
                // shown as free.
                postFlagAction(game, kVoterAddedAction, {playerID, category, voterID},
                               mustVote != 0 && mustVote != kShownFreeCategory);
            }
        }
        postInfluenceTotals(category, true);
        if (!final)
            continue;
        // A tie gives 0, and then no result is posted, though the pause still follows.
        if (const int32_t winner = getCategoryWinner(category))
            postTextAction(game, kResultAction, {winner, category}, getAtStakeText(winner, category));
        game->queuePause(kResultPause);
        // One sound was queued before the loop, so leaving it out after the last category gives
        // each category one sound ahead of it.
        if (category != kPeacekeepersVotingCategory)
            postAction(game, kSoundAction, {kTriangleSound});
    }
}

// Rebuilds the whole voting board from the state's fields, including the done marks if the local
// player has already finished.
void VXVotingPhaseState::redisplayVoting()
{
    Game* game = getGame();
    postAction(game, kVoteStartsAction, {});
    postAtStakeTexts();
    // While votes are still being placed, a client puts the other players' free voters back into
    // the power play, where placeVoter starts them, so their current choices are not shown. This
    // changes the client's own map, which setVoteMap later replaces with the server's.
    if (mState == kPlaceVotesVotingState && !game->isServerMode()) {
        for (auto& [playerID, categories] : mVoteMap) {
            if (playerID == game->getMyPlayerID())
                continue;
            std::vector<int32_t> moved;
            for (auto& [category, voters] : categories) {
                if (category == kPowerPlayVotingCategory)
                    continue;
                std::erase_if(voters, [&](int32_t voterID) {
                    auto* voter = dynamic_cast<VXCard*>(game->getPlayElement(voterID));
                    // Bound voters stay where they are, and so does one whose card is not found.
                    if (!voter || voter->getAttributeValue(kMustVoteForCategoryKey, mEnvironment) != 0)
                        return false;
                    moved.push_back(voterID);
                    return true;
                });
            }
            // Creates the list if the player has none yet, so moved voters have a place to go.
            auto& powerPlay = categories[kPowerPlayVotingCategory];
            powerPlay.insert(powerPlay.end(), moved.begin(), moved.end());
        }
    }
    setVotersInDisplay();
    if (isPlayerDone(game->getMyPlayerID())) {
        postAction(game, kDoneVotingAction, {});
        postFlagAction(game, kBoardWaitsAction, {}, true);
        postAction(game, kVotersLockedAction, {game->getMyPlayerID()});
    }
}

// Posts the same texts as startVote but leaves the progress maps alone, so a redraw does not undo
// a finished vote.
void VXVotingPhaseState::postAtStakeTexts()
{
    Game* game = getGame();
    for (Player* player : game->getPlayers()) {
        if (isNeutral(player))
            continue;
        for (const int32_t category : kCategories)
            postTextAction(game, kAtStakeAction, {player->getPlayerID(), category},
                           getAtStakeText(player->getPlayerID(), category));
    }
}

// Returns the first matching card, or null if there is none. Each call collects all cards again,
// and callers decide how to treat null: gatherVoters ends the phase, the cruisers assert and the
// power play goes without its display.
VXCard* VXVotingPhaseState::findVexhallSystem()
{
    CardList cards;
    getGame()->collectAllCards(cards);
    for (Card* card : cards) {
        auto* system = dynamic_cast<VXCard*>(card);
        if (system && system->isSystemType(VXCard::kVexhallSystem))
            return system;
    }
    return nullptr;
}

// For IDs that must belong to a VXPlayer; the assertion catches others, so callers use the result
// without a check of their own.
VXPlayer* VXVotingPhaseState::requirePlayer(int32_t playerID) const
{
    auto* player = dynamic_cast<VXPlayer*>(getGame()->getPlayer(playerID));
    hv_assert(player);
    return player;
}

// Stream

void VXVotingPhaseState::writeVoteMap(BinaryStream& stream, const VoteMap& votes)
{
    std::vector<int32_t> playerIDs;
    for (const auto& [playerID, categories] : votes)
        playerIDs.push_back(playerID);
    writeElement(stream, playerIDs);
    for (const auto& [playerID, categories] : votes)
        writeElement(stream, categories);
}

// Stops at the first element that cannot be read and returns false, with the map filled up to that
// point; the caller must not use it then.
bool VXVotingPhaseState::readVoteMap(BinaryStream& stream, VoteMap& votes)
{
    votes.clear();
    std::vector<int32_t> playerIDs;
    if (!readElement(stream, playerIDs))
        return false;
    for (const int32_t playerID : playerIDs) {
        if (!readElement(stream, votes[playerID]))
            return false;
    }
    return true;
}

// The order is the stream's format and must match readPhaseFields. A new field goes at the end,
// with a version check on the reading side.
void VXVotingPhaseState::writePhaseFields(BinaryStream& stream) const
{
    writeVoteMap(stream, mVoteMap);
    writeElement(stream, mPowerPlaysDone);
    writeElement(stream, mPowerPlayWinner);
    writeElement(stream, mDoneVoting);
    writeElement(stream, mClientSynched);
    writeElement(stream, mPowerPlayChoice);
}

// Older streams lack the last fields: up to version 2 both are skipped, while version 3 has the
// synch entries but not the choice. The chain stops at the first failure, and the result is kept
// in mFieldsRead because this method returns nothing.
void VXVotingPhaseState::readPhaseFields(BinaryStream& stream, int32_t version)
{
    // Cleared first, so a stream without these entries leaves the map empty, which the waiting
    // step takes as everyone synched.
    mClientSynched.clear();
    mFieldsRead = readVoteMap(stream, mVoteMap) && readElement(stream, mPowerPlaysDone)
                  && readElement(stream, mPowerPlayWinner) && readElement(stream, mDoneVoting)
                  && (version <= 2 || readElement(stream, mClientSynched))
                  && (version <= 3 || readElement(stream, mPowerPlayChoice));
}

bool VXVotingPhaseState::reconstructComponentFromData(BinaryStream& stream)
{
    // The base call has to come first, since reading the phase's fields is what sets mFieldsRead.
    return VXTurnPhaseState::reconstructComponentFromData(stream) && mFieldsRead;
}
