/*
 * Tests the commands that put actions and filters on cards and in the game and take them away
 * again. An installed action is recorded both on a card and in the game under the id of the
 * element it acts for, so the tests count the two tables separately. Filters are elements of the
 * game, and their removal shows when their id no longer leads anywhere. Removing
 * attribute-modifier filters goes by the origin card and not by the command that added them, so
 * one undo can reach further than its own run.
 */
#include "commandfixture.h"

#include "common/command/commandobject_addattrmodfilter.h"
#include "common/command/commandobject_installaction.h"
#include "common/command/commandobject_installactionfilter.h"
#include "common/command/commandobject_installactionmap.h"
#include "common/command/commandobject_removeattrmodfilter.h"
#include "common/command/commandobject_uninstallactionmap.h"
#include "common/game/hasinstalledactions.h"
#include "common/game/validactionfilter.h"
#include "common/game/validattrmodfilter.h"

#include <vector>

namespace {

constexpr int32_t kStoredActionID = 9402;

// The records of the action installed on behalf of the element.
size_t installedRecords(const HasInstalledActions& table, const Action* action, int32_t originID)
{
    // Actions are compared by address and not by id, so that two objects with the same id can be
    // told apart.
    size_t count = 0;
    for (const auto& [eventID, entry] : table.getInstalledActions()) {
        for (const InstalledAction& record : entry.actions)
            count += record.action == action && record.originElementID == originID ? 1 : 0;
    }
    return count;
}

// A card that shows which attribute-modifier filters were put on it.
class InstalledActionCommandTest : public CommandTest
{
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        mStored = addAction(kStoredActionID, kEvent, kPhase);
        // InstallActionMap is expected to report this value as its duration.
        mStored->setDuration(3);
    }

    // Whether each filter the card was given is still an element of the game.
    std::vector<bool> filtersAlive(const FilterRecordingCard& card) const
    {
        std::vector<bool> alive;
        // Looked up by id because an undo deletes the filter, and a stored pointer would be left
        // dangling. The answers keep the order of mFilterIDs, which in these tests is the order of
        // the runs.
        for (int32_t filterID : card.mFilterIDs)
            alive.push_back(mGame.getPlayElement(filterID) != nullptr);
        return alive;
    }

    Action* mStored = nullptr;
};

} // namespace

TEST_F(InstalledActionCommandTest, InstallActionInstallsOnTheTargetAndTheGameOncePerRun)
{
    CommandObject_InstallAction command(kStoredActionID, &mEnvironment);
    const int32_t originID = mOrigin->getElementID();
    ASSERT_TRUE(run(command));
    // Repeated runs stack up: each adds one record to the card and one to the game, for the same
    // origin.
    ASSERT_TRUE(run(command));
    EXPECT_EQ(installedRecords(*mCard, mStored, originID), 2u);
    EXPECT_EQ(installedRecords(mGame, mStored, originID), 2u);
    EXPECT_EQ(mCard->getActionSource(kStoredActionID), originID);

    // One undo takes one of each away.
    ASSERT_TRUE(command.undoCommand());
    EXPECT_EQ(installedRecords(*mCard, mStored, originID), 1u);
    EXPECT_EQ(installedRecords(mGame, mStored, originID), 1u);
    EXPECT_EQ(mCard->getActionSource(kStoredActionID), originID);
    ASSERT_TRUE(command.undoCommand());
    EXPECT_EQ(installedRecords(mGame, mStored, originID), 0u);
    // With the last record gone the card names itself as the source, and a further undo fails
    // because nothing is left to take.
    EXPECT_EQ(mCard->getActionSource(kStoredActionID), mCard->getElementID());
    EXPECT_FALSE(command.undoCommand());
}

TEST_F(InstalledActionCommandTest, InstallActionWithoutOriginActsForTheTargetAndCannotBeUndone)
{
    mEnvironment.setOriginCard(nullptr);
    CommandObject_InstallAction command(kStoredActionID, &mEnvironment);
    mGame.generalLog(true);
    ASSERT_TRUE(run(command));
    EXPECT_NE(mGame.generalLog().find("Couldn't get originCard!, redirecting to target."), std::string::npos);
    EXPECT_EQ(installedRecords(mGame, mStored, mCard->getElementID()), 1u);
    // The redirection holds for the run only. The undo does not fall back on the target, so the
    // record made in its name stays.
    EXPECT_FALSE(command.undoCommand());
    EXPECT_NE(mGame.generalLog().find("couldn't get originCard!\n"), std::string::npos);
    EXPECT_EQ(installedRecords(mGame, mStored, mCard->getElementID()), 1u);
}

TEST_F(InstalledActionCommandTest, InstallActionRefusesWithoutTargetOrAction)
{
    struct Case {
        int32_t actionID;
        bool withTarget;
        bool undo;
        const char* logged;
    };
    // No action is added under 9499, so that lookup fails. Run and undo log the missing target
    // with a different first letter, and the search minds case, so the first two texts cannot
    // stand in for each other.
    const Case cases[] = {
        {kStoredActionID, false, false, "Couldn't get target!"},
        {kStoredActionID, false, true, "couldn't get target!"},
        {9499, true, false, "couldn't get action!"},
        {9499, true, true, "couldn't get action!"},
    };
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.logged);
        mEnvironment.setTarget(failing.withTarget ? mCard : nullptr);
        CommandObject_InstallAction command(failing.actionID, &mEnvironment);
        mGame.generalLog(true);
        EXPECT_FALSE(failing.undo ? command.undoCommand() : run(command));
        EXPECT_NE(mGame.generalLog().find(failing.logged), std::string::npos);
        EXPECT_EQ(installedRecords(mGame, mStored, mOrigin->getElementID()), 0u);
    }
}

TEST_F(InstalledActionCommandTest, InstallActionMapMakesTheActionTheCardsOwnForItsDuration)
{
    // With true given first, the target becomes the card that carries the action; without a target
    // the origin card does, as the end of the test shows.
    CommandObject_InstallActionMap command(true, kEvent, kPhase, mStored, integerValue(1), &mEnvironment);
    EXPECT_EQ(command.getOriginCard(), mCard);
    EXPECT_EQ(command.getDuration(), 3);
    ASSERT_TRUE(run(command));
    const int32_t cardID = mCard->getElementID();
    EXPECT_EQ(mStored->getActionType(), 5);
    EXPECT_TRUE(mGame.isIgnoreActive(mCard));
    EXPECT_TRUE(mCard->isActionUsed(mStored));
    EXPECT_EQ(mGame.getInstalledActionCard(kStoredActionID), mCard);
    EXPECT_EQ(installedRecords(*mCard, mStored, cardID), 1u);
    EXPECT_EQ(installedRecords(mGame, mStored, cardID), 1u);

    ASSERT_TRUE(command.undoCommand());
    // The type is still 5: the undo takes back the records, the used mark and the ignore-active
    // entry but leaves this on the action object.
    EXPECT_EQ(mStored->getActionType(), 5);
    EXPECT_FALSE(mGame.isIgnoreActive(mCard));
    EXPECT_FALSE(mCard->isActionUsed(mStored));
    EXPECT_EQ(mGame.getInstalledActionCard(kStoredActionID), nullptr);
    EXPECT_EQ(installedRecords(*mCard, mStored, cardID), 0u);
    EXPECT_EQ(installedRecords(mGame, mStored, cardID), 0u);
    EXPECT_FALSE(command.undoCommand());

    // Without a target card the origin card carries the action.
    mEnvironment.setTarget(nullptr);
    EXPECT_EQ(CommandObject_InstallActionMap(true, kEvent, kPhase, mStored, integerValue(1), &mEnvironment)
                  .getOriginCard(),
              mOrigin);
}

TEST_F(InstalledActionCommandTest, ActionMapRemovalLeavesTheCardsEntryOfAnotherActionObject)
{
    // The card resolves the id to the store's action, installed first.
    mCard->installAction(kEvent, kPhase, mCard, mStored, 0);
    // Same id as the stored action but a different object, so a lookup by id and a comparison by
    // address give different answers.
    Action copy;
    copy.setActionID(kStoredActionID);
    CommandObject_InstallActionMap command(true, kEvent, kPhase, &copy, integerValue(1), &mEnvironment);
    ASSERT_TRUE(run(command));
    ASSERT_TRUE(command.undoCommand());
    // The undo clears the game's record and the used mark, but on the card the id leads to
    // mStored, so the copy's record stays.
    EXPECT_EQ(installedRecords(*mCard, &copy, mCard->getElementID()), 1u);
    EXPECT_EQ(installedRecords(mGame, &copy, mCard->getElementID()), 0u);
    EXPECT_FALSE(mCard->isActionUsed(&copy));
}

TEST_F(InstalledActionCommandTest, UnInstallActionMapRemovesUnderTheActionsOwnEventAndPhase)
{
    mEnvironment.setOriginCard(mCard);
    // The event and phase must match those mStored was created with, because the uninstall command
    // is given only the action and takes them from it.
    CommandObject_InstallActionMap install(false, kEvent, kPhase, mStored, integerValue(1), &mEnvironment);
    ASSERT_TRUE(run(install));
    CommandObject_UnInstallActionMap uninstall(mStored, &mEnvironment);
    EXPECT_EQ(uninstall.getOriginCard(), mCard);
    ASSERT_TRUE(run(uninstall));
    EXPECT_EQ(installedRecords(mGame, mStored, mCard->getElementID()), 0u);
    EXPECT_EQ(mGame.getInstalledActionCard(kStoredActionID), nullptr);
    // The removal has no way back: its undo reports failure and installs nothing, and a second run
    // fails because the action is already gone.
    EXPECT_FALSE(uninstall.undoCommand());
    EXPECT_EQ(installedRecords(mGame, mStored, mCard->getElementID()), 0u);
    EXPECT_FALSE(run(uninstall));
}

TEST_F(InstalledActionCommandTest, ActionMapCommandsNeedTheirCardAndAction)
{
    // A null action passes the constructor. It trips an assertion in the run, while the undo, the
    // duration and the uninstall command log a line and give false or 0.
    CommandObject_InstallActionMap withoutAction(true, kEvent, kPhase, nullptr, integerValue(1), &mEnvironment);
    EXPECT_HV_ASSERT(run(withoutAction), "mAction");
    mGame.generalLog(true);
    EXPECT_FALSE(withoutAction.undoCommand());
    EXPECT_EQ(withoutAction.getDuration(), 0);
    CommandObject_UnInstallActionMap uninstall(nullptr, &mEnvironment);
    EXPECT_FALSE(run(uninstall));
    const std::string log = mGame.generalLog();
    for (const char* line : {"CommandObject_UninstanllActionMap::undo command: mAction is NULL!",
                             "CommandObject_InstallActionMap: couldn't get duration: ", "Couldn't get action!"})
        EXPECT_NE(log.find(line), std::string::npos) << line;

    mEnvironment.setTarget(nullptr);
    mEnvironment.setOriginCard(nullptr);
    CommandObject_InstallActionMap withoutCard(true, kEvent, kPhase, mStored, integerValue(1), &mEnvironment);
    // A missing card follows the same pattern: an assertion in the run, a plain failure in the
    // undo.
    EXPECT_HV_ASSERT(run(withoutCard), "mOriginCard");
    EXPECT_FALSE(withoutCard.undoCommand());
}

TEST_F(InstalledActionCommandTest, ActionFilterIsListedWhileRunAndDeletedByItsUndo)
{
    const auto tree = treeOf(booleanValue(true));
    // The origin card is not in play: only a forced filter judges.
    for (const bool forced : {false, true}) {
        SCOPED_TRACE(forced);
        mEnvironment.setForce(forced);
        CommandObject_InstallActionFilter command(*tree, &mEnvironment);
        ValidActionFilter* filter = command.getFilter();
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->getExpressionTree(), tree->getValueAsExpressionTree());
        // Noted before the undo, which deletes the filter and makes the pointer unusable.
        const int32_t filterID = filter->getElementID();
        EXPECT_EQ(mGame.getPlayElement(filterID), filter);
        // The filter is already an element of the game, but it takes part in the judgement only
        // once the command has run.
        EXPECT_TRUE(mGame.isActionAllowed(0, 0, &mEnvironment));
        ASSERT_TRUE(run(command));
        // The tree yields true, and a filter that yields true forbids the action: with force the
        // answer turns to false, without it the filter is passed over.
        EXPECT_EQ(mGame.isActionAllowed(0, 0, &mEnvironment), !forced);
        ASSERT_TRUE(command.undoCommand());
        EXPECT_EQ(mGame.getPlayElement(filterID), nullptr);
        EXPECT_EQ(command.getFilter(), nullptr);
        EXPECT_TRUE(mGame.isActionAllowed(0, 0, &mEnvironment));
    }
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_HV_ASSERT((CommandObject_InstallActionFilter{integerValue(1), &mEnvironment}),
                     "expressionValue->isExpressionTreeValue()");
}

TEST_F(InstalledActionCommandTest, AttrModFilterUndoRemovesEveryFilterOfItsOriginCard)
{
    auto* card = new FilterRecordingCard;
    card->addCardToGameForPlayer(&mGame, 1);
    mEnvironment.setTarget(card);
    mEnvironment.setDynamicCard(mOrigin);
    const auto tree = treeOf(booleanValue(true));
    CommandObject_AddAttrModFilter earlier(40, *tree, &mEnvironment);
    CommandObject_AddAttrModFilter later(40, *tree, &mEnvironment);
    ASSERT_TRUE(run(earlier));
    ASSERT_TRUE(run(later));
    ASSERT_TRUE(run(later));
    // Changed before the last command is built, so that its filter belongs to another origin card
    // on the same target.
    mEnvironment.setOriginCard(mCard);
    CommandObject_AddAttrModFilter fromOther(40, *tree, &mEnvironment);
    ASSERT_TRUE(run(fromOther));
    ASSERT_EQ(card->mFilterIDs.size(), 4u);
    // Entry 0 is from earlier, 1 and 2 from the two runs of later, 3 from fromOther.
    const auto* filter = dynamic_cast<ValidAttrModFilter*>(mGame.getPlayElement(card->mFilterIDs[1]));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->getKey(), 40);
    EXPECT_EQ(filter->getParentCard(), mOrigin);
    EXPECT_EQ(filter->getDynamicCard(), mOrigin);
    EXPECT_TRUE(filter->getFilterExpression().isExpressionTreeValue());

    // One undo takes the earlier command's filter too; another origin's stays.
    ASSERT_TRUE(later.undoCommand());
    EXPECT_EQ(filtersAlive(*card), (std::vector<bool>{false, false, false, true}));
    // Succeeds although its filter already went with the undo of later.
    ASSERT_TRUE(earlier.undoCommand());
    EXPECT_EQ(filtersAlive(*card), (std::vector<bool>{false, false, false, true}));
    // The other origin's undo takes its own.
    ASSERT_TRUE(fromOther.undoCommand());
    EXPECT_EQ(filtersAlive(*card), (std::vector<bool>{false, false, false, false}));
}

TEST_F(InstalledActionCommandTest, RemovingAttrModFiltersTakesAllOfTheOriginCardsAndNoOthers)
{
    auto* card = new FilterRecordingCard;
    card->addCardToGameForPlayer(&mGame, 1);
    mEnvironment.setTarget(card);
    const auto tree = treeOf(booleanValue(true));
    CommandObject_AddAttrModFilter fromOrigin(40, *tree, &mEnvironment);
    ASSERT_TRUE(run(fromOrigin));
    ASSERT_TRUE(run(fromOrigin));
    mEnvironment.setOriginCard(mCard);
    CommandObject_AddAttrModFilter fromOther(40, *tree, &mEnvironment);
    ASSERT_TRUE(run(fromOther));
    // The removal goes by the origin card, so mOrigin is put back before it is built; entries 0
    // and 1 go, while 2, added for mCard, stays.
    mEnvironment.setOriginCard(mOrigin);
    CommandObject_RemoveAttrModFilter remove(&mEnvironment);
    ASSERT_TRUE(run(remove));
    EXPECT_EQ(filtersAlive(*card), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(remove.undoCommand());
    EXPECT_EQ(filtersAlive(*card), (std::vector<bool>{false, false, true}));

    // Both need a target card; the expression must be a tree.
    mEnvironment.setTarget(mGame.getPlayElement(kHolderCardID + 1));
    CommandObject_RemoveAttrModFilter removeWithoutCard(&mEnvironment);
    EXPECT_FALSE(run(removeWithoutCard));
    CommandObject_AddAttrModFilter withoutCard(40, *tree, &mEnvironment);
    EXPECT_FALSE(run(withoutCard));
    EXPECT_FALSE(withoutCard.undoCommand());
    mEnvironment.setTarget(card);
    CommandObject_AddAttrModFilter notATree(40, integerValue(1), &mEnvironment);
    EXPECT_HV_ASSERT(run(notATree), "valueData->isExpressionTreeValue()");
    // Still two from fromOrigin and one from fromOther: the failed commands gave the card no
    // filter.
    EXPECT_EQ(card->mFilterIDs.size(), 3u);
}
