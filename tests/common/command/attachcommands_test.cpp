/*
 * Runs the attach, prevent and cancel commands on a seated player's cards and checks where the
 * origin card ends up, what its bearer keeps and which display actions are queued. Commands are
 * built from mEnvironment, so a test changes the target or the expiry there before it builds one.
 * Where the queue is compared, it is emptied first, so that what remains comes from the step under
 * test.
 */
#include "commandfixture.h"
#include "movingcard.h"

#include "common/command/commandobject_attach.h"
#include "common/command/commandobject_cancelcommand.h"
#include "common/command/commandobject_prevent.h"
#include "common/game/attributemodifier.h"
#include "common/game/containmenttype.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"

#include <optional>

namespace {

constexpr int32_t kAttachedDisplay = 114;
constexpr int32_t kStrength = 40;

class AttachCommandTest : public CommandTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the next line reads the archetype of the origin card
        // it made and then replaces that card.
        CommandTest::SetUp();
        mOrigin = addMovingCard(&mGame, 1, mOrigin->getArchetypeID());
        // The environment still names the first origin card, so without this the commands would
        // act on a card the tests no longer look at.
        mEnvironment.setOriginCard(mOrigin);
    }

    // A static strength modifier whose source is the origin card, borne by the card.
    void addModifierFromOrigin(Card* card)
    {
        auto* modifier = new AttributeModifier;
        modifier->setGame(&mGame);
        modifier->setModifierType(kStaticAttributeModifierType);
        const ValueData amount = integerValue(2);
        // Naming mOrigin as the source is what lets modifiersFromOrigin find this modifier again.
        modifier->setup(mOrigin, nullptr, kStrength, &amount, &mEnvironment);
        card->addModifier(kStrength, modifier, &mEnvironment);
    }

    size_t modifiersFromOrigin(Card* card)
    {
        std::vector<AttributeModifier*> modifiers;
        card->collectModifiersFrom(mOrigin, modifiers);
        return modifiers.size();
    }

    PilePlayArea* discardPile() const { return mPlayer->getPlayArea()->getDiscardPile(); }
};

} // namespace

TEST_F(AttachCommandTest, AnAttachmentNeedsAnOriginCardAndATarget)
{
    struct Case {
        bool withOrigin;
        bool withTarget;
        const char* assertion;
    };
    // Each case leaves out one card, and the text is what the failing assertion must name.
    for (const Case& missing : {Case{false, true, "mOriginatingCard"}, Case{true, false, "mTarget"}}) {
        SCOPED_TRACE(missing.assertion);
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        environment.setPlayer(mPlayer);
        if (missing.withOrigin)
            environment.setOriginCard(mOrigin);
        if (missing.withTarget)
            environment.setTarget(mCard);
        EXPECT_HV_ASSERT(CommandObject_Attach command(&environment), missing.assertion);
    }
    // A command read without its cards refuses to run or undo.
    CommandObject_Attach unbound;
    EXPECT_HV_ASSERT(run(unbound), "mOriginatingCard");
    unbound.setOriginatingCard(mOrigin);
    // With the originating card now set, the target alone is missing, so the assertion moves on to
    // mTarget.
    EXPECT_HV_ASSERT(unbound.undoCommand(), "mTarget");
}

TEST_F(AttachCommandTest, AnAttachmentLastsForItsDurationOnlyWhenTheEnvironmentSaysSo)
{
    using Flag = std::optional<bool>;
    // The absent case must come first: mEnvironment is shared by the rounds, and a flag once set
    // stays in it.
    for (const Flag willExpire : {Flag(), Flag(false), Flag(true)}) {
        SCOPED_TRACE(willExpire.has_value() ? (*willExpire ? "true" : "false") : "absent");
        if (willExpire)
            mEnvironment.setWillExpire(*willExpire);
        CommandObject_Attach command(&mEnvironment);
        EXPECT_EQ(command.getWillExpire(), willExpire.value_or(false));
    }
}

// The old bearer loses what the card gave it before the new one gets the
// card; undoing does not give the card back to anyone: it is discarded.
TEST_F(AttachCommandTest, ReattachingMovesTheCardFromItsOldBearerAndUndoingDiscardsIt)
{
    Card* oldBearer = addCard(0);
    // The card is borne, and its modifier in place, before the command is built, so that there is
    // an old bearer to take both from.
    mOrigin->moveTo(oldBearer, kBorneContainmentType);
    addModifierFromOrigin(oldBearer);
    takeDisplayActions();

    CommandObject_Attach command(&mEnvironment);
    ASSERT_TRUE(run(command));
    EXPECT_EQ(modifiersFromOrigin(oldBearer), 0u);
    EXPECT_EQ(mOrigin->getContainingElement(), mCard);
    EXPECT_EQ(mOrigin->getCurrentContainmentType(), kBorneContainmentType);
    // One action is expected: type 114, game 5, the moved card, the old bearer, the new bearer and
    // a final 1.
    const std::vector<std::vector<int32_t>> attached{
        {kAttachedDisplay, kGameID, mOrigin->getElementID(), oldBearer->getElementID(), mCard->getElementID(), 1}};
    EXPECT_EQ(takeDisplayActionsOf({kAttachedDisplay}), attached);

    // The new bearer gets a modifier here so that the count of 0 after undoing proves a removal.
    addModifierFromOrigin(mCard);
    EXPECT_TRUE(command.undoCommand());
    EXPECT_EQ(modifiersFromOrigin(mCard), 0u);
    EXPECT_EQ(mOrigin->getContainingElement(), discardPile());
}

TEST_F(AttachCommandTest, AttachingToAPileMovesTheCardIntoIt)
{
    PilePlayArea* hand = mPlayer->getPlayArea()->getHand();
    mEnvironment.setTarget(hand);
    takeDisplayActions();
    CommandObject_Attach command(&mEnvironment);
    ASSERT_TRUE(run(command));
    EXPECT_EQ(mOrigin->getContainingElement(), hand);
    // A move into a pile queues no action of type 114, unlike a move to a bearer.
    EXPECT_TRUE(takeDisplayActionsOf({kAttachedDisplay}).empty());
}

// A prevent command carries its resolved value but never lets a command list
// pass its checks, and running it leaves the game as it was.
TEST_F(AttachCommandTest, APreventCommandFailsEveryCheckAndChangesNothing)
{
    const auto tree = treeOf(integerValue(6));
    takeDisplayActions();
    CommandObject_Prevent command(0, *tree, &mEnvironment);
    // The count is already 1 before any run, so the constructor itself evaluates the tree.
    EXPECT_EQ(FixedValueNode::sEvaluations, 1);
    ASSERT_TRUE(command.getValue().isIntegerValue());
    EXPECT_EQ(command.getValue().getValueAsInteger(), 6);
    EXPECT_FALSE(command.getWillExpire());
    EXPECT_EQ(command.getOriginatingCard(), mOrigin);

    EXPECT_FALSE(command.checkPreconditions(&mEnvironment));
    // Running reports success although the check failed, while undoing reports failure.
    EXPECT_TRUE(run(command));
    EXPECT_FALSE(command.undoCommand());
    EXPECT_TRUE(takeDisplayActions().empty());
    // The origin card was never placed anywhere, so having no container means that it did not
    // move.
    EXPECT_EQ(mOrigin->getContainingElement(), nullptr);
}

TEST_F(AttachCommandTest, ACancelCommandOnlyWritesItsLine)
{
    CommandObject_CancelCommand command(&mEnvironment);
    EXPECT_FALSE(command.getWillExpire());
    // Unlike the prevent command, this one passes its checks.
    EXPECT_TRUE(command.checkPreconditions(&mEnvironment));
    mGame.generalLog(true);
    EXPECT_TRUE(run(command));
    EXPECT_NE(mGame.generalLog().find("Canceling Current Command."), std::string::npos);
    EXPECT_FALSE(command.undoCommand());
}
