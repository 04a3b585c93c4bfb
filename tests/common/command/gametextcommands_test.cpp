/*
 * Tests the commands by which a card inherits another card's game text, and those that suppress
 * game text or mark cards with suppress effects. The environment names the card acted on as target
 * and the inheriting card as origin, and commands are run and undone while the tests read the
 * resulting state from the cards and the game. Undo is not a strict reversal here: it can drop
 * what other commands added, end what began earlier, or add what was not there before.
 */
#include "commandfixture.h"

#include "common/command/commandobject_addgametext.h"
#include "common/command/commandobject_addsuppresseffect.h"
#include "common/command/commandobject_removeinheritedgametext.h"
#include "common/command/commandobject_removesuppresseffect.h"
#include "common/command/commandobject_suppressgametext.h"
#include "common/game/game.h"

namespace {

class GameTextCommandTest : public CommandTest
{
protected:
    // A card whose definition has one action of its own.
    Card* addLender(int32_t cardNumber, int32_t actionID)
    {
        Archetype* definition = addDefinition(cardNumber, "Lender " + std::to_string(cardNumber));
        // The action goes on the definition and not on the card, and that is the difference the
        // removal command goes by.
        definition->getFormatSpecificData()->addAction(addAction(actionID, kEvent, kPhase));
        return addCard(definition->getArchetypeID());
    }

    // How often the action is installed on the origin card, and in the game,
    // on the origin card's behalf.
    std::pair<size_t, size_t> inheritedRecords(int32_t actionID) const
    {
        auto count = [&](const HasInstalledActions& table) {
            size_t records = 0;
            for (const auto& [eventID, entry] : table.getInstalledActions()) {
                for (const InstalledAction& record : entry.actions) {
                    // Records with a null action are skipped, and the origin id has to be the
                    // origin card's, so records a lender holds on its own behalf are not counted.
                    records += record.action && record.action->getActionID() == actionID &&
                                       record.originElementID == mOrigin->getElementID()
                                   ? 1
                                   : 0;
                }
            }
            return records;
        };
        return {count(*mOrigin), count(mGame)};
    }

    IntegerList suppressEffects(const PlayElement* element) const
    {
        ValueData value;
        // A card without the property reads as an empty list.
        if (!element->getProperty(PlayElement::kSuppressEffectKey, value))
            return {};
        return value.getValueAsIntegerList();
    }
};

using Records = std::pair<size_t, size_t>;

} // namespace

TEST_F(GameTextCommandTest, AddGameTextUndoDropsAllInheritedText)
{
    Card* first = addLender(20, 9501);
    Card* second = addLender(21, 9502);
    mEnvironment.setTarget(first);
    CommandObject_AddGameText fromFirst(&mEnvironment);
    // A second command for the same lender succeeds without adding records, so the counts below
    // are 1 and not 2.
    CommandObject_AddGameText again(&mEnvironment);
    mEnvironment.setTarget(second);
    CommandObject_AddGameText fromSecond(&mEnvironment);
    for (CommandObject* command : {static_cast<CommandObject*>(&fromFirst), static_cast<CommandObject*>(&again),
                                   static_cast<CommandObject*>(&fromSecond)})
        ASSERT_TRUE(run(*command));
    EXPECT_EQ(inheritedRecords(9501), Records(1, 1));
    EXPECT_EQ(inheritedRecords(9502), Records(1, 1));

    // One undo drops the text of both lenders, what the other commands
    // inherited too; a second finds nothing left.
    ASSERT_TRUE(again.undoCommand());
    EXPECT_EQ(inheritedRecords(9501), Records(0, 0));
    EXPECT_EQ(inheritedRecords(9502), Records(0, 0));
    ASSERT_TRUE(fromFirst.undoCommand());
    EXPECT_EQ(inheritedRecords(9501), Records(0, 0));
    EXPECT_TRUE(mOrigin->getInstalledActions().empty());
    // No lender is left listed: inheriting again installs the text once more.
    ASSERT_TRUE(run(fromSecond));
    EXPECT_EQ(inheritedRecords(9502), Records(1, 1));
    EXPECT_EQ(inheritedRecords(9501), Records(0, 0));
}

TEST_F(GameTextCommandTest, InheritedTextGoesButActionsBeyondTheDefinitionStay)
{
    Card* lender = addLender(22, 9503);
    Action* extra = addAction(9504, kEvent, kPhase);
    // Installed on the card itself and not listed in its definition. Adding the text brings over
    // both actions, while the removal takes back only 9503.
    lender->installAction(kEvent, kPhase, lender, extra, lender->getElementID());
    mEnvironment.setTarget(lender);
    CommandObject_AddGameText add(&mEnvironment);
    mGame.generalLog(true);
    ASSERT_TRUE(run(add));
    EXPECT_NE(mGame.generalLog().find("Adding Game Text from Lender 22 to Scout"), std::string::npos);
    EXPECT_EQ(inheritedRecords(9504), Records(1, 1));

    CommandObject_RemoveInheritedGameText remove(&mEnvironment);
    ASSERT_TRUE(run(remove));
    EXPECT_EQ(inheritedRecords(9503), Records(0, 0));
    EXPECT_EQ(inheritedRecords(9504), Records(1, 1));
    // Undoing the removal inherits the target's text again.
    ASSERT_TRUE(remove.undoCommand());
    EXPECT_EQ(inheritedRecords(9503), Records(1, 1));
}

TEST_F(GameTextCommandTest, GameTextCommandsWithoutTargetOrOriginChangeNothing)
{
    // With this target there is no text to take: the run and its undo succeed and do nothing. A
    // missing origin card, tried further down, makes the run fail instead.
    mEnvironment.setTarget(mGame.getPlayElement(kHolderCardID + 1));
    CommandObject_AddGameText withoutSource(&mEnvironment);
    EXPECT_TRUE(run(withoutSource));
    EXPECT_TRUE(withoutSource.undoCommand());
    CommandObject_RemoveInheritedGameText removeWithoutSource(&mEnvironment);
    EXPECT_TRUE(removeWithoutSource.undoCommand());
    EXPECT_TRUE(mOrigin->getInstalledActions().empty());

    mEnvironment.setTarget(addLender(23, 9505));
    mEnvironment.setOriginCard(nullptr);
    CommandObject_AddGameText withoutOrigin(&mEnvironment);
    EXPECT_FALSE(run(withoutOrigin));
    CommandObject_RemoveInheritedGameText removeWithoutOrigin(&mEnvironment);
    EXPECT_FALSE(run(removeWithoutOrigin));
}

TEST_F(GameTextCommandTest, SuppressionUndoEndsTheSuppression)
{
    CommandObject_SuppressGameText first(&mEnvironment);
    CommandObject_SuppressGameText second(&mEnvironment);
    ASSERT_TRUE(run(first));
    ASSERT_TRUE(run(second));
    EXPECT_TRUE(mGame.isGameTextSuppressed(mCard));
    // The card is listed once: one undo ends the suppression.
    ASSERT_TRUE(second.undoCommand());
    EXPECT_FALSE(mGame.isGameTextSuppressed(mCard));
    ASSERT_TRUE(first.undoCommand());
    EXPECT_FALSE(mGame.isGameTextSuppressed(mCard));
    // Also a suppression that began before the command.
    mGame.suppressGameText(mCard);
    // The card is already suppressed when the command runs, and the undo still ends the
    // suppression it did not begin.
    ASSERT_TRUE(run(first));
    ASSERT_TRUE(first.undoCommand());
    EXPECT_FALSE(mGame.isGameTextSuppressed(mCard));

    mEnvironment.setTarget(mGame.getPlayElement(kHolderCardID + 1));
    EXPECT_HV_ASSERT(CommandObject_SuppressGameText{&mEnvironment}, "target");
}

TEST_F(GameTextCommandTest, SuppressEffectsAreAddedAndRemovedOneEntryAtATime)
{
    // A rule that yields 4; the command resolves it and hands back the number.
    const auto four = treeOf(integerValue(4));
    CommandObject_AddSuppressEffect add(true, *four, &mEnvironment);
    EXPECT_EQ(add.getSuppressEffect().getValueAsInteger(), 4);
    ASSERT_TRUE(run(add));
    // Entries pile up, unlike suppressed game text: two runs list 4 twice, and each removal or
    // undo below changes the list by a single 4.
    ASSERT_TRUE(run(add));
    EXPECT_EQ(suppressEffects(mCard), (IntegerList{4, 4}));
    // Needed for the removal, whose undo puts the effect back only when this is on.
    mEnvironment.setWillExpire(true);
    CommandObject_RemoveSuppressEffect remove(true, integerValue(4), &mEnvironment);
    ASSERT_TRUE(run(remove));
    EXPECT_EQ(suppressEffects(mCard), (IntegerList{4}));
    ASSERT_TRUE(remove.undoCommand());
    EXPECT_EQ(suppressEffects(mCard), (IntegerList{4, 4}));
    ASSERT_TRUE(add.undoCommand());
    EXPECT_EQ(suppressEffects(mCard), (IntegerList{4}));

    // Without a target the origin card is marked.
    CommandObject_AddSuppressEffect onOrigin(false, integerValue(7), &mEnvironment);
    ASSERT_TRUE(run(onOrigin));
    EXPECT_EQ(suppressEffects(mOrigin), (IntegerList{7}));
    EXPECT_EQ(suppressEffects(mCard), (IntegerList{4}));
}

TEST_F(GameTextCommandTest, RemovedSuppressEffectComesBackWhenExpiring)
{
    mCard->addSuppressEffect(4);
    struct Case {
        bool willExpire;
        int32_t removed;
        IntegerList afterUndo;
    };
    // The card starts each case with {4}. Removing 4 leaves an empty list, which the undo refills
    // only when expiring; removing 5 leaves {4}, and the undo appends 5 to give {4, 5}.
    const Case cases[] = {
        {true, 4, {4}},
        {false, 4, {}},
        // Nothing was removed, yet the undo adds the id.
        {true, 5, {4, 5}},
    };
    for (const Case& expiring : cases) {
        SCOPED_TRACE(expiring.removed);
        mEnvironment.setWillExpire(expiring.willExpire);
        CommandObject_RemoveSuppressEffect remove(true, integerValue(expiring.removed), &mEnvironment);
        ASSERT_TRUE(run(remove));
        // Passing true empties the log; otherwise the third case would still find the line written
        // by the second.
        mGame.generalLog(true);
        ASSERT_TRUE(remove.undoCommand());
        EXPECT_EQ(suppressEffects(mCard), expiring.afterUndo);
        EXPECT_EQ(mGame.generalLog().find("Will Expire set to false on environment.") != std::string::npos,
                  !expiring.willExpire);
        // Brings the card back to {4} for the next case: 5 goes if the undo added it, and 4
        // returns if it was lost.
        mCard->removeSuppressEffect(5);
        if (expiring.afterUndo.empty())
            mCard->addSuppressEffect(4);
    }
}

TEST_F(GameTextCommandTest, SuppressEffectCommandsNeedATarget)
{
    mEnvironment.setTarget(nullptr);
    // With expiry on, the removal's undo has an effect to put back and so needs the target as
    // well.
    mEnvironment.setWillExpire(true);
    CommandObject_AddSuppressEffect add(true, integerValue(4), &mEnvironment);
    CommandObject_RemoveSuppressEffect remove(true, integerValue(4), &mEnvironment);
    EXPECT_HV_ASSERT(run(add), "mTarget");
    EXPECT_HV_ASSERT(add.undoCommand(), "mTarget");
    EXPECT_HV_ASSERT(run(remove), "mTarget");
    EXPECT_HV_ASSERT(remove.undoCommand(), "mTarget");
}
