#include "battlecards.h"
#include "common/all/binarystream.h"
#include "common/client/displayaction.h"
#include "common/game/containmenttype.h"
#include "common/property/archetypedb.h"
#include "common/state/statemachine.h"
#include "rules/game/vxplayer.h"
#include "rules/state/allcomponentfactories.h"
#include "rules/state/vxcheckvictorystate.h"
#include "rules/state/vxlistselectstate.h"
#include "rules/state/vxvotingphasestate.h"
#include "testsupport/loopbackmatch.h"
#include "testsupport/matchrecords.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/processstateguard.h"
#include "testsupport/streambytes.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kCouncilNeutralSeat = 3;
constexpr int32_t kCouncilAlienSupport = 20003;

// What the vote leaves: each seat's power, destiny, tiebreaker and spoils.
std::string councilStanding(VXGame& game)
{
    std::ostringstream text;
    for (int32_t seat = 1; seat <= 2; ++seat) {
        Card* holder = game.getPlayer(seat)->getHolderCard();
        text << "seat " << seat;
        for (int32_t key : {VXVotingPhaseState::kPowerKey, static_cast<int32_t>(VXCard::kDestinyKey), 20812,
                            VXVotingPhaseState::kSpoilsAlienSupportDestinyKey})
            text << " " << holder->getAttributeValue(key, nullptr);
        text << "\n";
    }
    return text.str();
}

// Both seats of an online match in a voting turn: seat 1 has a ship of
// influence 1 at the Vexhall system, seat 2 two ships of influence 2; the
// match has a duration, so nobody waits for synch points.
class CouncilLoopbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProcessStateGuard::keepRegistrations();
        registerAllComponentFactories();
        setTestNetworkDefaults();
        const int32_t galaxyType = storeBattleCard(1, 80, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}});
        const int32_t systemType = storeBattleCard(1, 81, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
        const int32_t shipType = storeBattleCard(1, 83, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}});
        mMatch.startTurn(6);
        mMatch.giveStandings();
        for (VXGame* game : {&mMatch.authority(), &mMatch.client()}) {
            auto* neutral = new VXPlayer;
            neutral->setNeutralPlayer(true);
            game->addPlayer(neutral);
            game->setDuration(600);
            for (int32_t seat : {1, 2}) {
                Card* holder = game->getPlayer(seat)->getHolderCard();
                holder->setProperty(VXCheckVictoryState::kGoalDestinyKey, integerValue(30));
                holder->setProperty(20812, integerValue(seat - 1));
                holder->setProperty(VXCard::kDestinyKey, integerValue(10));
            }
            VXCard* galaxy = placeGameCard(*game, 0, galaxyType, nullptr);
            game->setGalaxyID(galaxy->getElementID());
            VXCard* vexhall = placeGameCard(*game, 0, systemType, galaxy);
            vexhall->setProperty(VXCard::kSystemTypeKey, integerValue(VXCard::kVexhallSystem));
            const auto ship = [&](int32_t seat, int32_t influence) {
                VXCard* unit = placeGameCard(*game, seat, shipType, vexhall);
                unit->setProperty(VXCard::kInfluenceKey, integerValue(influence));
                return unit->getElementID();
            };
            ship(1, 1);
            mDragged = ship(2, 2);
            ship(2, 2);
            game->getCurrentTurn()->setPhase(20038);
        }
    }

    static StateMachine* machineOf(VXGame& game) { return game.getCurrentTurn()->getCurrentStateMachine(); }
    static VXVotingPhaseState* voteOf(VXGame& game)
    {
        return dynamic_cast<VXVotingPhaseState*>(machineOf(game)->getCurrentState());
    }

    TemporaryDataDirectory mData;
    LoopbackMatch mMatch;
    int32_t mDragged = 0;
};

} // namespace

// The client's player moves a voter and both press done; the authority
// sends the votes, seat 2 wins the power play and buys Life; both seats end
// the vote alike.
TEST_F(CouncilLoopbackTest, BothSeatsEndTheVoteAlike)
{
    for (VXGame* game : {&mMatch.authority(), &mMatch.client()})
        machineOf(*game)->pushState(new VXVotingPhaseState(machineOf(*game)));
    ASSERT_TRUE(mMatch.deliverAll());
    for (VXGame* game : {&mMatch.authority(), &mMatch.client()}) {
        ASSERT_NE(voteOf(*game), nullptr);
        EXPECT_EQ(voteOf(*game)->getStep(), VXVotingPhaseState::kPlaceVotesVotingState);
    }
    EXPECT_EQ(mMatch.firstDifference(), "");
    // The client's move reaches the authority.
    EXPECT_TRUE(voteOf(mMatch.client())->voterDrag(2, kCouncilAlienSupport, mDragged));
    ASSERT_TRUE(mMatch.deliverAll());
    EXPECT_EQ(voteOf(mMatch.authority())->getVoteMap(), voteOf(mMatch.client())->getVoteMap());
    EXPECT_TRUE(voteOf(mMatch.client())->buttonPressedWithString(2, 1, ""));
    ASSERT_TRUE(mMatch.deliverAll());
    EXPECT_TRUE(voteOf(mMatch.authority())->buttonPressedWithString(1, 1, ""));
    ASSERT_TRUE(mMatch.deliverAll());
    // Seat 2 is asked for the power play on both seats.
    for (VXGame* game : {&mMatch.authority(), &mMatch.client()})
        ASSERT_NE(dynamic_cast<VXListSelectState*>(machineOf(*game)->getCurrentState()), nullptr);
    EXPECT_TRUE(mMatch.client().listItemSelected(2, -1, 12, true));
    ASSERT_TRUE(mMatch.deliverAll());
    for (VXGame* game : {&mMatch.authority(), &mMatch.client()}) {
        SCOPED_TRACE(game == &mMatch.authority() ? "authority" : "client");
        EXPECT_NE(game->getCurrentTurn()->getCurrentPhase(), 20038) << "the vote is over";
        Card* winner = game->getPlayer(2)->getHolderCard();
        EXPECT_EQ(winner->getAttributeValue(VXVotingPhaseState::kPowerKey, nullptr), 1);
        EXPECT_EQ(winner->getAttributeValue(VXCard::kDestinyKey, nullptr), 7) << "Life costs 3";
        EXPECT_EQ(winner->getAttributeValue(VXVotingPhaseState::kSpoilsAlienSupportDestinyKey, nullptr), 4)
            << "won alien support with the dragged voter";
        EXPECT_EQ(winner->getAttributeValue(20812, nullptr), 0) << "the Edge";
    }
    EXPECT_EQ(councilStanding(mMatch.authority()), councilStanding(mMatch.client()));
    EXPECT_EQ(mMatch.firstDifference(), "");
}

// Without a duration the seats wait for each other when the vote starts:
// each sends its own synch point, the authority relays the client's, and
// both go on to place their votes. The client's board reports its point
// while the client's emission of the vote's start still waits, which the
// report ends: the point the vote waits for is the one the seat sent.
TEST_F(CouncilLoopbackTest, WithoutADurationEachSeatsSynchPointStartsTheVoteOnBoth)
{
    for (VXGame* game : {&mMatch.authority(), &mMatch.client()}) {
        game->setDuration(0);
        machineOf(*game)->pushState(new VXVotingPhaseState(machineOf(*game)));
    }
    // Each seat's board takes the vote's start and reports the seat's point.
    for (const auto& [game, seat] : {std::pair{&mMatch.authority(), LoopbackMatch::kAuthoritySeat},
                                     std::pair{&mMatch.client(), LoopbackMatch::kClientSeat}}) {
        const DisplayActionList& shown = game->getDisplayActions();
        ASSERT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [](const DisplayAction* action) { return action->getType() == 20047; }));
        game->deleteDisplayActions();
        game->synchPointReached(seat);
    }
    ASSERT_TRUE(mMatch.deliverAll());
    for (VXGame* game : {&mMatch.authority(), &mMatch.client()}) {
        SCOPED_TRACE(game == &mMatch.authority() ? "authority" : "client");
        ASSERT_NE(voteOf(*game), nullptr);
        EXPECT_EQ(voteOf(*game)->getStep(), VXVotingPhaseState::kPlaceVotesVotingState);
        EXPECT_TRUE(voteOf(*game)->hasPlayerSynched(1));
        EXPECT_TRUE(voteOf(*game)->hasPlayerSynched(2));
    }
    EXPECT_EQ(mMatch.firstDifference(), "");
}

// The authority stored while it waits for its own done, read back into a
// fresh turn and finished, ends the vote as the client does.
TEST_F(CouncilLoopbackTest, AStoredAuthorityFinishesTheVoteAlike)
{
    for (VXGame* game : {&mMatch.authority(), &mMatch.client()})
        machineOf(*game)->pushState(new VXVotingPhaseState(machineOf(*game)));
    ASSERT_TRUE(mMatch.deliverAll());
    EXPECT_TRUE(voteOf(mMatch.client())->voterDrag(2, kCouncilAlienSupport, mDragged));
    EXPECT_TRUE(voteOf(mMatch.client())->buttonPressedWithString(2, 1, ""));
    ASSERT_TRUE(mMatch.deliverAll());
    VXGame& authority = mMatch.authority();
    const std::vector<uint8_t> stored = archiveBytes(*authority.getCurrentTurn());
    auto* restored = authority.createGameTurn();
    restored->setGame(&authority);
    BinaryStream stream;
    load(stream, stored);
    ASSERT_TRUE(restored->reconstructComponentFromData(stream));
    authority.setCurrentTurn(restored);
    ASSERT_NE(voteOf(authority), nullptr);
    EXPECT_TRUE(voteOf(authority)->isPlayerDone(2));
    EXPECT_EQ(voteOf(authority)->getVoteMap(), voteOf(mMatch.client())->getVoteMap());
    EXPECT_EQ(archiveBytes(*authority.getCurrentTurn()), stored);
    EXPECT_TRUE(voteOf(authority)->buttonPressedWithString(1, 1, ""));
    ASSERT_TRUE(mMatch.deliverAll());
    EXPECT_TRUE(mMatch.client().listItemSelected(2, -1, 12, true));
    ASSERT_TRUE(mMatch.deliverAll());
    for (VXGame* game : {&mMatch.authority(), &mMatch.client()})
        EXPECT_EQ(game->getPlayer(2)->getHolderCard()->getAttributeValue(VXVotingPhaseState::kPowerKey, nullptr), 1);
    EXPECT_EQ(councilStanding(mMatch.authority()), councilStanding(mMatch.client()));
    EXPECT_EQ(mMatch.firstDifference(), "");
}

namespace {

// Both seats dealt decks of one ship each, a galaxy with the Vexhall system
// where seat 1 has a ship of influence 1 and seat 2 two of influence 2.
void setUpCouncilMatch(LoopbackMatch& match, int32_t& seat2Voter)
{
    MatchRecords records;
    const int32_t scout = records.define(1, 31, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}});
    records.define(100, 579, {});
    records.addDeck("first", 20017, {scout});
    records.addDeck("second", 20017, {scout});
    ASSERT_EQ(records.write(), "");
    ASSERT_TRUE(match.dealDecks("first", "second"));
    const int32_t galaxyType = storeBattleCard(1, 80, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}});
    const int32_t systemType = storeBattleCard(1, 81, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
    for (VXGame* game : {&match.authority(), &match.client()}) {
        ASSERT_TRUE(game->advanceTurn());
        game->setDuration(600);
    }
    match.giveStandings();
    for (VXGame* game : {&match.authority(), &match.client()}) {
        VXCard* galaxy = placeGameCard(*game, 0, galaxyType, nullptr);
        game->setGalaxyID(galaxy->getElementID());
        VXCard* vexhall = placeGameCard(*game, 0, systemType, galaxy);
        vexhall->setProperty(VXCard::kSystemTypeKey, integerValue(VXCard::kVexhallSystem));
        for (int32_t seat : {1, 2, 2}) {
            VXCard* unit = placeGameCard(*game, seat, scout, vexhall);
            unit->setProperty(VXCard::kInfluenceKey, integerValue(seat));
            seat2Voter = unit->getElementID();
        }
    }
}

} // namespace

// Six turns, each waiting phase ended by hand on both seats; in the sixth
// the council votes: the client's player drags his voter, both press done,
// the votes travel, seat 2 chooses Buy Life and the authority announces it.
// No turn ends with a difference between the seats.
TEST(CouncilSixTurnsTest, BothSeatsVoteAndPlaySixTurnsAlike)
{
    ProcessStateGuard::keepRegistrations();
    registerAllComponentFactories();
    TemporaryDataDirectory data;
    setTestNetworkDefaults();
    LoopbackMatch match;
    int32_t voter = 0;
    ASSERT_NO_FATAL_FAILURE(setUpCouncilMatch(match, voter));
    ASSERT_TRUE(match.deliverAll());
    ASSERT_EQ(match.firstDifference(), "");
    const auto voteOn = [](VXGame& game) {
        return dynamic_cast<VXVotingPhaseState*>(game.getCurrentTurn()->getCurrentStateMachine()->getCurrentState());
    };
    bool voted = false;
    for (int ended = 0; ended < 200 && match.authority().getTurnNumber() < 7; ++ended) {
        const int32_t turn = match.authority().getTurnNumber();
        if (VXVotingPhaseState* vote = voteOn(match.client())) {
            ASSERT_NE(voteOn(match.authority()), nullptr);
            EXPECT_EQ(turn, 6);
            EXPECT_TRUE(vote->voterDrag(2, kCouncilAlienSupport, voter));
            EXPECT_TRUE(vote->buttonPressedWithString(2, 1, ""));
            ASSERT_TRUE(match.deliverAll());
            EXPECT_TRUE(voteOn(match.authority())->buttonPressedWithString(1, 1, ""));
            ASSERT_TRUE(match.deliverAll());
            EXPECT_TRUE(match.client().listItemSelected(2, -1, 12, true));
            voted = true;
        } else {
            for (VXGame* game : {&match.authority(), &match.client()})
                game->getCurrentTurn()->getCurrentStateMachine()->popState();
        }
        ASSERT_TRUE(match.deliverAll());
        if (match.authority().getTurnNumber() != turn) {
            ASSERT_EQ(match.firstDifference(), "") << "at the end of turn " << turn;
        }
    }
    EXPECT_TRUE(voted);
    EXPECT_EQ(match.client().getTurnNumber(), 7);
    for (VXGame* game : {&match.authority(), &match.client()}) {
        Card* winner = game->getPlayer(2)->getHolderCard();
        EXPECT_EQ(winner->getAttributeValue(VXVotingPhaseState::kPowerKey, nullptr), 1);
        EXPECT_EQ(winner->getAttributeValue(VXVotingPhaseState::kSpoilsAlienSupportDestinyKey, nullptr), 4);
    }
    EXPECT_EQ(councilStanding(match.authority()), councilStanding(match.client()));
    EXPECT_EQ(match.firstDifference(), "");
}
