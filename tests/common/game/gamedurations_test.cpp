/*
 * Exercises how a game keeps commands for a duration and gives them up again.
 * addCommandWithDuration files a command together with a card under a duration number; expiring
 * that duration undoes and then deletes the command, while other calls delete it without an undo
 * or hand it back to the caller. The test command writes its undo and its deletion to a shared
 * journal, and kept() turns the game's map into plain lists, so a test can compare both the order
 * of events and what is left. Suspension depends on the current turn, which is why some tests
 * replace that turn.
 */
#include "common/all/binarystream.h"
#include "common/all/streamelements.h"
#include "common/command/commandobject.h"
#include "common/command/commandobject_modifyproperty.h"
#include "common/game/attributemodifier.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/rules/environmentkey.h"
#include "common/rules/evaluationenvironment.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using DurationJournal = std::vector<std::string>;

// A command of the match that notes in the journal when it is undone and
// when it is deleted; its undo may run a further step.
class DurationTestCommand : public CommandObject
{
public:
    DurationTestCommand(EvaluationEnvironment* environment, std::shared_ptr<DurationJournal> journal,
                        const std::string& name)
        : CommandObject(environment), mJournal(std::move(journal)), mName(name)
    {
        mCommandTypeName = "DurationTestCommand";
    }
    // The journal is held by shared pointer, so a command can still write this entry however late
    // it is deleted.
    ~DurationTestCommand() override { mJournal->push_back("delete " + mName); }

    bool undoCommand() override
    {
        mJournal->push_back("undo " + mName);
        // The step is optional, and calling an empty std::function would throw. It runs after the
        // undo entry is written, while the command itself still exists.
        if (mOnUndo)
            mOnUndo();
        return true;
    }

    // The value the command's own environment holds under the key.
    int32_t environmentInt(int32_t key) const { return mEnvironment.getInt(key); }

    std::function<void()> mOnUndo;

private:
    std::shared_ptr<DurationJournal> mJournal;
    std::string mName;
};

// A match whose duration 5 outlasts the discard of the card.
class DurationTestGame : public RulesTestGame
{
public:
    static constexpr int32_t kNonDiscardDuration = 5;
    bool isNonDiscardDuration(int32_t duration) override { return duration == kNonDiscardDuration; }
};

// Two cards of player 1; the commands are built in an environment of the
// match.
class GameDurationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGame.addPlayer(new Player);
        // The environment needs its game before newCommand builds commands in it.
        mEnvironment.setGame(&mGame);
        mCard = mGame.addCard(1);
        mOtherCard = mGame.addCard(1);
        // Passing true empties the log as it is read, so the exact comparisons in the tests don't
        // see the entries made during setup.
        mGame.generalLog(true);
    }

    DurationTestCommand* newCommand(const std::string& name)
    {
        return new DurationTestCommand(&mEnvironment, mJournal, name);
    }

    DurationTestCommand* addCommand(const std::string& name, int32_t duration, Card* card)
    {
        DurationTestCommand* command = newCommand(name);
        command->setOriginatingCard(card);
        // This helper returns a value, so it can't use ASSERT_TRUE, which returns from a void
        // function. A refused command is reported here, but the pointer is still returned.
        EXPECT_TRUE(mGame.addCommandWithDuration(duration, command, card));
        return command;
    }

    // The commands kept per duration, in order.
    std::map<int32_t, std::vector<CommandObject*>> kept() const
    {
        std::map<int32_t, std::vector<CommandObject*>> commands;
        for (const auto& [duration, pairs] : mGame.getCommandDurations()) {
            // The lookup creates the entry even when the pair list is empty. An emptied duration
            // that is still in the game's map therefore shows up as {4, {}}, and the tests can
            // tell it from one that was removed.
            std::vector<CommandObject*>& list = commands[duration];
            for (const Game::CommandDuration& pair : pairs)
                list.push_back(pair.second);
        }
        return commands;
    }

    // Makes a turn current in which the element is suspended. A turn is
    // suspended only by its own rules, so the test reads one back from the
    // archive of an empty turn with the list of suspended elements filled in.
    void suspendInNewTurn(int32_t elementID)
    {
        // The archive of an empty turn ends in four zero bytes: the first is the empty list, the
        // other three are the fields behind it. The first byte is erased and the filled list is
        // inserted before the last three, so a tail of 0 0 0 0 becomes the list bytes followed by
        // 0 0 0. The assertion below stops the helper if the archive no longer ends that way,
        // because the splice would then damage another field.
        GameTurn empty;
        empty.setGame(&mGame);
        std::vector<uint8_t> bytes = archiveBytes(empty);
        // The empty list of suspended elements, then three fields of 0.
        ASSERT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), std::vector<uint8_t>(4, 0));
        BinaryStream list;
        writeElement(list, std::vector<int32_t>{elementID});
        const std::vector<uint8_t> listBytes = bytesOf(list);
        bytes.erase(bytes.end() - 4);
        bytes.insert(bytes.end() - 3, listBytes.begin(), listBytes.end());
        BinaryStream stream;
        load(stream, bytes);
        auto* turn = new GameTurn;
        turn->setGame(&mGame);
        mGame.setCurrentTurn(turn);
        ASSERT_TRUE(turn->reconstructComponentFromData(stream));
        // A failed assertion leaves this helper but not the test that called it, so the caller
        // carries on without a suspended element.
        ASSERT_TRUE(turn->isSuspended(elementID));
    }

    std::shared_ptr<DurationJournal> mJournal = std::make_shared<DurationJournal>();
    DurationTestGame mGame;
    EvaluationEnvironment mEnvironment;
    Card* mCard = nullptr;
    Card* mOtherCard = nullptr;
};

TEST_F(GameDurationsTest, ExpiringADurationUndoesAndDeletesItsCommandsInOrder)
{
    DurationTestCommand* first = addCommand("first", 3, mCard);
    addCommand("second", 3, mOtherCard);
    DurationTestCommand* later = addCommand("later", 4, mCard);
    const std::string added = mGame.generalLog(true);
    EXPECT_NE(added.find("Adding Command: DurationTestCommand (" + std::to_string(first->getElementID()) + ") ("),
              std::string::npos);
    EXPECT_NE(added.find(") with duration: 3 from card: " + std::to_string(mCard->getElementID()) + " ("),
              std::string::npos);

    // The journal shows that each command is deleted right after its own undo, before the next one
    // is undone. The command under duration 4 is untouched.
    EXPECT_TRUE(mGame.expireCommands(3));
    EXPECT_EQ(*mJournal, (DurationJournal{"undo first", "delete first", "undo second", "delete second"}));
    EXPECT_EQ(mGame.generalLog(true), "Game::expireCommands 3\n"
                                      "Expiring command: DurationTestCommand from card: a card\n"
                                      "Expiring command: DurationTestCommand from card: a card\n");
    // The emptied duration has no entry any more.
    EXPECT_EQ(kept(), (std::map<int32_t, std::vector<CommandObject*>>{{4, {later}}}));

    // Expiring a duration that holds nothing still succeeds and logs just its heading.
    EXPECT_TRUE(mGame.expireCommands(9));
    EXPECT_EQ(mGame.generalLog(), "Game::expireCommands 9\n");
    EXPECT_EQ(mJournal->size(), 4u);
}

// A command kept for a duration outlives the states it was built in: what it
// read from their environments is its own once the game keeps it, so that
// its undo never reads an environment that is gone.
TEST_F(GameDurationsTest, AKeptCommandKeepsTheValuesOfTheEnvironmentsItWasBuiltIn)
{
    // Held by pointer so that it can be destroyed before the command is undone, as happens when a
    // state ends while its command lives on.
    auto enclosing = std::make_unique<EvaluationEnvironment>();
    enclosing->setGame(&mGame);
    enclosing->setInt(kCustomNumberKey, 7);
    EvaluationEnvironment stateEnvironment;
    stateEnvironment.inheritFrom(enclosing.get());
    auto* command = new DurationTestCommand(&stateEnvironment, mJournal, "kept");
    ASSERT_EQ(command->environmentInt(kCustomNumberKey), 7);
    int32_t seenAtUndo = 0;
    command->mOnUndo = [&] { seenAtUndo = command->environmentInt(kCustomNumberKey); };
    ASSERT_TRUE(mGame.addCommandWithDuration(3, command, mCard));

    // A command still reading through the enclosing environment would answer 9 here. It answers 7,
    // so it no longer depends on that environment, and the reset below can't leave its undo with a
    // dangling parent.
    enclosing->setInt(kCustomNumberKey, 9);
    EXPECT_EQ(command->environmentInt(kCustomNumberKey), 7);
    enclosing.reset();
    mGame.expireCommands(3);
    EXPECT_EQ(seenAtUndo, 7);
}

TEST_F(GameDurationsTest, ASuspendedCommandOutlastsItsDurationUntilTheSuspensionEnds)
{
    // Both commands share duration 3 and the same card, so the suspension of the first is the one
    // thing that sets them apart.
    DurationTestCommand* suspended = addCommand("suspended", 3, mCard);
    addCommand("other", 3, mCard);
    suspendInNewTurn(suspended->getElementID());
    mGame.generalLog(true);

    mGame.expireCommands(3);
    EXPECT_EQ(*mJournal, (DurationJournal{"undo other", "delete other"}));
    EXPECT_EQ(mGame.generalLog(true), "Game::expireCommands 3\n"
                                      "card: a card is suspended\n"
                                      "Expiring command: DurationTestCommand from card: a card\n");
    EXPECT_EQ(kept(), (std::map<int32_t, std::vector<CommandObject*>>{{3, {suspended}}}));

    // A fresh turn suspends nothing. The command had stayed under duration 3, so it takes a second
    // expiry of that duration to undo and delete it; ending the suspension alone does not.
    mGame.setCurrentTurn(new GameTurn);
    mGame.expireCommands(3);
    EXPECT_EQ(mJournal->back(), "delete suspended");
    EXPECT_TRUE(kept().empty());
}

TEST_F(GameDurationsTest, AModifierOfASuspendedCommandContributesNothingUntilTheSuspensionEnds)
{
    auto* action = new Action;
    action->setActionID(9502);
    ActionDB::instance().addToCache(action);
    mEnvironment.setOriginCard(mCard);
    mEnvironment.setTarget(mOtherCard);
    mEnvironment.setCurrentAction(action);
    ValueData two;
    two.setInteger(2);
    auto* command = new CommandObject_ModifyProperty(true, 40, two, &mEnvironment, true);
    auto* modifier = dynamic_cast<AttributeModifier*>(mGame.getPlayElement(command->getAttributeModifierID()));
    ASSERT_NE(modifier, nullptr);
    int32_t value = 0;
    bool changed = false;
    EXPECT_TRUE(modifier->calculate(&mEnvironment, value, changed));
    EXPECT_EQ(value, 2);

    // The suspended id is the command's, not the modifier's, so the modifier has to look to its
    // command to know that it is suspended. Its value then drops from 2 to 0 and calculate returns
    // false.
    suspendInNewTurn(command->getElementID());
    EXPECT_FALSE(modifier->calculate(&mEnvironment, value, changed));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(changed);
    EXPECT_EQ(modifier->getLastValue(), 0);

    mGame.setCurrentTurn(new GameTurn);
    EXPECT_TRUE(modifier->calculate(&mEnvironment, value, changed));
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(changed);
}

TEST_F(GameDurationsTest, ExpiringACardsCommandsLeavesThoseOfOtherCards)
{
    addCommand("mine", 3, mCard);
    DurationTestCommand* theirs = addCommand("theirs", 3, mOtherCard);
    DurationTestCommand* later = addCommand("later", 4, mCard);

    // The duration and the card must both match. Duration 3 keeps its entry as long as the other
    // card's command is in it, and loses the entry once the second call removes that one too.
    mGame.expireCommandsFromCard(3, mCard);
    EXPECT_EQ(*mJournal, (DurationJournal{"undo mine", "delete mine"}));
    EXPECT_EQ(kept(), (std::map<int32_t, std::vector<CommandObject*>>{{3, {theirs}}, {4, {later}}}));
    mGame.expireCommandsFromCard(3, mOtherCard);
    EXPECT_EQ(kept(), (std::map<int32_t, std::vector<CommandObject*>>{{4, {later}}}));
}

TEST_F(GameDurationsTest, ACardLeavingPlayTakesBackItsCommandsOfDiscardDurationsOnly)
{
    addCommand("discarded", 3, mCard);
    DurationTestCommand* theirs = addCommand("theirs", 3, mOtherCard);
    addCommand("alone", 4, mCard);
    DurationTestCommand* lasting = addCommand("lasting", DurationTestGame::kNonDiscardDuration, mCard);
    mGame.generalLog(true);

    // The whole map is walked, not one duration: the card's commands under 3 and 4 are undone and
    // deleted, the one under 5 is skipped because isNonDiscardDuration accepts 5, and the other
    // card's command stays.
    EXPECT_TRUE(mGame.removeCommandFromCard(mCard));
    EXPECT_EQ(*mJournal, (DurationJournal{"undo discarded", "delete discarded", "undo alone", "delete alone"}));
    // Emptied durations keep their entry.
    EXPECT_EQ(kept(), (std::map<int32_t, std::vector<CommandObject*>>{{3, {theirs}}, {4, {}}, {5, {lasting}}}));
    const std::string cardID = std::to_string(mCard->getElementID());
    const std::string log = mGame.generalLog();
    const std::string firstLine = log.substr(0, log.find('\n') + 1);
    // The first log line contains an address that changes from run to run, so just its beginning
    // is compared. The rfind call with position 0 tests for a prefix; the remaining lines are
    // compared exactly.
    EXPECT_EQ(firstLine.rfind("Game::removeCommandsFromCard " + cardID + " (0x", 0), 0u) << firstLine;
    EXPECT_EQ(log.substr(firstLine.size()), "Game::removeCommandFromCard: Command has Discard Duration. 3\n"
                                              "Game::removeCommandFromCard: length of pairList: 2\n"
                                              "Found Command DurationTestCommand from sourceCard, doing undo.\n"
                                              "Game::removeCommandFromCard: Command has Discard Duration. 4\n"
                                              "Game::removeCommandFromCard: length of pairList: 1\n"
                                              "Found Command DurationTestCommand from sourceCard, doing undo.\n"
                                              "Game::removeCommandFromCard: command doesn't have discard duration. "
                                              "duration: 5\n");
}

TEST_F(GameDurationsTest, ACommandTakenBackIsNeitherUndoneNorDeleted)
{
    DurationTestCommand* taken = addCommand("taken", 3, mCard);
    // The same command is now filed twice, under two durations and with two cards. Taking it back
    // has to drop both pairs, or the map would hold a dangling pointer after the delete below.
    mGame.addCommandWithDuration(4, taken, mOtherCard);
    DurationTestCommand* kept4 = addCommand("kept", 4, mCard);

    mGame.removeCommandFromCommandDurationMap(taken);
    EXPECT_TRUE(mJournal->empty());
    EXPECT_EQ(kept(), (std::map<int32_t, std::vector<CommandObject*>>{{3, {}}, {4, {kept4}}}));
    // Once taken back, the command belongs to the caller, who has to delete it.
    delete taken;
    EXPECT_EQ(*mJournal, DurationJournal{"delete taken"});
}

TEST_F(GameDurationsTest, DeletingTheDurationCommandsUndoesNothing)
{
    DurationTestCommand* twice = addCommand("twice", 3, mCard);
    mGame.addCommandWithDuration(4, twice, mOtherCard);
    addCommand("once", 4, mCard);

    // The command filed under both 3 and 4 is deleted once, although two pairs point to it. The
    // durations stay in the map with empty lists.
    mGame.deleteDurationCommands();
    EXPECT_EQ(*mJournal, (DurationJournal{"delete twice", "delete once"}));
    EXPECT_EQ(kept(), (std::map<int32_t, std::vector<CommandObject*>>{{3, {}}, {4, {}}}));
}

TEST_F(GameDurationsTest, ACommandWithoutACardIsRefusedAndDeletedWithoutUndo)
{
    DurationTestCommand* refused = newCommand("refused");
    // The id is read now because the refusing call deletes the command. Afterwards the id is used
    // to show that the game no longer knows the element.
    const int32_t refusedID = refused->getElementID();
    mGame.generalLog(true);
    EXPECT_FALSE(mGame.addCommandWithDuration(3, nullptr, mCard));
    EXPECT_FALSE(mGame.addCommandWithDuration(3, refused, nullptr));
    EXPECT_EQ(*mJournal, (DurationJournal{"delete refused"}));
    EXPECT_EQ(mGame.getPlayElement(refusedID), nullptr);
    EXPECT_TRUE(kept().empty());
    EXPECT_EQ(mGame.generalLog(), "Trying to add Null command!\nTrying to add NULL card command.\n");
}

TEST_F(GameDurationsTest, AnUndoThatChangesTheMapNeverDeletesACommandTwice)
{
    // Duration 3 holds four pairs for three commands, and a further pair under 6 points to one of
    // them. Expiry thus meets a command that disappears while the list is being worked through and
    // one that comes up again after its deletion.
    DurationTestCommand* first = addCommand("first", 3, mCard);
    DurationTestCommand* handedBack = addCommand("handedBack", 3, mCard);
    DurationTestCommand* twice = addCommand("twice", 3, mCard);
    mGame.addCommandWithDuration(3, twice, mOtherCard);
    mGame.addCommandWithDuration(6, twice, mCard);
    // Undoing the first command takes the second one back from the game.
    first->mOnUndo = [&] { mGame.removeCommandFromCommandDurationMap(handedBack); };

    mGame.expireCommands(3);
    EXPECT_EQ(*mJournal, (DurationJournal{"undo first", "delete first", "undo twice", "delete twice"}));
    // No pair of the deleted command is left behind anywhere.
    EXPECT_EQ(kept(), (std::map<int32_t, std::vector<CommandObject*>>{{6, {}}}));
    // The undo handed this command back without undoing or deleting it, so the test owns it now.
    delete handedBack;
}

} // namespace
