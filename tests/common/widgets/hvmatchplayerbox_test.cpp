/*
 * Runs a list of additions and removals on one box and checks after each step that it seats the
 * accounts of its own match, once each, in the order they came.
 */
#include "common/widgets/hvmatchplayerbox.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/qtapplication.h"

#include <gtest/gtest.h>

namespace {

TEST(MatchPlayerBoxTest, TheBoxSeatsTheAccountsOfItsOwnMatchOnceInTheirOrder)
{
    testApplication();
    setTestNetworkDefaults();
    HVMatchPlayerBox box(nullptr, "matchPlayerBox");
    box.buildBox();
    box.setMatchID(30);
    const struct {
        bool add;
        int account;
        int match;
        std::vector<int> players;
    } steps[] = {
        {true, 7, 30, {7}},  {true, 42, 30, {7, 42}}, {true, 7, 30, {7, 42}}, {true, 9, 31, {7, 42}},
        {false, 7, 31, {7, 42}}, {false, 7, 30, {42}}, {false, 5, 30, {42}},
    };
    // The expected lists build on each other. Match 31 changes nothing, and removing account 5,
    // which has no seat, is harmless.
    for (const auto& step : steps) {
        if (step.add)
            box.addPlayer(step.account, step.match);
        else
            box.removePlayer(step.account, step.match);
        EXPECT_EQ(box.players(), step.players) << step.add << " " << step.account << " " << step.match;
    }
}

} // namespace
