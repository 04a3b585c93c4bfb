/*
 * Checks the command that appends a queued order to the scripted commands of the current turn.
 * run() builds a new command from the shared environment, gives it a class ID and the shared
 * parameters, executes it and undoes it. What scripted() shows afterwards is therefore what
 * remains after the undo.
 */
#include "common/command/commandresult.h"
#include "rules/command/vxcommandobject_createqueuedcommand.h"
#include "rules/game/vxcardfixture.h"
#include "rules/queuedcommands/queuedcommand.h"
#include "rules/queuedcommands/queuedcommandfactories.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

class VXCreateQueuedCommandTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        // Orders are created from a bare class ID, so their factories have to be registered before
        // the first run.
        registerQueuedCommandFactories();
        mSeat = addPlayer();
        // The value is made an integer map first, so that the reference on the next line has a map
        // to assign to.
        mParameters.ensureIntIntMap();
        mParameters.getValueAsIntIntMap() = {{0, 7}, {1, 9}};
    }

    // Returns the turn's own list by reference, so a size taken before a run has to be copied out
    // to be compared later.
    VXGameTurn::QueuedCommandList& scripted() { return static_cast<VXGameTurn*>(mGame.getCurrentTurn())->getScriptedCommands(); }

    bool run(int32_t classID)
    {
        VXCommandObject_CreateQueuedCommand command(&mEnvironment);
        command.setQueuedClassID(classID);
        command.setParameters(mParameters);
        CommandResult result;
        const bool done = command.doCommand(result);
        // Undo has to answer true even when doCommand refused the class. If doCommand throws, this
        // line is not reached.
        EXPECT_TRUE(command.undoCommand());
        return done;
    }

    VXPlayer* mSeat = nullptr;
    ValueData mParameters;
};

// Each queued order class is created for the acting player with the
// parameters; a known class that is no order is refused, and a class nobody
// knows stops with the component factory's fatal error.
TEST_F(VXCreateQueuedCommandTest, OnlyQueuedOrderClassesAreScripted)
{
    mEnvironment.setPlayer(mSeat);
    const struct {
        int32_t classID;
        bool created;
    } cases[] = {
        {20020, true}, {20021, true}, {20022, true}, {20023, true}, {20024, true}, {20025, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.classID);
        const size_t before = scripted().size();
        EXPECT_EQ(run(entry.classID), entry.created);
        // Undo left the order where it was put.
        ASSERT_EQ(scripted().size(), before + (entry.created ? 1 : 0));
        // A refused class adds nothing, so for 20025 the last entry would still be the order of
        // 20024.
        if (!entry.created)
            continue;
        const QueuedCommand* order = scripted().back();
        EXPECT_EQ(order->getClassID(), entry.classID);
        EXPECT_EQ(order->getGame(), &mGame);
        EXPECT_EQ(order->getPlayerID(), mSeat->getPlayerID());
        EXPECT_EQ(order->getValue().getValueAsIntIntMap(), mParameters.getValueAsIntIntMap());
    }
    const size_t before = scripted().size();
    const auto thrown = catchException([&] { run(987654); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->getErrorMsg(), "Couldn't get class 987654");
    EXPECT_EQ(scripted().size(), before);
}

// This test does not put the seat into the environment, so the orders carry player ID 0. Two equal
// runs give two separate orders, not one that is reused.
TEST_F(VXCreateQueuedCommandTest, WithoutAnActingPlayerTheOrderIsNobodysAndEachRunAddsOne)
{
    ASSERT_TRUE(run(20023));
    ASSERT_TRUE(run(20023));
    ASSERT_EQ(scripted().size(), 2u);
    EXPECT_NE(scripted()[0], scripted()[1]);
    EXPECT_EQ(scripted()[0]->getPlayerID(), 0);
    EXPECT_EQ(scripted()[1]->getPlayerID(), 0);
}

} // namespace
