/*
 * Checks that the mode command succeeds before and after the AI is enabled, and that the
 * controller then reports the mode it was given.
 */
#include "effectfixture.h"
#include "rules/command/vxcommandobject_setaimode.h"
#include "rules/controller/vxaicontroller.h"

TEST_F(EffectTest, TheModeCommandSetsTheComputerSeatsMode)
{
    const auto setMode = [this](int32_t mode) {
        auto* command = new VXCommandObject_SetAIMode(&mEnvironment);
        command->setAIMode(mode);
        mResults.clear();
        run(command);
        EXPECT_EQ(mResults, std::vector<bool>{true}) << mode;
    };
    setMode(2);
    mGame.setAIEnabled(true);
    ASSERT_NE(mGame.getAIController(), nullptr);
    setMode(2);
    EXPECT_EQ(mGame.getAIController()->getAIMode(), 2);
    // Going back to 0 shows that a later command replaces the earlier mode.
    setMode(0);
    EXPECT_EQ(mGame.getAIController()->getAIMode(), 0);
}
