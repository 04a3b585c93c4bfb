#include "common/command/commandresult.h"
#include "rules/command/vxcommandobject_addkeyword.h"
#include "rules/state/vxcleanupphasestate.h"
#include "vxactionplayfixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace {

using CleanupEffectTest = VXActionPlayTest;

// Keywords given for one and for three turns run out at the first and the
// third cleanup: their commands are undone and deleted. An entry whose
// command is gone stays with its last value when it runs out.
TEST_F(CleanupEffectTest, TimedEffectsAreUndoneWhenTheirDurationRunsOut)
{
    mGame.setGalaxyID(addNode(3, mNodeKind)->getElementID());
    VXCard* ship = addOn(mNode, 1, mShip);
    const auto giveKeyword = [&](int32_t keyword, int32_t turns) {
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        environment.setOriginCard(ship);
        environment.setTarget(ship);
        auto* command = new VXCommandObject_AddKeyword(true, integerValue(keyword), &environment);
        CommandResult result;
        EXPECT_TRUE(command->doCommand(result));
        EXPECT_TRUE(mGame.addCommandWithDuration(22, command, ship));
        mGame.setEffectDuration(command->getElementID(), turns);
        return command->getElementID();
    };
    const int32_t shortOne = giveKeyword(20064, 1);
    const int32_t longOne = giveKeyword(20065, 3);
    constexpr int32_t kGone = 99999;
    mGame.setEffectDuration(kGone, 1);
    ASSERT_TRUE(ship->hasKeyword(20064));
    ASSERT_TRUE(ship->hasKeyword(20065));

    const struct {
        std::map<int32_t, int32_t> durations;
        bool shortKept;
        bool longKept;
    } cleanups[] = {
        // The entry of a command that is gone stays with its last value.
        {{{longOne, 2}, {kGone, 1}}, false, true},
        {{{longOne, 1}, {kGone, 1}}, false, true},
        {{{kGone, 1}}, false, false},
    };
    int number = 0;
    for (const auto& expected : cleanups) {
        SCOPED_TRACE(++number);
        mMachine->pushState(new VXCleanupPhaseState(mMachine));
        EXPECT_EQ(mMachine->getStateCount(), 1u) << "the cleanup is over";
        EXPECT_EQ(mGame.getEffectDurationMap(), expected.durations);
        EXPECT_EQ(ship->hasKeyword(20064), expected.shortKept);
        EXPECT_EQ(ship->hasKeyword(20065), expected.longKept);
        EXPECT_EQ(mGame.getPlayElement(shortOne) != nullptr, expected.shortKept);
        EXPECT_EQ(mGame.getPlayElement(longOne) != nullptr, expected.longKept);
    }
}

} // namespace
