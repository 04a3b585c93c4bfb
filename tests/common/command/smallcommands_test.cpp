/*
 * Tests of the pause, dummy event and game property commands, which leave the cards alone: what
 * counts is what they carry, what they send to the display and what their run and undo return. The
 * game property command also takes part in a write and read round trip, where its token command is
 * stored as an element id and looked up in the game again. That makes the order of creation and
 * deletion matter in the last test.
 */
#include "commandfixture.h"

#include "common/command/commandobject_addtoken.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/command/commandobject_gameproperties.h"
#include "common/command/commandobject_pause.h"
#include "common/game/playerplayarea.h"

namespace {

using SmallCommandTest = CommandTest;

// A dummy event that shows the element it acts on.
class VisibleDummyEvent : public CommandObject_DummyEvent
{
public:
    using CommandObject_DummyEvent::CommandObject_DummyEvent;
    // The target is not public in the base class, so the test reads it through this subclass,
    // which inherits the constructors unchanged.
    PlayElement* getTarget() const { return mTarget; }
};

} // namespace

TEST_F(SmallCommandTest, APauseOfAnIntegerAsksTheDisplayToWait)
{
    std::unique_ptr<ValueData> tree = treeOf(integerValue(1500));
    CommandObject_Pause pause(tree.get(), &mEnvironment);
    EXPECT_EQ(pause.getCommandTypeName(), "CommandObject_Pause");
    ASSERT_TRUE(run(pause));
    // Game id, milliseconds, broad phase 0 without a turn.
    EXPECT_EQ(takeDisplayActionsOf({95}), (std::vector<std::vector<int32_t>>{{95, kGameID, 1500, 0}}));
    EXPECT_TRUE(pause.undoCommand());

    // Only an integer makes a pause. The text is ignored, yet the run succeeds, so a bad value
    // does not count as a failed command.
    const ValueData text = stringValue("1500");
    CommandObject_Pause ignored(&text, &mEnvironment);
    EXPECT_TRUE(run(ignored));
    EXPECT_TRUE(takeDisplayActionsOf({95}).empty());
}

TEST_F(SmallCommandTest, ADummyEventChangesNothingAndTargetsOnlyCards)
{
    VisibleDummyEvent onCard(&mEnvironment);
    onCard.setEmittedEvent(44);
    EXPECT_TRUE(run(onCard));
    EXPECT_TRUE(onCard.undoCommand());
    EXPECT_EQ(onCard.getEmittedEvent(), 44);
    EXPECT_EQ(onCard.getTarget(), mCard);
    EXPECT_EQ(onCard.getOriginatingCard(), mOrigin);
    EXPECT_EQ(onCard.getCommandTypeName(), "CommandObject_DummyEvent");

    mEnvironment.setTarget(mPlayer->getPlayArea());
    VisibleDummyEvent onArea(&mEnvironment);
    // A play area is an element but not a card, so the command drops it and keeps a null target.
    EXPECT_EQ(onArea.getTarget(), nullptr);
    EXPECT_EQ(onArea.getEmittedEvent(), 0);
    EXPECT_EQ(onArea.getEmittedPreEvent(), 0);
}

TEST_F(SmallCommandTest, AGamePropertyCommandCarriesItsValuesAndDoesNothing)
{
    const ValueData value = integerValue(8);
    CommandObject_GameProperties command(31, &value, &mEnvironment);
    EXPECT_EQ(command.getPropertyKey(), 31);
    EXPECT_EQ(command.getValue().getValueAsInteger(), 8);
    EXPECT_EQ(command.getAddToken(), nullptr);
    // Run and undo both return false, although the preconditions hold and the message parameters
    // are available.
    EXPECT_FALSE(run(command));
    EXPECT_FALSE(command.undoCommand());
    MessageParameterList parameters;
    EXPECT_TRUE(command.getMessageParameters(parameters));
    EXPECT_TRUE(command.checkPreconditions(&mEnvironment));

    // Read back with add-token id 0, it has no token command.
    CommandObject_GameProperties read;
    read.setGame(&mGame);
    BinaryStream stream;
    load(stream, archiveBytes(command));
    ASSERT_TRUE(read.reconstructComponentFromData(stream));
    EXPECT_EQ(read.getAddToken(), nullptr);
    EXPECT_EQ(read.getPropertyKey(), 31);
    EXPECT_FALSE(run(read));
}

TEST_F(SmallCommandTest, AGamePropertyCommandOwnsItsTokenCommand)
{
    const ValueData value = integerValue(8);
    auto command = std::make_unique<CommandObject_GameProperties>(31, &value, &mEnvironment);
    auto* addToken = new CommandObject_AddToken(true, 90, integerValue(1), &mEnvironment);
    // The id is noted now because the pointer must not be used once the owning command has deleted
    // the token command.
    const int32_t addTokenID = addToken->getElementID();
    command->setAddToken(addToken);
    const std::vector<uint8_t> bytes = archiveBytes(*command);

    // The stored id resolves to the token command of the game. The read
    // command is left to the game, which deletes its elements without letting
    // them delete each other.
    auto* read = new CommandObject_GameProperties;
    // From here the game owns the read command, so it is held by a plain pointer and not deleted
    // by the test.
    read->addToGame(&mGame);
    BinaryStream stream;
    load(stream, bytes);
    ASSERT_TRUE(read->reconstructComponentFromData(stream));
    EXPECT_EQ(read->getAddToken(), addToken);

    // Deleting the command deletes its token command, which also leaves the game. The read command
    // still holds that pointer, so nothing may go through it after this.
    command.reset();
    EXPECT_EQ(mGame.getPlayElement(addTokenID), nullptr);

    // An id that names no token command fails the read.
    CommandObject_GameProperties dangling;
    // The same bytes that read well before now fail, since the token command's id no longer
    // resolves.
    dangling.setGame(&mGame);
    BinaryStream again;
    load(again, bytes);
    EXPECT_HV_ASSERT(dangling.reconstructComponentFromData(again), "false");
}
