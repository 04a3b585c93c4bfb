/*
 * Follows a tournament monitor from idle to running to finished: without tournament data it stays
 * hidden with id 0, with data it shows at once. Timer updates are emitted from a test main window
 * that must be in sMainWindow before the monitor is built.
 */
#include "chatfixture.h"
#include "common/widgets/hvtournamentmonitor.h"

namespace {

using TournamentMonitorTest = ChatTest;

TEST_F(TournamentMonitorTest, TheMonitorFollowsItsTournamentUntilTheTimerEnds)
{
    HVTournamentMonitor idle(nullptr, "tournamentMonitor");
    EXPECT_TRUE(idle.isHidden());
    EXPECT_EQ(idle.tournamentID(), 0);

    // The timer's updates reach the monitor from the main window.
    HVMainWindow* former = sMainWindow;
    auto window = std::make_unique<TestMainWindow>(nullptr, "mainWindow", false);
    sMainWindow = window.get();
    ClientApplication::instance()->setTournamentInfo(31, 2, 600, 0);
    HVTournamentMonitor monitor(nullptr, "tournamentMonitor");
    EXPECT_FALSE(monitor.isHidden());
    EXPECT_EQ(monitor.maxTime(), 600);
    EXPECT_EQ(monitor.formatTime(75), "TID: 31 Rnd: 2 Time: 01:15");
    const struct
    {
        int tournament;
        int round;
        int seconds;
        int shownTournament;
        bool hidden;
        const char* text;
    } steps[] = {
        {99, 5, 40, 31, false, ""},
        {31, 3, 3725, 31, false, "TID: 31 Rnd: 3 Time: 1:02:05"},
        {31, 3, -1, 0, true, "TID: 31 Rnd: 3 Time: 00:00"},
        {44, 1, 20, 44, false, "TID: 44 Rnd: 1 Time: 00:20"},
    };
    // The steps build on one another: 99 is ignored while 31 is followed, -1 ends 31 and hides the
    // monitor, and after that 44 is taken up. 3725 seconds read 1:02:05, being 3600 + 2 * 60 + 5.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        emit window->updateTournamentTimer(step.tournament, 0, step.round, step.seconds);
        EXPECT_EQ(monitor.tournamentID(), step.shownTournament);
        EXPECT_EQ(monitor.isHidden(), step.hidden);
        EXPECT_EQ(monitor.text(), step.text);
    }
    // The window dies with this scope, so the global must not keep its address.
    sMainWindow = former;
}

} // namespace
