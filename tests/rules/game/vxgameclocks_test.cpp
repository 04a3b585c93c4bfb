/*
 * Checks the match clocks by setting a fixed time, calling checkTimeLimit and reading the commands
 * and display actions this queued. The first fixture covers classic clocks, which run down from a
 * grace time and then a phase time; the authority sends its clock maps to the seats and a client
 * only mirrors them. The second covers a total duration, where a player's used time grows until
 * the duration is reached. Time is charged as the difference between ticks, so a measuring test
 * ticks once to set the starting point.
 */
#include "common/networking/game_command/gamecommand_removeplayer.h"
#include "common/state/statemachine.h"
#include "rules/networking/game_command/vxgamecommand_clockcommand.h"
#include "vxmatchfixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Running = std::map<int32_t, bool>;
using Seconds = std::map<int32_t, int32_t>;

// The match with classic clocks of 90 seconds per planning phase, in its
// planning phase, on the authority.
class VXGameClocksTest : public VXMatchTest
{
protected:
    void SetUp() override
    {
        VXMatchTest::SetUp();
        mGame.setClassicTimer(90);
        mGame.setServerMode(true);
        mGame.getCurrentTurn()->setPhase(20040);
    }

    // The clock maps of the one clock command queued for each seat, which
    // must all be alike.
    struct SentClocks {
        Running running;
        Seconds time;
        Seconds extra;
    };
    // Reads and removes the queued commands of seats 1 to 3 and reports a failure for a seat with
    // none, with several, or with a command of another kind.
    SentClocks takeSentClocks()
    {
        SentClocks sent;
        for (int32_t playerID : {1, 2, 3}) {
            std::vector<std::unique_ptr<GameCommand>> queued = takeQueued(playerID);
            EXPECT_EQ(queued.size(), 1u) << "player " << playerID;
            auto* clocks = queued.empty() ? nullptr : dynamic_cast<VXGameCommand_ClockCommand*>(queued[0].get());
            if (!clocks) {
                ADD_FAILURE() << "no clock command for player " << playerID;
                continue;
            }
            sent = {clocks->getRunning(), clocks->getTime(), clocks->getExtra()};
        }
        return sent;
    }

    // Forgets every command queued so far.
    void forgetSent()
    {
        for (int32_t playerID : {1, 2, 3})
            takeQueued(playerID);
    }

    // Moves the fixed time first, because checkTimeLimit charges the clocks with the seconds since
    // the tick before.
    void tickAt(int32_t seconds)
    {
        setSeconds(seconds);
        mGame.checkTimeLimit();
    }
};

TEST_F(VXGameClocksTest, ThePhaseTimeFollowsTheBroadPhase)
{
    const std::pair<int32_t, int32_t> cases[] = {
        {20028, 45}, {20037, 45}, {20038, 45}, {20040, 90}, {20030, 60}, {0, 60},
    };
    for (const auto& [phase, seconds] : cases) {
        mGame.getCurrentTurn()->setPhase(phase);
        EXPECT_EQ(mGame.getPhaseClockTime(), seconds) << "phase " << phase;
    }
}

TEST_F(VXGameClocksTest, StartingTheClocksRunsTheGraceTimeOrWaitsStoppedOnThePlanningLength)
{
    struct Case {
        int32_t grace;
        bool running;
        int32_t time;
        const char* line;
    };
    // A grace of 10 gives running clocks with 10 seconds, a grace of -1 stopped clocks with the
    // planning length of 90. The second row starts on clocks the first left running, so it also
    // shows that a start replaces the old state.
    const Case cases[] = {
        {10, true, 10, "# classic clock started for player %d (startClassicTimers)"},
        {-1, false, 90, "# classic clock stopped for player %d"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.grace);
        mGame.setClassicTimerGrace(test.grace);
        mGame.startClassicTimers();
        // The neutral seat has no clock, but hears of the others.
        const SentClocks sent = takeSentClocks();
        EXPECT_EQ(sent.running, (Running{{1, test.running}, {2, test.running}}));
        EXPECT_EQ(sent.time, (Seconds{{1, test.time}, {2, test.time}}));
        EXPECT_EQ(mGame.getClockAwaitingStart(), (Running{{1, true}, {2, true}}));
        for (int32_t playerID : {1, 2}) {
            char line[100];
            std::snprintf(line, sizeof line, test.line, playerID);
            EXPECT_NE(commandLog().find(std::string(line) + "\n"), std::string::npos) << line;
        }
    }
}

TEST_F(VXGameClocksTest, OnlyTheAuthorityStartsAndStopsClocks)
{
    mGame.setServerMode(false);
    mGame.startClassicTimers();
    mGame.startClassicTimerForPlayer(2);
    mGame.stopClassicTimerForPlayer(2);
    EXPECT_TRUE(mGame.getClockRunning().empty());
    EXPECT_TRUE(mGame.getClockAwaitingStart().empty());
    for (int32_t playerID : {1, 2, 3})
        EXPECT_TRUE(takeQueued(playerID).empty());
    // Without classic clocks neither side does.
    mGame.setServerMode(true);
    // With a classic time of 0 the call must leave no entry at all, not even a stopped one.
    mGame.setClassicTimer(0);
    mGame.startClassicTimerForPlayer(2);
    EXPECT_TRUE(mGame.getClockRunning().empty());
}

TEST_F(VXGameClocksTest, APlayersFirstClockCommandStartsThePhaseTimeAndASecondOneChangesNothing)
{
    mGame.startClassicTimerForPlayer(2);
    takeSentClocks();
    tickAt(1);
    auto command = std::make_unique<VXGameCommand_ClockCommand>(&mGame);
    command->setPlayerID(2);
    EXPECT_TRUE(command->execute());
    SentClocks sent = takeSentClocks();
    EXPECT_EQ(sent.running, (Running{{2, true}}));
    EXPECT_EQ(sent.time.at(2), 90);
    EXPECT_EQ(mGame.getClockAwaitingStart(), (Running{{2, false}}));
    EXPECT_NE(commandLog().find("# classic clock started for player 2 (receiveClockCommand)\n"), std::string::npos);

    // The tick at 1 set the starting point, so the tick at 11 charges 10 seconds: 90 - 10 = 80.
    // The repeated command must not put the clock back to 90, yet the maps still go out to every
    // seat.
    tickAt(11);
    ASSERT_EQ(mGame.getElapsedTime(2), 80);
    EXPECT_TRUE(command->execute());
    EXPECT_EQ(takeSentClocks().time.at(2), 80);
}

TEST_F(VXGameClocksTest, AnExhaustedClockRunsIntoTheExtraTimeAndThenTheAuthorityActs)
{
    SynchRecordingPlanningState* planning = pushPlanningState();
    mGame.startClassicTimers();
    mGame.setExtraTimeLeft(2, 30);
    // These empty commands end the wait for the players, so both clocks go on the 90 second phase
    // time before the ticks below are counted.
    for (int32_t playerID : {1, 2})
        mGame.receiveClockCommand(playerID, {}, {}, {});
    forgetSent();

    tickAt(5);
    // 91 seconds after the tick at 5 the clock stands at 90 - 91 = -1, the last value at which
    // nothing happens.
    tickAt(96);
    // At -1 the phase time is not over yet.
    EXPECT_EQ(mGame.getElapsedTime(1), -1);
    EXPECT_TRUE(planning->mSynched.empty());
    EXPECT_TRUE(takeQueued(1).empty());

    // The clocks reach -2, and the one second since the last tick is charged to player 2's extra
    // time: 30 - 1 = 29.
    tickAt(97);
    // Player 1 has no extra time; player 2 starts on its own.
    EXPECT_EQ(planning->mSynched, std::vector<int32_t>{1});
    EXPECT_EQ(mGame.getExtraTimeLeft(2), 29);
    EXPECT_EQ(takeSentClocks().time, (Seconds{{1, -2}, {2, -2}}));

    mGame.stopClassicTimerForPlayer(1);
    EXPECT_EQ(takeSentClocks().running, (Running{{1, false}, {2, true}}));
    // 30 seconds are charged against the 29 left, and the extra time stops at 0 instead of going
    // to -1. Player 1, whose clock is stopped, is not acted on again.
    tickAt(127);
    EXPECT_EQ(planning->mSynched, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(mGame.getExtraTimeLeft(2), 0);
    EXPECT_EQ(takeSentClocks().extra, (Seconds{{2, 0}}));
}

TEST_F(VXGameClocksTest, WhenTheGraceTimeRunsOutThePhaseTimeStarts)
{
    mGame.setClassicTimerGrace(5);
    mGame.startClassicTimerForPlayer(1);
    takeSentClocks();
    ASSERT_NE(commandLog().find("# classic clock started for player 1 (startClassicTimerForPlayer)\n"),
              std::string::npos);
    tickAt(3);
    // 5 - 3 = 2 seconds of grace remain here, so nothing is sent. The tick at 10 charges 4 more,
    // which ends the grace time, and the clock starts afresh on 90 with no deduction for the
    // overrun.
    tickAt(6);
    EXPECT_TRUE(takeQueued(1).empty());
    tickAt(10);
    const SentClocks sent = takeSentClocks();
    EXPECT_EQ(sent.time, (Seconds{{1, 90}}));
    EXPECT_EQ(mGame.getClockAwaitingStart(), (Running{{1, false}}));
}

TEST_F(VXGameClocksTest, ATickWithinTheSameSecondDoesNothing)
{
    mGame.startClassicTimers();
    mGame.receiveClockCommand(1, {}, {}, {});
    tickAt(0);
    EXPECT_FALSE(mGame.checkTimeLimit());
    // 999 milliseconds later is still the same second, and no time is charged until the next whole
    // second begins.
    Clock::setFixedTime(kStartMilliseconds + 999);
    EXPECT_FALSE(mGame.checkTimeLimit());
    EXPECT_EQ(mGame.getElapsedTime(1), 90);
    tickAt(1);
    EXPECT_EQ(mGame.getElapsedTime(1), 89);
}

TEST_F(VXGameClocksTest, AClientMirrorsTheMapsAndShowsTheRunningClocks)
{
    mGame.setServerMode(false);
    mGame.setMyPlayerID(2);
    auto command = std::make_unique<VXGameCommand_ClockCommand>(&mGame);
    command->setPlayerID(1);
    command->setClockData({{1, true}, {2, true}, {3, true}}, {{1, 3}, {2, 0}, {3, 50}}, {{2, 0}});
    EXPECT_TRUE(command->execute());
    EXPECT_EQ(mGame.getClockRunning(), (Running{{1, true}, {2, true}, {3, true}}));
    EXPECT_EQ(mGame.getExtraTimeLeft(2), 0);

    tickAt(0);
    for (int32_t seconds : {1, 2}) {
        // Player 1 counts down from 3, so the ticks show 2 and then 1. Player 2 is out of phase
        // time and extra time and shows 0 on both.
        tickAt(seconds);
        // The neutral seat is not shown; the local player's exhausted extra
        // time is, on every tick.
        EXPECT_EQ(takeDisplayActions(), (std::vector<std::string>{"69|9|1|" + std::to_string(3 - seconds), "69|9|2|0"}));
        EXPECT_EQ(takeApplicationActions(), std::vector<std::string>{"20075|9|true"});
    }
    EXPECT_EQ(mGame.getElapsedTime(2), -2);
    EXPECT_EQ(mGame.getExtraTimeLeft(2), 0);
    // A client acts for nobody and sends nothing.
    EXPECT_TRUE(takeQueued(1).empty());
}

TEST_F(VXGameClocksTest, AClientAsksForItsUsersClockOnlyWithClassicClocks)
{
    mGame.setServerMode(false);
    mGame.sendClockCommand();
    std::vector<std::unique_ptr<GameCommand>> queued = takeQueued(1);
    ASSERT_EQ(queued.size(), 1u);
    auto* request = dynamic_cast<VXGameCommand_ClockCommand*>(queued[0].get());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->getPlayerID(), 1);
    EXPECT_TRUE(request->getRunning().empty() && request->getTime().empty() && request->getExtra().empty());

    mGame.setClassicTimer(0);
    mGame.sendClockCommand();
    EXPECT_TRUE(takeQueued(1).empty());
}

// Duration timing

class VXGameDurationTest : public VXMatchTest
{
protected:
    void SetUp() override
    {
        VXMatchTest::SetUp();
        mGame.setServerMode(true);
        mGame.setDuration(100);
        mGame.setRunTimer(true);
        for (int32_t playerID : {1, 2, 3}) {
            // Each seat gets an entry even though it is stopped at 0, because starting or stopping
            // a player without an entry does nothing.
            mGame.setElapsedTime(playerID, 0);
            mGame.setClockRunning(playerID, false);
        }
    }

    void tickAt(int32_t seconds)
    {
        setSeconds(seconds);
        mGame.checkTimeLimit();
    }
};

TEST_F(VXGameDurationTest, PlayersOwingInputUseTimeAndThePlayerWhoUsesUpTheDurationLoses)
{
    mGame.setElapsedTime(2, 95);
    mGame.startPlayerTimer(2);
    tickAt(0);
    // 95 + 3 = 98 seconds are used of 100, so the display gets the 2 that are left. Player 1's
    // timer is stopped and is charged nothing.
    tickAt(3);
    EXPECT_EQ(mGame.getElapsedTime(1), 0);
    EXPECT_EQ(takeDisplayActions(), std::vector<std::string>{"69|9|2|2"});

    mGame.startPlayerTimers();
    EXPECT_EQ(mGame.getClockRunning(), (Running{{1, true}, {2, true}, {3, false}}));
    // Two more seconds leave player 1 with 100 - 2 = 98 and bring player 2 to 100 used, which is
    // the loss.
    tickAt(5);
    // The loss shows the exhausted clock once more.
    EXPECT_EQ(takeDisplayActions(), (std::vector<std::string>{"69|9|1|98", "69|9|2|0", "69|9|2|0"}));
    // The loss map and the removal command name the loser by 502, not by the seat number 2.
    EXPECT_EQ(mGame.getLossTypeMap().at(502), 2);
    EXPECT_EQ(mGame.getElapsedTime(3), 0);
    EXPECT_NE(commandLog().find("#Time up for player: 2\n"), std::string::npos);
    std::vector<std::unique_ptr<GameCommand>> queued = takeQueued(1);
    ASSERT_EQ(queued.size(), 1u);
    auto* removal = dynamic_cast<GameCommand_RemovePlayer*>(queued[0].get());
    ASSERT_NE(removal, nullptr);
    EXPECT_EQ(removal->getPlayerID(), 502);
    EXPECT_EQ(removal->getLossType(), 2);
}

TEST_F(VXGameDurationTest, OnlyAPlayerWithAnEntryOfTheOtherStateChanges)
{
    mGame.stopPlayerTimer(1);
    // Seats 4 and 5 have no entry, and neither call may add one; seat 1 is stopped already.
    mGame.startPlayerTimer(4);
    mGame.stopPlayerTimer(5);
    EXPECT_EQ(mGame.getClockRunning(), (Running{{1, false}, {2, false}, {3, false}}));
    mGame.startPlayerTimer(1);
    mGame.stopPlayerTimer(1);
    EXPECT_FALSE(mGame.isClockRunning(1));
    // With classic clocks, or without a duration, nothing changes.
    mGame.setClassicTimer(90);
    mGame.startPlayerTimers();
    mGame.setClassicTimer(0);
    mGame.setDuration(0);
    mGame.startPlayerTimer(2);
    EXPECT_EQ(mGame.getClockRunning(), (Running{{1, false}, {2, false}, {3, false}}));
}

TEST_F(VXGameDurationTest, NoStepRunsOnceTheGameIsOverOrWhileTheTimerIsOff)
{
    mGame.startPlayerTimers();
    mGame.setRunTimer(false);
    tickAt(0);
    tickAt(5);
    mGame.setRunTimer(true);
    mGame.setGameOver();
    // Drops whatever is queued so far, so that the last check sees only what the tick at 10 adds.
    mGame.deleteDisplayActions();
    tickAt(10);
    EXPECT_EQ(mGame.getElapsedTime(1), 0);
    EXPECT_TRUE(takeDisplayActions().empty());
}

} // namespace
