#include "commandfixture.h"
#include "storedcommand.h"

#include "common/all/valuedata.h"
#include "common/command/commandresult.h"
#include "common/rules/returnvaluemap.h"

#include <memory>

namespace {

using CommandResultTest = CommandTest;

} // namespace

// The two lists keep their commands in the order added, apart from each
// other, and hand them on: the record deletes none of them.
TEST_F(CommandResultTest, FollowUpsAndReplacementsAreListedInOrderAndNotOwned)
{
    auto first = std::make_unique<StoredCommand>(&mEnvironment);
    auto second = std::make_unique<StoredCommand>(&mEnvironment);
    auto replacement = std::make_unique<StoredCommand>(&mEnvironment);
    {
        CommandResult result;
        EXPECT_TRUE(result.getFollowUpCommands().empty());
        EXPECT_TRUE(result.getReplacementCommands().empty());
        result.addFollowUpCommand(first.get());
        result.addFollowUpCommand(second.get());
        result.addReplacementCommand(replacement.get());
        EXPECT_EQ(result.getFollowUpCommands(), (CommandObjectList{first.get(), second.get()}));
        EXPECT_EQ(result.getReplacementCommands(), (CommandObjectList{replacement.get()}));

        result.clearReplacementCommands();
        EXPECT_TRUE(result.getReplacementCommands().empty());
        EXPECT_EQ(result.getFollowUpCommands().size(), 2u);
        result.addReplacementCommand(first.get());
        result.clearFollowUpCommands();
        EXPECT_TRUE(result.getFollowUpCommands().empty());
        EXPECT_EQ(result.getReplacementCommands(), (CommandObjectList{first.get()}));
    }
    // Still the game's elements after the record is gone.
    EXPECT_EQ(mGame.getPlayElement(first->getElementID()), first.get());
    EXPECT_EQ(mGame.getPlayElement(replacement->getElementID()), replacement.get());
}

TEST_F(CommandResultTest, TheReturnValuesAreTheResultsOwnCopy)
{
    CommandResult result;
    EXPECT_FALSE(result.getReturnValueMap().hasKey(2));
    ReturnValueMap top;
    top.setIntegerValue(2, 20);
    result.setReturnValueMap(top);
    top.setIntegerValue(2, 21);
    EXPECT_EQ(result.getReturnValueMap().getIntegerValue(2), 20);
    result.setReturnValue(3, integerValue(30));
    EXPECT_EQ(result.getReturnValueMap().getIntegerValue(3), 30);
    EXPECT_FALSE(top.hasKey(3));
    // A new map replaces every value of the old one.
    result.setReturnValueMap(ReturnValueMap{});
    EXPECT_FALSE(result.getReturnValueMap().hasKey(2));
}
