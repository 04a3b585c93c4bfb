/*
 * Checks what commands have in common: their place in the game's registry, their copy of the
 * environment, their duration and the handover of their return values. A command registers itself
 * when it is built from an environment, and deleting it clears it from the registry and from each
 * duration it was kept for. Commands are allocated with new where a test must choose the moment of
 * deletion or hand them to the game.
 */
#include "commandfixture.h"
#include "storedcommand.h"

#include "common/command/commandobject.h"
#include "common/command/commandresult.h"
#include "common/property/action.h"
#include "common/rules/environmentkey.h"
#include "common/rules/returnvaluemap.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using CommandObjectTest = CommandTest;

} // namespace

TEST_F(CommandObjectTest, ACommandBuiltFromAnEnvironmentIsAnElementOfItsGame)
{
    auto* first = new CommandObject(&mEnvironment);
    auto* second = new CommandObject(&mEnvironment);
    EXPECT_EQ(mGame.getPlayElement(first->getElementID()), first);
    EXPECT_EQ(mGame.getPlayElement(second->getElementID()), second);
    EXPECT_NE(first->getElementID(), second->getElementID());
    EXPECT_EQ(first->getGameID(), kGameID);
    EXPECT_EQ(first->getCommandTypeName(), "CommandObject");
    EXPECT_EQ(first->getOriginatingCard(), mOrigin);

    // The command keeps a copy of the environment it was built in.
    mEnvironment.setOriginCard(nullptr);
    EXPECT_EQ(first->getOriginatingCard(), mOrigin);
    // Copying the command's environment out shows that it still holds both cards, although the
    // fixture's has just lost its origin card.
    EvaluationEnvironment copied;
    first->copyEventEnvironmentTo(&copied);
    EXPECT_EQ(copied.getOriginCard(), mOrigin);
    EXPECT_EQ(copied.getTarget(), mCard);

    // The id is read before the deletion, as the command cannot be asked for it afterwards.
    const int32_t firstID = first->getElementID();
    delete first;
    EXPECT_EQ(mGame.getPlayElement(firstID), nullptr);
    delete second;

    // Only concrete commands run and undo; a command needs a game.
    CommandObject plain(&copied);
    CommandResult result;
    EXPECT_HV_ASSERT(plain.doCommand(result), "false");
    EXPECT_HV_ASSERT(plain.undoCommand(), "false");
    // Without a game there is nothing to register with, so the constructor itself asserts.
    EvaluationEnvironment gameless;
    EXPECT_HV_ASSERT(CommandObject{&gameless}, "mGame");
}

TEST_F(CommandObjectTest, TheDurationComesFromTheAlternateDurationOrTheCurrentAction)
{
    // The action's 5 differs from the alternate durations 3 and 4, so each result tells where it
    // came from.
    mAction->setDuration(5);
    struct Case {
        bool withAction;
        int32_t alternateDuration;
        bool willExpire;
        int32_t duration;
    };
    // A command that does not expire has duration 0, whatever else is set. Otherwise a nonzero
    // alternate duration wins: with the action's 5 and an alternate of 3 the result is 3. An
    // alternate of 0 falls back to the action's 5, or to 0 when there is no action.
    for (const Case& durationCase : {Case{true, 3, true, 3}, Case{true, 0, true, 5}, Case{false, 0, true, 0},
                                     Case{false, 4, true, 4}, Case{true, 3, false, 0}}) {
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        environment.setCurrentAction(durationCase.withAction ? mAction : nullptr);
        environment.setAlternateDuration(durationCase.alternateDuration);
        CommandObject command(&environment);
        command.setWillExpire(durationCase.willExpire);
        EXPECT_EQ(command.getDuration(), durationCase.duration)
            << "action " << durationCase.withAction << ", alternate " << durationCase.alternateDuration
            << ", expiring " << durationCase.willExpire;
    }
}

TEST_F(CommandObjectTest, TakingTheReturnValuesHandsThemOverForGood)
{
    StoredCommand command(&mEnvironment);
    EXPECT_EQ(command.takeReturnValueMap(), nullptr);
    // The form without a map is the baseline for the size comparison below.
    const std::vector<uint8_t> untaken = archiveBytes(command);
    // Not pushed, then the flag 1 of a missing map.
    EXPECT_EQ(std::vector<uint8_t>(untaken.end() - 2, untaken.end()), (std::vector<uint8_t>{0x00, 0x01}));

    auto* returnValues = new ReturnValueMap;
    returnValues->setIntegerValue(4, 44);
    command.setReturnValues(returnValues);
    const std::vector<uint8_t> owned = archiveBytes(command);
    // A present map swaps the one-byte flag 1 for a flag 0 and adds its own bytes, so the sizes
    // differ by exactly the map's archive.
    EXPECT_EQ(owned.size(), untaken.size() + archiveBytes(*returnValues).size());

    std::unique_ptr<ReturnValueMap> taken(command.takeReturnValueMap());
    // The very same object comes back, not a copy, and the test now owns it.
    EXPECT_EQ(taken.get(), returnValues);
    // Pushed, and the map is written as missing.
    const std::vector<uint8_t> pushed = archiveBytes(command);
    EXPECT_EQ(std::vector<uint8_t>(pushed.end() - 2, pushed.end()), (std::vector<uint8_t>{0x01, 0x01}));

    // The command goes and the map stays with its new owner.
    auto* leaving = new StoredCommand(&mEnvironment);
    auto* kept = new ReturnValueMap;
    kept->setIntegerValue(2, 22);
    leaving->setReturnValues(kept);
    std::unique_ptr<ReturnValueMap> keptOwner(leaving->takeReturnValueMap());
    delete leaving;
    // Reading the entry after the command is gone shows that the command did not free a map it had
    // handed over.
    EXPECT_EQ(keptOwner->getIntegerValue(2), 22);
}

// A command kept for its duration outlives the state that built it: what it
// read from that state's environment it keeps, and its own values still win.
TEST_F(CommandObjectTest, AKeptCommandNoLongerNeedsTheEnvironmentsItWasBuiltIn)
{
    constexpr int32_t kOwnKey = 700;
    constexpr int32_t kInheritedKey = 701;
    // The values come down a chain: grandparent, parent, building, and rule as a copy of building.
    // The own key is 8 at the top and 1 in building, so 1 must win, while 9 and the alternate
    // duration 3 are found further up.
    auto grandparent = std::make_unique<EvaluationEnvironment>();
    grandparent->setGame(&mGame);
    grandparent->setInt(kInheritedKey, 9);
    grandparent->setInt(kOwnKey, 8);
    auto parent = std::make_unique<EvaluationEnvironment>();
    parent->inheritFrom(grandparent.get());
    parent->setAlternateDuration(3);
    EvaluationEnvironment building;
    building.inheritFrom(parent.get());
    building.setInt(kOwnKey, 1);
    EvaluationEnvironment rule;
    rule.copyFrom(&building);

    auto* command = new StoredCommand(&rule);
    ASSERT_EQ(command->getDuration(), 3);
    // From here on the game keeps the command, so the test does not delete it.
    ASSERT_TRUE(mGame.addCommandWithDuration(3, command, mOrigin));
    // Both ancestors are destroyed while the command lives on, so the values checked below cannot
    // be read through them.
    parent.reset();
    grandparent.reset();

    EXPECT_EQ(command->getDuration(), 3);
    EXPECT_EQ(command->getEnvironment().getInt(kAlternateDurationKey), 3);
    EXPECT_EQ(command->getEnvironment().getInt(kInheritedKey), 9);
    EXPECT_EQ(command->getEnvironment().getInt(kOwnKey), 1);
    mGame.expireCommands(3);
    EXPECT_TRUE(mGame.getCommandDurations()[3].empty());
}

// Whoever deletes a command the game keeps, the game never meets it again.
TEST_F(CommandObjectTest, ADeletedCommandLeavesEveryDurationItWasKeptFor)
{
    auto* deleted = new StoredCommand(&mEnvironment);
    auto* kept = new StoredCommand(&mEnvironment);
    // The same command is kept for two durations, so its deletion has to clear both entries.
    mGame.addCommandWithDuration(3, deleted, mOrigin);
    mGame.addCommandWithDuration(4, deleted, mOrigin);
    mGame.addCommandWithDuration(4, kept, mOrigin);
    delete deleted;
    // This is a copy, so indexing it with a missing duration adds an empty entry here and not in
    // the game.
    Game::CommandDurationMap durations = mGame.getCommandDurations();
    EXPECT_TRUE(durations[3].empty());
    EXPECT_EQ(durations[4], (std::vector<Game::CommandDuration>{{mOrigin, kept}}));
    // An entry left behind for the deleted command would be met here.
    mGame.expireCommands(3);
    mGame.expireCommands(4);
    EXPECT_TRUE(mGame.getCommandDurations().empty());
}
