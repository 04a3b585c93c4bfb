/*
 * Checks how MoveActionNode turns a pair of play area codes into one move or attach command. The
 * fixture puts an origin card, a target and a second target into the environment; a test
 * configures the node with node(), runs evaluate() and inspects the commands through effects().
 * The environment holds the commands until they are deleted, so pointers from effects() must not
 * be used after that. Further tests cover the lookup of the codes, the target query and the stored
 * form.
 */
#include "leafnodefixture.h"

#include "common/command/commandobject_attach.h"
#include "common/command/commandobject_move.h"
#include "common/command/commandresult.h"
#include "common/game/gameturn.h"
#include "common/node/eplayarea.h"
#include "common/node/moveactionnode.h"
#include "common/rules/evaluationstate.h"
#include "testsupport/streambytes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class RuleMoveTest : public LeafNodeTest
{
protected:
    void SetUp() override
    {
        LeafNodeTest::SetUp();
        mOrigin = addToHand(1);
        mMoved = addToHand(1);
        // The host belongs to player 2, while the origin and the moved card belong to player 1, so
        // an attachment here crosses from one player to the other.
        mHost = addToHand(2);
        mEnvironment.setOriginCard(mOrigin);
        mEnvironment.setTarget(mMoved);
        mEnvironment.setTarget2(mHost);
        // The tests look for the commands in the effect list, and the environment is put into the
        // matching evaluation state before a node runs.
        mEnvironment.setCurrentEvaluationState(kEvaluatingEffects);
        trace();
    }

    // A test may end with commands still in the environment, as the attachment test does, so they
    // are deleted here.
    void TearDown() override { mEnvironment.deleteEffectCommandObjects(); }

    // Replaces the previous node, which makes a pointer from an earlier call invalid. The move
    // position keeps its default of 2 unless the caller sets it through the returned pointer.
    MoveActionNode* node(int32_t moveFrom, int32_t moveTo, int32_t nodeProperty)
    {
        mNode = std::make_unique<MoveActionNode>();
        mNode->setMoveFrom(moveFrom);
        mNode->setMoveTo(moveTo);
        mNode->setNodeProperty(nodeProperty);
        return mNode.get();
    }

    bool evaluate()
    {
        ValueData result;
        const bool outcome = mNode->evaluate(result, &mEnvironment);
        // The return value and the result have to agree. On failure the result may be false or no
        // boolean at all; both count as false here.
        EXPECT_EQ(result.isBooleanValue() && result.getValueAsBoolean(), outcome);
        return outcome;
    }

    CommandObjectList effects()
    {
        CommandObjectList commands;
        mEnvironment.getEffectCommandObjects(commands);
        return commands;
    }

    Card* mOrigin = nullptr;
    Card* mMoved = nullptr;
    Card* mHost = nullptr;
    std::unique_ptr<MoveActionNode> mNode;
};

} // namespace

// The node property names the kind of move and goes to the command with the
// position; property 10 attaches instead.
TEST_F(RuleMoveTest, TheNodeBuildsOneMoveOfItsKindOrAnAttachment)
{
    struct Case {
        int32_t nodeProperty;
        uint32_t position;
    };
    // The positions vary between 1 and 2, so a node that ignored the position and passed on its
    // default would fail on the first row.
    const Case moves[] = {{CommandObject_Move::kPermanentMove, 1}, {CommandObject_Move::kExpiringMove, 2},
                          {CommandObject_Move::kDiscardMove, 1}};
    for (const Case& row : moves) {
        SCOPED_TRACE(row.nodeProperty);
        node(kTargetPlayArea, kHandPlayArea, row.nodeProperty)->setMovePosition(row.position);
        ASSERT_TRUE(evaluate());
        const CommandObjectList built = effects();
        ASSERT_EQ(built.size(), 1u);
        // The cast tells the two kinds of command apart: it gives null if the node built an
        // attachment instead of a move.
        auto* move = dynamic_cast<CommandObject_Move*>(built.front());
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->getMoveProperty(), row.nodeProperty);
        EXPECT_EQ(move->getPosition(), static_cast<int32_t>(row.position));
        EXPECT_EQ(move->getOriginatingCard(), mMoved);
        EXPECT_EQ(move->getDestination(), player(1)->getPlayArea()->getHand());
        // Without this the next row would find two commands and fail the size check. The move
        // pointer is dead from here on.
        mEnvironment.deleteEffectCommandObjects();
        // Building the command must leave the environment's own cards in place, since later
        // evaluations read them again.
        EXPECT_EQ(mEnvironment.getOriginCard(), mOrigin);
        EXPECT_EQ(mEnvironment.getTarget(), mMoved);
    }

    // Drops the text of the moves above, because the trace is checked below from its very first
    // character.
    trace();
    node(kTargetPlayArea, kTarget2PlayArea, MoveActionNode::kAttachNodeProperty);
    ASSERT_TRUE(evaluate());
    const CommandObjectList built = effects();
    ASSERT_EQ(built.size(), 1u);
    auto* attach = dynamic_cast<CommandObject_Attach*>(built.front());
    ASSERT_NE(attach, nullptr);
    EXPECT_EQ(attach->getOriginatingCard(), mMoved);
    EXPECT_EQ(mEnvironment.getOriginCard(), mOrigin);
    EXPECT_EQ(mEnvironment.getTarget(), mMoved);
    CommandResult result;
    // Evaluating only builds the command; the moved card gets its new container when the command
    // is carried out.
    ASSERT_TRUE(attach->doCommand(result));
    EXPECT_EQ(mMoved->getContainingElement(), mHost);
    const std::string lines = trace();
    // Searching backwards from position 0 can match only at the start, so this tests how the text
    // begins.
    EXPECT_EQ(lines.rfind("  ( MoveActionNode\n    Move From: (1)\n    Move To: (2)\n", 0), 0u) << lines;
    EXPECT_TRUE(lines.ends_with("  ) => true\n")) << lines;
}

TEST_F(RuleMoveTest, AMissingCardOrDestinationBuildsNothing)
{
    mEnvironment.setTarget2(nullptr);
    struct Case {
        int32_t moveFrom;
        int32_t moveTo;
        const char* traceLine;
    };
    // The draw deck is an element but no card, and no dynamic card has been set, so both fail as a
    // source. In the last row the source is fine, but target 2 was cleared above and gives no
    // destination.
    const Case cases[] = {
        {kDrawDeckPlayArea, kHandPlayArea, "Trying to move something that is not a card!"},
        {kDynamicCardPlayArea, kHandPlayArea, "Trying to move something that is not a card!"},
        {kTargetPlayArea, kTarget2PlayArea, "Couldn't get destination!"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.traceLine);
        node(row.moveFrom, row.moveTo, CommandObject_Move::kPermanentMove);
        EXPECT_FALSE(evaluate());
        EXPECT_TRUE(effects().empty());
        const std::string lines = trace();
        EXPECT_NE(lines.find(row.traceLine), std::string::npos) << lines;
        EXPECT_TRUE(lines.ends_with("  ) => false\n")) << lines;
        EXPECT_EQ(mEnvironment.getTarget(), mMoved);
    }
}

// The node answers its own codes from the environment and asks the game for
// the others.
TEST_F(RuleMoveTest, PlayAreaCodesNameTheEnvironmentsCardsOrTheGamesPiles)
{
    // These cards are additional ones, so that no two card codes share an answer and a mixed-up
    // code shows.
    Card* lastOwner = addToHand(2);
    Card* dynamic = addToHand(1);
    Card* dynamic2 = addToHand(2);
    mEnvironment.setLastOwner(lastOwner);
    mEnvironment.setDynamicCard(dynamic);
    mEnvironment.setDynamicCard2(dynamic2);
    struct Case {
        int32_t code;
        PlayElement* element;
    };
    // The owner code answers with the pile that holds the origin card, here player 1's hand, and
    // not with a player. A code that nobody knows, such as 999, gives null.
    const Case cases[] = {
        {kTargetPlayArea, mMoved},
        {kTarget2PlayArea, mHost},
        {kThisPlayArea, mOrigin},
        {kOwnerOfThisPlayArea, player(1)->getPlayArea()->getHand()},
        {kLastOwnerPlayArea, lastOwner},
        {kDynamicCardPlayArea, dynamic},
        {kDynamicCard2PlayArea, dynamic2},
        {kDrawDeckPlayArea, player(1)->getPlayArea()->getDrawDeck()},
        {kDiscardPilePlayArea, player(1)->getPlayArea()->getDiscardPile()},
        {999, nullptr},
    };
    MoveActionNode node;
    for (const Case& row : cases)
        EXPECT_EQ(node.getPlayArea(row.code, &mEnvironment), row.element) << row.code;

    // Without an origin card nothing holds it.
    EvaluationEnvironment bare;
    // This environment has a game but no cards, so the code fails for lack of an origin card and
    // not for lack of a game.
    bare.setGame(&mGame);
    EXPECT_EQ(node.getPlayArea(kOwnerOfThisPlayArea, &bare), nullptr);
}

TEST_F(RuleMoveTest, TheMoveNodeNarrowsNothing)
{
    CardList targets{mMoved};
    MoveActionNode node;
    EXPECT_TRUE(node.getValidTargets(targets, &mEnvironment));
    // The list comes back as it was offered: the move is built by evaluate(), and the target query
    // filters nothing out.
    EXPECT_EQ(targets, CardList{mMoved});
    const std::string lines = trace();
    EXPECT_NE(lines.find("(gvt:MoveActionNode"), std::string::npos);
    EXPECT_TRUE(lines.ends_with(") => true\n")) << lines;
}

// A new node puts the card at the bottom; a stored node keeps the position
// it was stored with.
TEST_F(RuleMoveTest, TheStoredFormKeepsEveryField)
{
    EXPECT_EQ(MoveActionNode().getMovePosition(), 2u);
    MoveActionNode written;
    // The five fields get different values, and the position differs from its default, so a field
    // that is swapped or skipped shows up when it is read back.
    written.setMoveTo(kHandPlayArea);
    written.setMoveFrom(kThisPlayArea);
    written.setMovePosition(1);
    written.setNodeProperty(CommandObject_Move::kExpiringMove);
    written.setEmitEvent(13);
    // Headers (115, version 1) of the node and of its base, no node values,
    // then to 11, from 17, position 1, property 50, event 13.
    const Bytes bytes{0x23, 0x07, 0x01, 0x23, 0x07, 0x01, 0x00, 0x0B, 0x21, 0x01, 0x01, 0x22, 0x03, 0x0D};
    EXPECT_EQ(archiveBytes(written), bytes);

    MoveActionNode read;
    BinaryStream stream;
    load(stream, bytes);
    ASSERT_TRUE(read.reconstructComponentFromData(stream));
    // Nothing may be left over, or whatever follows the node in a longer stream would be read from
    // the wrong place.
    EXPECT_FALSE(stream.hasMoreData());
    EXPECT_EQ(read.getMoveTo(), kHandPlayArea);
    EXPECT_EQ(read.getMoveFrom(), kThisPlayArea);
    EXPECT_EQ(read.getMovePosition(), 1u);
    EXPECT_EQ(read.getNodeProperty(), CommandObject_Move::kExpiringMove);
    EXPECT_EQ(read.getEmitEvent(), 13);

    // Cut before the base and before each field.
    for (size_t cut : {0, 3, 7, 8, 10, 11, 13}) {
        BinaryStream truncated;
        // The full form has 14 bytes. Cut 3 ends after the first header, 7 before the move-to
        // code, 8 before the move-from code, and 10, 11 and 13 before the position, the property
        // and the event. Reading has to fail at each of them, not fill in a default.
        truncated.setData(bytes.data(), static_cast<int32_t>(cut));
        MoveActionNode shortRead;
        EXPECT_FALSE(shortRead.reconstructComponentFromData(truncated)) << "cut at " << cut;
    }
}
