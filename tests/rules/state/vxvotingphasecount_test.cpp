#include "common/all/binarystream.h"
#include "common/client/displayaction.h"
#include "common/messages/messagedb.h"
#include "common/networking/game_command/gamecommand_buttonpressed.h"
#include "common/networking/game_command/gamecommand_synchpoint.h"
#include "common/property/archetypedb.h"
#include "common/state/statemachine.h"
#include "common/game/gameturn.h"
#include "rules/command/vxcommandobject_createcard.h"
#include "rules/command/vxcommandobject_generatedestiny.h"
#include "rules/command/vxcommandobject_setwarstate.h"
#include "rules/game/vxplayer.h"
#include "rules/game/vxcardfixture.h"
#include "rules/networking/game_command/vxgamecommand_clockcommand.h"
#include "rules/state/vxlistselectstate.h"
#include "rules/state/vxvotingphasestate.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int32_t kVotePowerPlay = 20002;
constexpr int32_t kVoteAlienSupport = 20003;
constexpr int32_t kVotePeacekeepers = 20004;
constexpr int32_t kInfluenceKey = 20640;
constexpr int32_t kVoteLockKey = 20678;
constexpr int32_t kTiebreakerKey = 20812;
constexpr int32_t kCannotVote = 20100;
constexpr int32_t kAllowVoteFromAfar = 20112;

// The board's display actions of the given types, each its id and its
// arguments after the game id (flags as 0 and 1), forgotten afterwards.
std::vector<std::string> takeShownLines(Game& game, const std::set<int32_t>& types)
{
    std::vector<std::string> shown;
    for (const DisplayAction* action : game.getDisplayActions()) {
        if (!types.count(action->getType()))
            continue;
        std::string text = std::to_string(action->getType());
        for (size_t index = 1; index < action->getNumArgs(); ++index) {
            const ValueData& argument = action->getArg(index);
            text += " " + (argument.isStringValue()    ? argument.getValueAsString()
                           : argument.isBooleanValue() ? std::string(argument.getValueAsBoolean() ? "1" : "0")
                                                       : std::to_string(argument.getValueAsInteger()));
        }
        shown.push_back(text);
    }
    game.deleteDisplayActions();
    return shown;
}

// Players 1 to 3 and a neutral seat 4; the galaxy, the Vexhall system and
// another star system on the board.
class CouncilTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        for (int32_t seat = 1; seat <= 3; ++seat)
            addPlayer();
        addPlayer(true);
        mGame.setMyPlayerID(1);
        mGame.setServerMode(true);
        VXCard* galaxy = addNode(4, define(80, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}}));
        mGame.setGalaxyID(galaxy->getElementID());
        mGalaxy = galaxy;
        const int32_t system = define(81, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
        mVexhall = addNode(4, system);
        mVexhall->setProperty(VXCard::kSystemTypeKey, integerValue(VXCard::kVexhallSystem));
        mElsewhere = addNode(4, system);
        mShip = define(82, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}});
        for (int32_t seat = 1; seat <= 3; ++seat)
            holder(seat)->setProperty(kTiebreakerKey, integerValue(seat - 1));
        mMachine = static_cast<VXGameTurn*>(mGame.getCurrentTurn())->createStateMachine();
        startGeneralLog();
    }

    Card* holder(int32_t playerID) { return mGame.getPlayer(playerID)->getHolderCard(); }

    VXCard* ship(int32_t playerID, VXCard* location, int32_t influence, IntegerList keywords = {})
    {
        VXCard* unit = addOn(location, playerID, mShip);
        unit->setProperty(kInfluenceKey, integerValue(influence));
        if (!keywords.empty())
            unit->setProperty(Card::kKeywordsKey, integerListValue(keywords));
        return unit;
    }

    VXVotingPhaseState* pushVote()
    {
        auto* vote = new VXVotingPhaseState(mMachine);
        mMachine->pushState(vote);
        return vote;
    }

    // A vote on the authority, or on a client past its opening event, which
    // the authority's synch point ends there.
    VXVotingPhaseState* pushVoteOn(bool authority)
    {
        mGame.setServerMode(authority);
        VXVotingPhaseState* vote = pushVote();
        if (!authority)
            mMachine->getCurrentState()->synchPointReached(0);
        return vote;
    }
    // A client's vote in a match with a duration.
    VXVotingPhaseState* pushClientVote()
    {
        mGame.setDuration(600);
        return pushVoteOn(false);
    }

    // How many commands of each class were sent to the player; all that
    // were sent to him are forgotten.
    std::map<int32_t, int32_t> takeSent(int32_t playerID)
    {
        std::map<int32_t, int32_t> sent;
        for (const std::unique_ptr<GameCommand>& command : takeCommandsSent(mGame, playerID))
            ++sent[command->getClassID()];
        return sent;
    }
    int32_t takeSent(int32_t playerID, int32_t classID) { return takeSent(playerID)[classID]; }

    VXCard* mGalaxy = nullptr;
    VXCard* mVexhall = nullptr;
    VXCard* mElsewhere = nullptr;
    int32_t mShip = 0;
    StateMachine* mMachine = nullptr;
};

// Ships vote at the Vexhall system, or from afar with the keyword; a voter
// bound to a category starts there, shown locked, and cannot be moved.
TEST_F(CouncilTest, AStandaloneVoteGathersTheVotersAndWaitsForDone)
{
    mGame.setStandaloneGame(true);
    const int32_t atVexhall = ship(1, mVexhall, 2)->getElementID();
    ship(1, mElsewhere, 1);
    const int32_t fromAfar = ship(2, mElsewhere, 1, {kAllowVoteFromAfar})->getElementID();
    VXCard* bound = ship(2, mVexhall, 1);
    bound->setProperty(kVoteLockKey, integerValue(kVotePeacekeepers));
    ship(3, mVexhall, 3, {kCannotVote});
    ship(3, mVexhall, 0);
    mGame.deleteDisplayActions();
    VXVotingPhaseState* vote = pushVote();
    EXPECT_EQ(mMachine->getCurrentState(), vote);
    EXPECT_EQ(vote->getStep(), VXVotingPhaseState::kPlaceVotesVotingState);
    const VXVotingPhaseState::VoteMap expected = {
        {1, {{kVotePowerPlay, {atVexhall}}}},
        {2, {{kVotePowerPlay, {fromAfar}}, {kVotePeacekeepers, {bound->getElementID()}}}},
    };
    EXPECT_EQ(vote->getVoteMap(), expected);
    std::vector<std::vector<int32_t>> shownVoters;
    for (const std::vector<int32_t>& action : takeShown(mGame)) {
        if (action[0] == 20049)
            shownVoters.push_back(action);
    }
    EXPECT_EQ(shownVoters, (std::vector<std::vector<int32_t>>{{20049, 1, kVotePowerPlay, atVexhall, 0},
                                                              {20049, 2, kVotePowerPlay, fromAfar, 0},
                                                              {20049, 2, kVotePeacekeepers, bound->getElementID(), 1}}));
    takeGeneralLog();
    EXPECT_FALSE(vote->voterDrag(2, kVoteAlienSupport, bound->getElementID()));
    EXPECT_NE(takeGeneralLog().find("card is locked: 20004"), std::string::npos);
    EXPECT_EQ(vote->getVoteMap(), expected);
    // Done of two of the three players leaves the vote waiting.
    EXPECT_TRUE(vote->buttonPressed(1, 1));
    EXPECT_TRUE(vote->buttonPressed(2, 1));
    EXPECT_FALSE(vote->buttonPressed(3, 2));
    EXPECT_EQ(vote->getStep(), VXVotingPhaseState::kPlaceVotesVotingState);
    EXPECT_NE(takeGeneralLog().find("Player 3 hasn't finished voting"), std::string::npos);
}

// The neutral seat's ships never vote, at the Vexhall system or from afar.
TEST_F(CouncilTest, TheNeutralSeatNeverVotes)
{
    mGame.setStandaloneGame(true);
    const int32_t voter = ship(1, mVexhall, 2)->getElementID();
    ship(4, mVexhall, 5);
    ship(4, mElsewhere, 5, {kAllowVoteFromAfar});
    VXVotingPhaseState* vote = pushVote();
    ASSERT_EQ(vote->getStep(), VXVotingPhaseState::kPlaceVotesVotingState);
    EXPECT_EQ(vote->getVoteMap(), (VXVotingPhaseState::VoteMap{{1, {{kVotePowerPlay, {voter}}}}}));
    EXPECT_EQ(vote->getCategoryWinner(kVotePowerPlay), 1);
    EXPECT_NE(takeGeneralLog().find("controlled by Neutral player"), std::string::npos);
    mMachine->clearStates();
}

// A node votes by its voting bonus alone, wherever it stands: with a bonus
// of 1 it is a voter, with 0 it is none whatever its influence.
TEST_F(CouncilTest, ANodeVotesByItsBonusAnywhere)
{
    mGame.setStandaloneGame(true);
    const int32_t kind = define(83, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
    VXCard* bonus = addNode(1, kind);
    bonus->setProperty(VXCard::kControllerKey, integerValue(holderID(1)));
    bonus->setProperty(20705, integerValue(1));
    VXCard* influential = addNode(1, kind);
    influential->setProperty(VXCard::kControllerKey, integerValue(holderID(1)));
    influential->setProperty(20705, integerValue(0));
    influential->setProperty(kInfluenceKey, integerValue(5));
    VXVotingPhaseState* vote = pushVote();
    ASSERT_EQ(vote->getStep(), VXVotingPhaseState::kPlaceVotesVotingState);
    EXPECT_EQ(vote->getVoteMap(),
              (VXVotingPhaseState::VoteMap{{1, {{kVotePowerPlay, {bonus->getElementID()}}}}}));
    mMachine->clearStates();
}

// Without the Vexhall system nobody can vote: the vote ends at once.
TEST_F(CouncilTest, WithoutAVexhallSystemTheVoteEnds)
{
    mGame.setStandaloneGame(true);
    mVexhall->setProperty(VXCard::kSystemTypeKey, integerValue(VXCard::kBarrenSystem));
    ship(1, mVexhall, 2);
    takeGeneralLog();
    pushVote();
    EXPECT_NE(takeGeneralLog().find("Couldn't get vexhall!!!"), std::string::npos);
    EXPECT_EQ(dynamic_cast<VXVotingPhaseState*>(mMachine->getCurrentState()), nullptr);
    mMachine->clearStates();
}

// Once every vote is in, the board shows each category's winner with what
// he wins, a pause after each, and the triangle's sound before the first
// category and after the power play and the alien support.
TEST_F(CouncilTest, TheFinalDisplayShowsEachWinnerWithItsStakeAndSounds)
{
    mGame.setStandaloneGame(true);
    ship(1, mVexhall, 2);
    ship(2, mVexhall, 2)->setProperty(kVoteLockKey, integerValue(kVoteAlienSupport));
    ship(3, mVexhall, 2)->setProperty(kVoteLockKey, integerValue(kVotePeacekeepers));
    VXVotingPhaseState* vote = pushVote();
    ASSERT_EQ(vote->getStep(), VXVotingPhaseState::kPlaceVotesVotingState);
    std::vector<std::string> expected{"101 20103"};
    for (const auto& [winner, category] : {std::pair{1, kVotePowerPlay}, std::pair{2, kVoteAlienSupport},
                                           std::pair{3, kVotePeacekeepers}}) {
        expected.push_back("20056 " + std::to_string(winner) + " " + std::to_string(category) + " " +
                           vote->getAtStakeText(winner, category));
        expected.push_back("95 500 0");
        if (category != kVotePeacekeepers)
            expected.push_back("101 20103");
    }
    EXPECT_TRUE(vote->buttonPressed(1, 1));
    EXPECT_TRUE(vote->buttonPressed(2, 1));
    mGame.deleteDisplayActions();
    vote->buttonPressed(3, 1);
    std::vector<std::string> shown = takeShownLines(mGame, {101, 20056, 95});
    ASSERT_GE(shown.size(), expected.size());
    shown.resize(expected.size());
    EXPECT_EQ(shown, expected);
    mMachine->clearStates();
    mMachine->clearReturnValueMaps();
}

// The vote opens on the board for every seated player, not the neutral
// one: not done, with what each category would give him; then the phase
// and the turn, and once the vote goes on, the board stops waiting and the
// time bars are cleared. The opening event comes before the wait.
TEST_F(CouncilTest, TheVoteOpensWithItsNoticesForEverySeatedPlayer)
{
    mGame.setStandaloneGame(true);
    holder(2)->setProperty(VXVotingPhaseState::kPowerKey, integerValue(1));
    mGame.deleteDisplayActions();
    takeGeneralLog();
    VXVotingPhaseState* vote = pushVote();
    ASSERT_EQ(vote->getStep(), VXVotingPhaseState::kPlaceVotesVotingState);
    std::vector<std::string> expected{"20047"};
    for (int32_t seat = 1; seat <= 3; ++seat) {
        const std::string player = std::to_string(seat);
        expected.insert(expected.end(), {"20076 " + player + " 0",
                                         "20053 " + player + " 20002 " + (seat == 2 ? "2nd" : "1st"),
                                         "20053 " + player + " 20003 +0", "20053 " + player + " 20004 0"});
    }
    expected.push_back("115 " + std::to_string(mGame.getCurrentTurn()->getCurrentBroadPhaseID()) + " " +
                       std::to_string(mGame.getTurnNumber()));
    expected.push_back("20075 0");
    for (int32_t seat = 1; seat <= 3; ++seat)
        expected.push_back("20077 " + std::to_string(seat) + " ");
    EXPECT_EQ(takeShownLines(mGame, {20047, 20076, 20053, 115, 20075, 20077}), expected);
    const std::string log = takeGeneralLog();
    const size_t opened = log.find("Event: 20098");
    ASSERT_NE(opened, std::string::npos) << log;
    EXPECT_LT(opened, log.find("kWaitForClientSynchVotingState")) << log;
}

// The influence totals add each voter's influence and voting bonus, for
// every player of the game or only the local one; the tiebreaker markers
// go to the players after the first in the order.
TEST_F(CouncilTest, TheTotalsAndTiebreakersShowTheVotesAsTheyStand)
{
    VXVotingPhaseState* vote = pushVote();
    VXCard* withBonus = ship(1, mVexhall, 2);
    withBonus->setProperty(20705, integerValue(1));
    vote->getVoteMap() = {{1, {{kVotePowerPlay, {withBonus->getElementID()}},
                               {kVoteAlienSupport, {ship(1, mVexhall, 1)->getElementID()}}}},
                          {2, {{kVoteAlienSupport, {ship(2, mVexhall, 4)->getElementID()}}}}};
    const struct {
        int32_t category;
        bool allPlayers;
        std::vector<std::string> totals;
    } cases[] = {
        {0, false, {"20054 1 20002 3", "20054 1 20003 1", "20054 1 20004 0"}},
        {kVoteAlienSupport, true, {"20054 1 20003 1", "20054 2 20003 4", "20054 3 20003 0", "20054 4 20003 0"}},
    };
    mGame.deleteDisplayActions();
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.category);
        vote->postInfluenceTotals(testCase.category, testCase.allPlayers);
        EXPECT_EQ(takeShownLines(mGame, {20054}), testCase.totals);
    }
    vote->setVotersInDisplay();
    EXPECT_EQ(takeShownLines(mGame, {20055}), (std::vector<std::string>{"20055 2 1", "20055 3 2"}));
    mMachine->clearStates();
}

// A client that has everybody's done waits for the authority's votes; they
// clear the board, sound, show the results and run the count on.
TEST_F(CouncilTest, AClientCountsTheAuthoritysVotes)
{
    ship(1, mVexhall, 1);
    VXVotingPhaseState* vote = pushClientVote();
    for (int32_t seat = 1; seat <= 3; ++seat)
        vote->buttonPressed(seat, 1);
    ASSERT_EQ(mMachine->getCurrentState(), vote);
    EXPECT_EQ(vote->getStep(), VXVotingPhaseState::kDoAlienSupportVotingState);
    const VXVotingPhaseState::VoteMap votes = {{2, {{kVotePowerPlay, {ship(2, mVexhall, 3)->getElementID()}}}}};
    mGame.deleteDisplayActions();
    EXPECT_TRUE(vote->setVoteMap(votes));
    EXPECT_EQ(vote->getVoteMap(), votes);
    std::vector<std::string> shown = takeShownLines(mGame, {20052, 101});
    ASSERT_GE(shown.size(), 3u);
    shown.resize(3);
    EXPECT_EQ(shown, (std::vector<std::string>{"20052", "101 29102", "101 20103"}));
    EXPECT_NE(mMachine->getCurrentState(), vote);
    EXPECT_EQ(vote->getStep(), VXVotingPhaseState::kDoPeacekeepersVotingState);
    mMachine->clearStates();
    mMachine->clearReturnValueMaps();
}

// The only player with the greatest votes wins; in the power play the
// tiebreaker decides between equal votes.
TEST_F(CouncilTest, TheCountFindsTheOnlyPlayerWithTheMostVotes)
{
    const struct {
        const char* name;
        int32_t category;
        std::vector<std::pair<int32_t, int32_t>> voters; // player, influence
        int32_t winner;
    } cases[] = {
        {"a tie", kVoteAlienSupport, {{1, 10}, {2, 10}}, 0},
        {"a later greater score", kVoteAlienSupport, {{1, 10}, {2, 10}, {3, 15}}, 3},
        {"a tie above a lesser score", kVoteAlienSupport, {{1, 10}, {2, 10}, {3, 5}}, 0},
        {"one voter", kVotePeacekeepers, {{2, 1}}, 2},
        {"nobody", kVotePeacekeepers, {}, 0},
        {"equal power-play votes", kVotePowerPlay, {{1, 2}, {2, 2}}, 2},
        {"more power-play votes", kVotePowerPlay, {{1, 3}, {3, 2}}, 1},
        {"no power-play votes", kVotePowerPlay, {}, 3},
    };
    VXVotingPhaseState* vote = pushVote();
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        vote->getVoteMap().clear();
        for (const auto& [playerID, influence] : testCase.voters)
            vote->getVoteMap()[playerID][testCase.category].push_back(
                ship(playerID, mVexhall, influence)->getElementID());
        EXPECT_EQ(vote->getCategoryWinner(testCase.category), testCase.winner);
    }
}

TEST_F(CouncilTest, TheAtStakeTextsTellWhatACategoryWouldGive)
{
    VXVotingPhaseState* vote = pushVote();
    const std::pair<int32_t, const char*> places[] = {{0, "1st"}, {1, "2nd"}, {2, "3rd"}, {3, "4th"}, {10, "11th"}};
    for (const auto& [power, text] : places) {
        holder(1)->setProperty(VXVotingPhaseState::kPowerKey, integerValue(power));
        EXPECT_EQ(vote->getAtStakeText(1, kVotePowerPlay), text);
    }
    holder(1)->setProperty(VXVotingPhaseState::kSpoilsAlienSupportDestinyKey, integerValue(3));
    mGalaxy->setProperty(VXVotingPhaseState::kSpoilsAlienSupportDestinyKey, integerValue(2));
    holder(1)->setProperty(VXVotingPhaseState::kSpoilsPeacekeepersKey, integerValue(2));
    EXPECT_EQ(vote->getAtStakeText(1, kVoteAlienSupport), "+5");
    EXPECT_EQ(vote->getAtStakeText(1, kVotePeacekeepers), "2");
    mGalaxy->setProperty(VXVotingPhaseState::kSpoilsPeacekeepersKey, integerValue(1));
    EXPECT_EQ(vote->getAtStakeText(1, kVotePeacekeepers), "3");
    EXPECT_EQ(vote->getAtStakeText(1, 20001), "");
}

// On a client with a match duration the vote does not wait for synch
// points; the local done locks the voters and sends one press; a synch
// point after the start is in the wrong step.
TEST_F(CouncilTest, AClientsDonePressIsShownAndSentOnce)
{
    mGame.setServerMode(false);
    mGame.setDuration(600);
    ship(1, mVexhall, 1);
    VXVotingPhaseState* vote = pushVote();
    ASSERT_NE(mMachine->getCurrentState(), vote);
    // The authority's synch point ends the opening event.
    mMachine->getCurrentState()->synchPointReached(0);
    ASSERT_EQ(mMachine->getCurrentState(), vote);
    EXPECT_EQ(vote->getStep(), VXVotingPhaseState::kPlaceVotesVotingState);
    mGame.deleteDisplayActions();
    takeSent(1);
    EXPECT_TRUE(vote->buttonPressedWithString(1, 1, ""));
    EXPECT_EQ(takeSent(1, GameCommand_ButtonPressed::kClassID), 1);
    std::vector<std::vector<int32_t>> notices;
    for (const std::vector<int32_t>& action : takeShown(mGame)) {
        if (action[0] == 20060 || action[0] == 20076)
            notices.push_back(action);
    }
    EXPECT_EQ(notices, (std::vector<std::vector<int32_t>>{{20060, 1}, {20076, 1, 1}}));
    takeGeneralLog();
    EXPECT_TRUE(vote->synchPointReached(2));
    EXPECT_NE(takeGeneralLog().find("SynchPoint REached in wrong state! 3"), std::string::npos);
    EXPECT_TRUE(vote->hasPlayerSynched(2));
}

// The announcement of the power-play choice is taken only by a client that
// waits for it: one in another step logs it and leaves the choice, and the
// authority, which makes the choice itself, takes none from a seat.
TEST_F(CouncilTest, AChoiceAnnouncementIsTakenOnlyByAWaitingClient)
{
    ship(1, mVexhall, 1);
    VXVotingPhaseState* vote = pushClientVote();
    ASSERT_EQ(vote->getStep(), VXVotingPhaseState::kPlaceVotesVotingState);
    const ValueData choice = integerValue(3);
    const ValueData winner = integerValue(2);
    const std::string wrongStep = "StateSpecific Message Reached in wrong state! 3";
    for (const bool authority : {false, true}) {
        SCOPED_TRACE(authority ? "authority" : "client");
        mGame.setServerMode(authority);
        takeGeneralLog();
        EXPECT_TRUE(vote->stateSpecificMessage(2, &choice, &winner));
        EXPECT_EQ(takeGeneralLog().find(wrongStep) != std::string::npos, !authority);
        EXPECT_EQ(vote->getPowerPlayChoice(), 0);
        EXPECT_EQ(vote->getStep(), VXVotingPhaseState::kPlaceVotesVotingState);
        EXPECT_EQ(mMachine->getCurrentState(), vote);
    }
}

// A client's rebuilt board shows the other seats' free voters in the power
// play until the votes are final; bound voters and its own stay. The
// authority's board moves none.
TEST_F(CouncilTest, ARedisplayGathersTheOthersFreeVotersInThePowerPlayOnlyOnAClient)
{
    const int32_t own = ship(1, mVexhall, 1)->getElementID();
    const int32_t free = ship(2, mVexhall, 1)->getElementID();
    VXCard* bound = ship(2, mVexhall, 1);
    bound->setProperty(kVoteLockKey, integerValue(kVotePeacekeepers));
    VXVotingPhaseState* vote = pushClientVote();
    ASSERT_EQ(vote->getStep(), VXVotingPhaseState::kPlaceVotesVotingState);
    vote->getVoteMap() = {{1, {{kVoteAlienSupport, {own}}}},
                          {2, {{kVoteAlienSupport, {free}}, {kVotePeacekeepers, {bound->getElementID()}}}}};
    vote->redisplayVoting();
    const VXVotingPhaseState::VoteMap expected = {
        {1, {{kVoteAlienSupport, {own}}}},
        {2, {{kVotePowerPlay, {free}}, {kVoteAlienSupport, {}}, {kVotePeacekeepers, {bound->getElementID()}}}}};
    EXPECT_EQ(vote->getVoteMap(), expected);
    mMachine->clearStates();
    // The authority counts the votes as they were placed: its rebuilt board
    // moves none.
    VXVotingPhaseState* counted = pushVoteOn(true);
    ASSERT_EQ(counted->getStep(), VXVotingPhaseState::kPlaceVotesVotingState);
    const VXVotingPhaseState::VoteMap placed = {{2, {{kVoteAlienSupport, {free}}}}};
    counted->getVoteMap() = placed;
    counted->redisplayVoting();
    EXPECT_EQ(counted->getVoteMap(), placed);
    mMachine->clearStates();
}

// A rebuilt board shows this seat's vote as done, and its voters locked,
// once it has pressed done; another seat's done changes nothing of it.
TEST_F(CouncilTest, ARedisplayAfterThisSeatsDoneShowsItDone)
{
    ship(1, mVexhall, 1);
    for (const int32_t done : {2, 1}) {
        SCOPED_TRACE(done);
        VXVotingPhaseState* vote = pushClientVote();
        ASSERT_EQ(vote->getStep(), VXVotingPhaseState::kPlaceVotesVotingState);
        vote->buttonPressed(done, 1);
        mGame.deleteDisplayActions();
        vote->redisplayVoting();
        EXPECT_EQ(takeShownOf(mGame, {20073, 20075, 20060}),
                  done == 1 ? (std::vector<std::vector<int32_t>>{{20073}, {20075, 1}, {20060, 1}})
                            : std::vector<std::vector<int32_t>>{});
        mMachine->clearStates();
    }
}

// Without a duration an online vote waits for every seat's synch point.
TEST_F(CouncilTest, AnOnlineVoteWaitsForEverySeatsSynchPoint)
{
    VXVotingPhaseState* vote = pushVote();
    ASSERT_EQ(mMachine->getCurrentState(), vote);
    EXPECT_EQ(vote->getStep(), VXVotingPhaseState::kWaitForClientSynchVotingState);
    EXPECT_FALSE(vote->hasPlayerSynched(2));
    for (int32_t seat = 1; seat <= 3; ++seat) {
        EXPECT_EQ(vote->getStep(), VXVotingPhaseState::kWaitForClientSynchVotingState);
        vote->synchPointReached(seat);
    }
    EXPECT_EQ(vote->getStep(), VXVotingPhaseState::kPlaceVotesVotingState);
}

// A client told of a seat's synch point by the authority sends nothing
// back; the authority relays each one to the other seats.
TEST_F(CouncilTest, OnlyTheAuthorityRelaysSynchPoints)
{
    const auto synchPointsSent = [this](int32_t playerID) { return takeSent(playerID, GameCommand_SynchPoint::kClassID); };
    for (const bool authority : {false, true}) {
        SCOPED_TRACE(authority ? "authority" : "client");
        VXVotingPhaseState* vote = pushVoteOn(authority);
        ASSERT_EQ(mMachine->getCurrentState(), vote);
        ASSERT_EQ(vote->getStep(), VXVotingPhaseState::kWaitForClientSynchVotingState);
        for (int32_t seat = 1; seat <= 3; ++seat)
            synchPointsSent(seat);
        vote->synchPointReached(2);
        EXPECT_TRUE(vote->hasPlayerSynched(2));
        // The authority to seats 1 and 3; a client would send to the
        // authority under seat 2.
        EXPECT_EQ(synchPointsSent(1) + synchPointsSent(2) + synchPointsSent(3), authority ? 2 : 0);
    }
}

// In a match with a duration the vote starts the clocks of the seats that
// owe it their votes, and each seat's done stops his.
TEST_F(CouncilTest, ADurationMatchRunsEachSeatsClockUntilHeIsDone)
{
    ship(1, mVexhall, 1);
    for (int32_t seat = 1; seat <= 3; ++seat)
        mGame.setClockRunning(seat, false);
    VXVotingPhaseState* vote = pushClientVote();
    ASSERT_EQ(vote->getStep(), VXVotingPhaseState::kPlaceVotesVotingState);
    for (int32_t seat = 1; seat <= 3; ++seat)
        EXPECT_TRUE(mGame.isClockRunning(seat)) << seat;
    vote->buttonPressed(2, 1);
    EXPECT_FALSE(mGame.isClockRunning(2));
    EXPECT_TRUE(mGame.isClockRunning(1));
    mMachine->clearStates();
}

// With classic clocks a client asks the authority for its clock once every
// seat has reached the vote; the authority starts no clock there.
TEST_F(CouncilTest, AClientAsksForItsClassicClockOnceEverySeatHasSynched)
{
    mGame.setClassicTimer(60);
    for (const bool authority : {false, true}) {
        SCOPED_TRACE(authority ? "authority" : "client");
        VXVotingPhaseState* vote = pushVoteOn(authority);
        ASSERT_EQ(vote->getStep(), VXVotingPhaseState::kWaitForClientSynchVotingState);
        const auto clockCommands = [&] { return countCommandsSent<VXGameCommand_ClockCommand>(mGame, {1, 2, 3}); };
        EXPECT_EQ(clockCommands(), 0u);
        for (int32_t seat = 1; seat <= 3; ++seat)
            vote->synchPointReached(seat);
        ASSERT_EQ(vote->getStep(), VXVotingPhaseState::kPlaceVotesVotingState);
        EXPECT_EQ(clockCommands(), authority ? 0u : 1u);
        mMachine->clearStates();
    }
}

// The authority relays a seat's done to the other seats; a client told of
// it sends nothing on.
TEST_F(CouncilTest, OnlyTheAuthorityRelaysADoneToTheOtherSeats)
{
    mGame.setDuration(600);
    ship(1, mVexhall, 1);
    for (const bool authority : {false, true}) {
        SCOPED_TRACE(authority ? "authority" : "client");
        VXVotingPhaseState* vote = pushVoteOn(authority);
        ASSERT_EQ(vote->getStep(), VXVotingPhaseState::kPlaceVotesVotingState);
        const auto pressesSent = [this](int32_t playerID) {
            return takeSent(playerID, GameCommand_ButtonPressed::kClassID);
        };
        for (int32_t seat = 1; seat <= 3; ++seat)
            pressesSent(seat);
        EXPECT_TRUE(vote->buttonPressed(2, 1));
        EXPECT_EQ(pressesSent(1), authority ? 1 : 0);
        EXPECT_EQ(pressesSent(2), 0);
        EXPECT_EQ(pressesSent(3), authority ? 1 : 0);
        mMachine->clearStates();
    }
}

// A seat whose time runs out is synched and done as if it had answered.
TEST_F(CouncilTest, ATimeOutGivesTheSynchPointAndTheDone)
{
    VXVotingPhaseState* vote = pushVote();
    ASSERT_EQ(vote->getStep(), VXVotingPhaseState::kWaitForClientSynchVotingState);
    takeSent(2);
    mGame.timeUpForPlayer(2);
    // The seat itself is told of both, so that it goes on with the others.
    EXPECT_EQ(takeSent(2), (std::map<int32_t, int32_t>{{GameCommand_ButtonPressed::kClassID, 1},
                                                       {GameCommand_SynchPoint::kClassID, 1}}));
    EXPECT_TRUE(vote->hasPlayerSynched(2));
    EXPECT_FALSE(vote->hasPlayerSynched(3));
    EXPECT_TRUE(vote->isPlayerDone(2));
    EXPECT_FALSE(vote->isPlayerDone(1));
}

// Version 2 stores no synch flags and no choice, version 3 no choice; a
// version-4 stream missing its last field does not read.
TEST_F(CouncilTest, OlderStreamsReadWithoutTheLaterFields)
{
    mGame.setStandaloneGame(true);
    ship(1, mVexhall, 1);
    VXVotingPhaseState* vote = pushVote();
    const std::vector<uint8_t> bytes = archiveBytes(*vote);
    const std::vector<uint8_t> synchFlags = {0x03, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00};
    ASSERT_GT(bytes.size(), synchFlags.size() + 1);
    ASSERT_EQ(std::vector<uint8_t>(bytes.end() - 8, bytes.end() - 1), synchFlags);
    const size_t versionAt = compactInteger(VXVotingPhaseState::kClassID).size();
    const auto withVersion = [&](int32_t version, size_t dropped) {
        std::vector<uint8_t> older(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(dropped));
        older[versionAt] = static_cast<uint8_t>(version);
        return older;
    };
    std::vector<uint8_t> withoutFlags(bytes.begin(), bytes.end() - 8);
    withoutFlags.insert(withoutFlags.end(), {0x00, 0x00});
    const struct {
        std::vector<uint8_t> stored;
        bool reads;
        std::vector<uint8_t> rewritten;
    } cases[] = {
        {bytes, true, bytes},
        {withVersion(3, 1), true, bytes},
        {withVersion(2, 8), true, withoutFlags},
        {withVersion(4, 1), false, {}},
    };
    for (const auto& testCase : cases) {
        VXVotingPhaseState restored(mMachine);
        BinaryStream stream;
        load(stream, testCase.stored);
        const bool read = restored.reconstructComponentFromData(stream) && !stream.hasMoreData();
        EXPECT_EQ(read, testCase.reads);
        if (!read)
            continue;
        EXPECT_EQ(restored.getStep(), VXVotingPhaseState::kPlaceVotesVotingState);
        EXPECT_EQ(restored.getVoteMap(), vote->getVoteMap());
        EXPECT_EQ(archiveBytes(restored), testCase.rewritten);
    }
}

} // namespace

namespace {

constexpr int32_t kSpoilsPowerPlayOptionsKey = 20717;
constexpr int32_t kEdgePlayerKey = 20701;
constexpr int32_t kAtWarKey = 20648;

// A standalone vote in which player 1 wins the power play, player 2 alien
// support and player 3 the peacekeepers; every player presses done.
class CouncilSpoilsTest : public CouncilTest
{
protected:
    void SetUp() override
    {
        CouncilTest::SetUp();
        mGame.setStandaloneGame(true);
        define(100, 640, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}});
        ship(1, mVexhall, 3);
        ship(2, mVexhall, 2)->setProperty(kVoteLockKey, integerValue(kVoteAlienSupport));
        ship(3, mVexhall, 1)->setProperty(kVoteLockKey, integerValue(kVotePeacekeepers));
        holder(2)->setProperty(VXVotingPhaseState::kSpoilsAlienSupportDestinyKey, integerValue(3));
        mGalaxy->setProperty(VXVotingPhaseState::kSpoilsAlienSupportDestinyKey, integerValue(2));
        holder(3)->setProperty(VXVotingPhaseState::kSpoilsPeacekeepersKey, integerValue(2));
        for (int32_t seat = 1; seat <= 3; ++seat)
            holder(seat)->setProperty(VXCard::kDestinyKey, integerValue(10));
    }

    // Runs the vote up to the power-play choice of player 1.
    VXVotingPhaseState* voteUntilTheChoice()
    {
        VXVotingPhaseState* vote = pushVote();
        for (int32_t seat = 1; seat <= 3; ++seat)
            vote->buttonPressed(seat, 1);
        return vote;
    }

    int32_t destiny(int32_t playerID) { return holder(playerID)->getAttributeValue(VXCard::kDestinyKey, &mEnvironment); }
    int32_t property(Card* card, int32_t key) { return card->getAttributeValue(key, &mEnvironment); }

    // The peacekeeper cruisers the player controls in the location.
    int32_t cruisersAt(VXCard* location, int32_t playerID)
    {
        CardList cards;
        mGame.collectAllCards(cards);
        std::set<Card*> cruisers;
        for (Card* card : cards) {
            auto* unit = dynamic_cast<VXCard*>(card);
            if (unit && unit->getArchetypeID() == 100000640 && unit->getLocationCard() == location
                && unit->getControllerPlayerID() == playerID)
                cruisers.insert(unit);
        }
        return static_cast<int32_t>(cruisers.size());
    }

    // The peacekeeper cruisers created, as the general log tells them.
    static int32_t cruisersCreated(const std::string& log)
    {
        int32_t count = 0;
        for (size_t at = log.find("archID: 100000640"); at != std::string::npos;
             at = log.find("archID: 100000640", at + 1))
            ++count;
        return count;
    }
};

// What a response to the spoils' events would see when its play is tested:
// the event, the last action's source and target and the galaxy's vote
// round. It never plays.
class SpoilsEventWatcher : public VXCard
{
public:
    struct Seen {
        int32_t event, source, target, round;
    };

    bool isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag) override
    {
        const VXCard* galaxy = static_cast<VXGame*>(getGame())->getGalaxy();
        mSeen.push_back({environment->eventID(), environment->getInt(kLastActionSourceKey),
                         environment->getInt(kLastActionTargetKey), galaxy->getIntegerProperty(20712)});
        return false;
    }

    std::vector<int32_t> events() const
    {
        std::vector<int32_t> ids;
        for (const Seen& each : mSeen)
            ids.push_back(each.event);
        return ids;
    }

    std::vector<Seen> mSeen;
};

// The spoils' messages, each the text of its id, then its parameter.
class CouncilSpoilsAnnouncedTest : public CouncilSpoilsTest
{
protected:
    void SetUp() override
    {
        CouncilSpoilsTest::SetUp();
        MessageDB::instance().setCachedText(10096, "10096 #destiny#");
        MessageDB::instance().setCachedText(10097, "10097 #peacekeepers#");
        MessageDB::instance().setCachedText(10095, "10095 #choice#");
        mWatcher = new SpoilsEventWatcher;
        mWatcher->addCardToGameForPlayer(&mGame, 1);
        mWatcher->setArchetypeID(mShip);
        // Responses answer only in a phase of the turn; these tests look only
        // at what the spoils announce, the outcomes' tests run without one.
        mGame.getCurrentTurn()->setPhase(20031);
        const int32_t phase = mGame.getCurrentTurn()->getCurrentBroadPhaseID();
        // Of the type that stays installed when the card's actions are
        // installed again.
        VXAction* response = addAction(30050);
        response->setActionType(5);
        for (const int32_t event : {20121, 20136}) {
            mWatcher->installAction(event, phase, mWatcher, response, mWatcher->getElementID());
            mGame.installAction(event, phase, mWatcher, response, mWatcher->getElementID());
        }
    }

    // The lines of the texts the local player got, forgotten afterwards.
    std::vector<std::string> takeTexts()
    {
        QFile file(QString::fromStdString(mData.path()) + QString("/hv_action_%1.log").arg(kMatchID));
        std::vector<std::string> texts;
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (line.contains("1009"))
                    texts.push_back(line.toStdString());
            }
        }
        file.remove();
        return texts;
    }
    static int32_t count(const std::vector<std::string>& texts, const std::string& part)
    {
        return static_cast<int32_t>(
            std::count_if(texts.begin(), texts.end(), [&](const std::string& text) { return text.find(part) != std::string::npos; }));
    }

    SpoilsEventWatcher* mWatcher = nullptr;
};

// Each category's winner is told with its message; each created cruiser is
// announced, and each category closes with the winner's holder card as the
// last target while the galaxy names the category.
TEST_F(CouncilSpoilsAnnouncedTest, TheSpoilsAnnounceThemselvesWithTheirMessagesAndEvents)
{
    takeTexts();
    voteUntilTheChoice();
    std::vector<std::string> texts = takeTexts();
    EXPECT_EQ(count(texts, "10096 5"), 1) << ::testing::PrintToString(texts);
    EXPECT_EQ(count(texts, "10097 2"), 1) << ::testing::PrintToString(texts);
    EXPECT_EQ(count(texts, "10095"), 0);
    // The alien support closes, two cruisers are announced at the Vexhall
    // system, then the peacekeepers close.
    ASSERT_EQ(mWatcher->events(), (std::vector<int32_t>{20121, 20136, 20136, 20121}));
    const std::vector<SpoilsEventWatcher::Seen>& seen = mWatcher->mSeen;
    EXPECT_EQ(seen[0].target, holder(2)->getElementID());
    EXPECT_EQ(seen[0].round, VXVotingPhaseState::kAlienSupportVotingCategory);
    EXPECT_NE(seen[1].source, seen[2].source);
    for (const SpoilsEventWatcher::Seen& cruiser : {seen[1], seen[2]}) {
        const auto* unit = dynamic_cast<VXCard*>(mGame.getPlayElement(cruiser.source));
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->getArchetypeID(), 100000640);
        EXPECT_EQ(cruiser.target, mVexhall->getElementID());
    }
    EXPECT_EQ(seen[3].target, holder(3)->getElementID());
    EXPECT_EQ(seen[3].round, VXVotingPhaseState::kPeacekeepersVotingCategory);
    mWatcher->mSeen.clear();

    mGame.listItemSelected(1, -1, 12, true);
    texts = takeTexts();
    EXPECT_EQ(count(texts, "10095 "), 1) << ::testing::PrintToString(texts);
    ASSERT_EQ(mWatcher->events(), std::vector<int32_t>{20121});
    EXPECT_EQ(seen[0].target, holder(1)->getElementID());
    EXPECT_EQ(seen[0].round, VXVotingPhaseState::kPowerPlayVotingCategory);
}

// With two options the category closes, and the choice is told, once.
TEST_F(CouncilSpoilsAnnouncedTest, OnlyTheFirstOfTwoOptionsClosesTheCategoryAndIsTold)
{
    holder(1)->setProperty(kSpoilsPowerPlayOptionsKey, integerValue(2));
    voteUntilTheChoice();
    takeTexts();
    mWatcher->mSeen.clear();
    mGame.listItemSelected(1, -1, 12, true);
    std::vector<std::string> texts = takeTexts();
    EXPECT_EQ(count(texts, "10095 "), 1) << ::testing::PrintToString(texts);
    EXPECT_EQ(mWatcher->events(), std::vector<int32_t>{20121});
    mWatcher->mSeen.clear();
    ASSERT_NE(dynamic_cast<VXListSelectState*>(mMachine->getCurrentState()), nullptr);
    mGame.listItemSelected(1, -1, 12, true);
    texts = takeTexts();
    EXPECT_EQ(count(texts, "10095"), 0) << ::testing::PrintToString(texts);
    EXPECT_TRUE(mWatcher->events().empty());
}

// Tied alien support and tied peacekeepers close without a winner, each
// with its closing event on the neutral seat's holder card while the galaxy
// names the category.
TEST_F(CouncilSpoilsAnnouncedTest, ACategoryWithoutAWinnerClosesOnTheNeutralHolder)
{
    ship(3, mVexhall, 2)->setProperty(kVoteLockKey, integerValue(kVoteAlienSupport));
    ship(2, mVexhall, 1)->setProperty(kVoteLockKey, integerValue(kVotePeacekeepers));
    voteUntilTheChoice();
    ASSERT_EQ(mWatcher->events(), (std::vector<int32_t>{20121, 20121}));
    const std::vector<SpoilsEventWatcher::Seen>& seen = mWatcher->mSeen;
    EXPECT_EQ(seen[0].target, holder(4)->getElementID());
    EXPECT_EQ(seen[0].round, VXVotingPhaseState::kAlienSupportVotingCategory);
    EXPECT_EQ(seen[1].target, holder(4)->getElementID());
    EXPECT_EQ(seen[1].round, VXVotingPhaseState::kPeacekeepersVotingCategory);
}

TEST_F(CouncilSpoilsTest, TheCategoryWinnersGetDestinyCruisersAndThePowerPlay)
{
    mGalaxy->setProperty(VXVotingPhaseState::kSpoilsPeacekeepersKey, integerValue(1));
    takeGeneralLog();
    VXVotingPhaseState* vote = voteUntilTheChoice();
    const std::string log = takeGeneralLog();
    // Alien support: 3 + 2 destiny, and 4 more next time.
    EXPECT_EQ(destiny(2), 15);
    EXPECT_EQ(property(holder(2), VXVotingPhaseState::kSpoilsAlienSupportDestinyKey), 7);
    // Peacekeepers: 2 + 1 of the galaxy's cruisers, played into the Vexhall
    // system for their winner, one more next time.
    EXPECT_EQ(cruisersCreated(log), 3);
    EXPECT_EQ(cruisersAt(mVexhall, 3), 3);
    EXPECT_EQ(property(holder(3), VXVotingPhaseState::kSpoilsPeacekeepersKey), 3);
    // The power-play winner is asked for his option.
    ASSERT_NE(mMachine->getCurrentState(), vote);
    EXPECT_EQ(vote->getPowerPlayWinner(), 1);
    // Buy Life: Life +1 for 3 destiny.
    int32_t life = 0, mind = 0, cyber = 0, entropy = 0, order = 0;
    static_cast<VXPlayer*>(mGame.getPlayer(1))->getTechValues(life, mind, cyber, entropy, order);
    const int32_t lifeBefore = life;
    takeGeneralLog();
    mGame.deleteDisplayActions();
    EXPECT_TRUE(mGame.listItemSelected(1, -1, 12, true));
    // The vote is over; the board shows the new power, the vote closed and
    // the turn of the next one.
    EXPECT_EQ(mMachine->getStateCount(), 0u);
    const std::vector<std::vector<int32_t>> shown = takeShown(mGame);
    for (const std::vector<int32_t>& action :
         {std::vector<int32_t>{103, 1, VXVotingPhaseState::kPowerKey, 1}, std::vector<int32_t>{20048},
          std::vector<int32_t>{20033, mGame.getTurnNumber() + 6}}) {
        EXPECT_NE(std::find(shown.begin(), shown.end(), action), shown.end()) << action.front();
    }
    const std::string closing = takeGeneralLog();
    EXPECT_NE(closing.find("got powerplay choice 12 from player 1"), std::string::npos);
    // The vote's end is told, then what lasted for the vote expires.
    const size_t ended = closing.find("Event: 20099");
    ASSERT_NE(ended, std::string::npos) << closing;
    EXPECT_NE(closing.find("Game::expireCommands 20024", ended), std::string::npos) << closing;
    static_cast<VXPlayer*>(mGame.getPlayer(1))->getTechValues(life, mind, cyber, entropy, order);
    EXPECT_EQ(life, lifeBefore + 1);
    EXPECT_EQ(destiny(1), 7);
    EXPECT_EQ(property(holder(1), VXVotingPhaseState::kPowerKey), 1);
    // The chooser holds the Edge and comes first in the tiebreaker order.
    EXPECT_EQ(property(mGalaxy, kEdgePlayerKey), 1);
    EXPECT_EQ(property(holder(1), kTiebreakerKey), 0);
    EXPECT_EQ(property(holder(2), kTiebreakerKey), 1);
    EXPECT_EQ(property(mGalaxy, 24065), mGame.getTurnNumber() + 6);
}

// The vote's end lengthens the classic clocks and starts every seat's on
// the authority: the chooser's too, which its own clock command had started
// when its choice opened.
TEST_F(CouncilSpoilsTest, TheVotesEndLengthensAndStartsTheClassicClocks)
{
    mGame.setClassicTimer(60);
    mGame.setClassicTimerLengthIncrement(15);
    voteUntilTheChoice();
    EXPECT_EQ(mGame.getClassicTimer(), 60);
    mGame.receiveClockCommand(1, {}, {}, {});
    const auto awaitingStart = [&](int32_t seat) {
        const auto awaiting = mGame.getClockAwaitingStart().find(seat);
        return awaiting != mGame.getClockAwaitingStart().end() && awaiting->second;
    };
    for (int32_t seat = 1; seat <= 3; ++seat)
        EXPECT_FALSE(awaitingStart(seat)) << seat;
    EXPECT_TRUE(mGame.listItemSelected(1, -1, 12, true));
    ASSERT_EQ(mMachine->getStateCount(), 0u);
    EXPECT_EQ(mGame.getClassicTimer(), 75);
    for (int32_t seat = 1; seat <= 3; ++seat)
        EXPECT_TRUE(awaitingStart(seat)) << seat;
}

// With two power-play options the winner chooses twice and the power grows
// by one; choice 0 at war brokers peace for 3 destiny.
TEST_F(CouncilSpoilsTest, TwoOptionsAreChosenOneAfterTheOther)
{
    holder(1)->setProperty(kSpoilsPowerPlayOptionsKey, integerValue(2));
    mGalaxy->setProperty(kAtWarKey, integerValue(1));
    VXVotingPhaseState* vote = voteUntilTheChoice();
    // After each choice the board shows the vote closed and the turn of the
    // next one.
    const auto closingShown = [&] { return takeShownOf(mGame, {20048, 20033}); };
    const std::vector<std::vector<int32_t>> closing{{20048}, {20033, mGame.getTurnNumber() + 6}};
    mGame.deleteDisplayActions();
    EXPECT_TRUE(mGame.listItemSelected(1, -1, 0, true)); // Broker Peace
    EXPECT_EQ(closingShown(), closing);
    EXPECT_EQ(vote->getPowerPlayChoice(), 0);
    EXPECT_EQ(property(mGalaxy, kAtWarKey), 0);
    EXPECT_EQ(destiny(1), 13);
    EXPECT_EQ(property(holder(1), VXVotingPhaseState::kPowerKey), 1);
    // Asked again; a value that is no power play is refused.
    ASSERT_NE(mMachine->getCurrentState(), vote);
    mGame.listItemSelected(1, -1, 9, true);
    ASSERT_NE(dynamic_cast<VXListSelectState*>(mMachine->getCurrentState()), nullptr);
    EXPECT_TRUE(mGame.listItemSelected(1, -1, 12, true)); // Buy Life
    EXPECT_EQ(closingShown(), closing);
    EXPECT_EQ(mMachine->getStateCount(), 0u);
    EXPECT_EQ(destiny(1), 10);
    EXPECT_EQ(property(holder(1), VXVotingPhaseState::kPowerKey), 1);
}

// The council's spoils with the power-play options' hand and display cards
// defined, and a standard bomber of the race of player 1.
class PowerPlayOptionsTest : public CouncilSpoilsTest
{
protected:
    static constexpr int32_t kRace = 20017;

    void SetUp() override
    {
        // The store finds definitions by property only among those it has
        // saved: they are saved before any card is bound to one.
        registerPropertyFactories();
        constexpr int32_t kBomberClass = 20034;
        define(100, 900, {{Card::kKeywordsKey, integerListValue({20080})},
                          {105, integerValue(kBomberClass)},
                          {VXPlayer::kRaceKey, integerValue(kRace)},
                          {Card::kCardTypeKey, integerValue(VXCard::kShipType)}});
        for (int32_t number : {661, 662, 663, 664, 1198, 1199, 1200, 1201, 1202, 1203, 1204})
            define(100, number, {{Card::kCardTypeKey, integerValue(VXCard::kModificationType)}});
        ASSERT_TRUE(ArchetypeDB::instance().save());
        ArchetypeDB::destroyInstance();
        CouncilSpoilsTest::SetUp();
    }
};

// Each power-play option: the text its message names, the commands it
// brings and the card it puts into the chooser's hand, with its display
// card shown quickly at the Vexhall system. War is declared with a bomber
// at the chooser's home world and peace brokered for 3 destiny.
TEST_F(PowerPlayOptionsTest, EachPowerPlayOptionBringsItsCommandsAndCards)
{
    holder(1)->setProperty(VXPlayer::kRaceKey, integerValue(kRace));
    holder(1)->setProperty(VXCard::kHomePlanetKey, integerValue(mElsewhere->getElementID()));
    VXVotingPhaseState* vote = pushVote();
    const struct {
        int32_t choice;
        bool atWar;
        const char* text;
        std::vector<std::string> commands; // before the display card's effect
        int32_t displayCard;
        int32_t handCard;
        int32_t raisedTech; // life, mind, cyber, entropy, order; -1 none
    } cases[] = {
        {0, false, "Declare War", {"VXCommandObject_SetWarState", "VXCommandObject_CreateCard"}, 100001198, 0, -1},
        {0, true, "Broker Peace", {"VXCommandObject_SetWarState", "VXCommandObject_GenerateDestiny"}, 100001199, 0, -1},
        {1, false, "Assassin", {}, 100000661, 100000661, -1},
        {2, false, "Sweeping Changes", {}, 100000662, 100000662, -1},
        {3, false, "Tip the Balance", {}, 100000663, 100000663, -1},
        {4, false, "Council Intervention", {}, 100000664, 100000664, -1},
        {10, false, "Order +1", {"VXCommandObject_GenerateDestiny"}, 100001200, 0, 4},
        {11, false, "Mind +1", {"VXCommandObject_GenerateDestiny"}, 100001201, 0, 1},
        {12, false, "Life +1", {"VXCommandObject_GenerateDestiny"}, 100001202, 0, 0},
        {13, false, "Cyber +1", {"VXCommandObject_GenerateDestiny"}, 100001203, 0, 2},
        {14, false, "Entropy +1", {"VXCommandObject_GenerateDestiny"}, 100001204, 0, 3},
    };
    const auto techValues = [&] {
        std::vector<int32_t> tech(5);
        static_cast<VXPlayer*>(mGame.getPlayer(1))->getTechValues(tech[0], tech[1], tech[2], tech[3], tech[4]);
        return tech;
    };
    const auto inHand = [&](int32_t archetypeID) {
        CardList hand;
        mGame.getPlayer(1)->getPlayArea()->getHand()->collectContainedCards(hand);
        return std::count_if(hand.begin(), hand.end(), [&](Card* card) { return card->getArchetypeID() == archetypeID; });
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        mGalaxy->setProperty(kAtWarKey, integerValue(entry.atWar ? 1 : 0));
        const auto heldBefore = entry.handCard ? inHand(entry.handCard) : 0;
        std::vector<int32_t> tech = techValues();
        CommandObjectList commands;
        MessageParameterList parameters;
        vote->getPowerPlayCommandObjects(1, entry.choice, commands, parameters);
        if (entry.raisedTech >= 0)
            ++tech[entry.raisedTech];
        EXPECT_EQ(techValues(), tech);
        EXPECT_EQ(parameters, (MessageParameterList{{"#choice#", entry.text}}));
        std::vector<std::string> names;
        for (CommandObject* command : commands)
            names.push_back(command->getClassName());
        std::vector<std::string> expected = entry.commands;
        expected.push_back("VXCommandObject_ShowCardEffect");
        EXPECT_EQ(names, expected);
        if (entry.handCard) {
            EXPECT_EQ(inHand(entry.handCard), heldBefore + 1);
        }
        for (CommandObject* command : commands) {
            EvaluationEnvironment environment;
            command->copyEnvironmentTo(&environment);
            if (auto* war = dynamic_cast<VXCommandObject_SetWarState*>(command)) {
                EXPECT_EQ(war->isAtWar(), !entry.atWar);
            } else if (auto* created = dynamic_cast<VXCommandObject_CreateCard*>(command)) {
                EXPECT_EQ(environment.getTarget(), mElsewhere) << "the bomber comes at the home world";
                const auto* bomber = dynamic_cast<Card*>(mGame.getPlayElement(created->getNewCardID()));
                ASSERT_NE(bomber, nullptr);
                EXPECT_EQ(bomber->getArchetypeID(), 100000900);
            } else if (auto* destiny = dynamic_cast<VXCommandObject_GenerateDestiny*>(command)) {
                EXPECT_EQ(destiny->getAmount(), entry.atWar ? 3 : -3);
                EXPECT_EQ(environment.getOriginCard(), mGalaxy);
            } else if (auto* effect = dynamic_cast<VXCommandObject_ShowCardEffect*>(command)) {
                EXPECT_TRUE(effect->isQuickShow());
                EXPECT_FALSE(effect->isLocalPlayer());
                EXPECT_EQ(environment.getTarget(), mVexhall);
                ASSERT_NE(environment.getOriginCard(), nullptr);
                EXPECT_EQ(environment.getOriginCard()->getArchetypeID(), entry.displayCard);
            }
            delete command;
        }
    }
    mMachine->clearStates();
}

// A tie in alien support closes the category without a winner: nobody gains
// its destiny or raises its spoils, and its closing event is emitted.
TEST_F(CouncilSpoilsTest, ATieInAlienSupportGivesNobodyItsSpoils)
{
    ship(3, mVexhall, 2)->setProperty(kVoteLockKey, integerValue(kVoteAlienSupport));
    takeGeneralLog();
    voteUntilTheChoice();
    const std::string log = takeGeneralLog();
    EXPECT_EQ(destiny(2), 10);
    EXPECT_EQ(destiny(3), 10);
    EXPECT_EQ(property(holder(2), VXVotingPhaseState::kSpoilsAlienSupportDestinyKey), 3);
    const size_t noWinner = log.find("alienSupport winner: 0");
    ASSERT_NE(noWinner, std::string::npos) << log;
    const size_t closed = log.find("Event: 20121", noWinner);
    EXPECT_LT(closed, log.find("kDoPeacekeepersVotingState", noWinner)) << log;
    mMachine->clearStates();
    mMachine->clearReturnValueMaps();
}

} // namespace

// A client's restored match describes itself again: the open vote is shown
// once more, the other seats' free voters gathered in the power play.
TEST_F(CouncilTest, TheGamesRepostShowsTheOpenVoteAgain)
{
    const int32_t own = ship(1, mVexhall, 1)->getElementID();
    const int32_t free = ship(2, mVexhall, 1)->getElementID();
    VXVotingPhaseState* vote = pushClientVote();
    ASSERT_EQ(vote->getStep(), VXVotingPhaseState::kPlaceVotesVotingState);
    vote->getVoteMap() = {{1, {{kVoteAlienSupport, {own}}}}, {2, {{kVoteAlienSupport, {free}}}}};
    mGame.deleteDisplayActions();
    mGame.resetQueueMode();
    int32_t voteShown = 0;
    for (const std::vector<int32_t>& action : takeShown(mGame))
        voteShown += action[0] == 20047 ? 1 : 0;
    EXPECT_EQ(voteShown, 1);
    const VXVotingPhaseState::VoteMap expected = {{1, {{kVoteAlienSupport, {own}}}},
                                                  {2, {{kVotePowerPlay, {free}}, {kVoteAlienSupport, {}}}}};
    EXPECT_EQ(vote->getVoteMap(), expected);
    EXPECT_EQ(mMachine->getCurrentState(), vote);
}
