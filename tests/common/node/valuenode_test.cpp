/*
 * Checks how a ValueNode produces its answer from its node property, its stored value, or an
 * attribute of a card named by its play area. Tests set up a node and the shared mEnvironment,
 * evaluate through the fixture's helper, then compare the outcome, the result and the lines the
 * node wrote to the trace. Evaluation can change both the node and the environment, so several
 * tests evaluate the same node twice and look at what the first pass left behind. The last tests
 * cover target filtering and the archive bytes, including which of two stored node properties wins
 * on reading.
 */
#include "common/node/valuenode.h"

#include "leafnodefixture.h"

#include "common/node/eplayarea.h"
#include "common/node/nodetarget.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"
#include "testsupport/values.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

class ValueNodeTest : public LeafNodeTest
{
protected:
    // Evaluates into a result that held a text, expecting the trace to close
    // where it opened.
    bool evaluate(ValueNode& node, ValueData& result)
    {
        // The leftover text makes an evaluation that never writes its result visible: a string
        // matches none of the integers or booleans the callers expect.
        result.setString("untouched");
        const bool outcome = node.evaluate(result, &mEnvironment);
        EXPECT_EQ(mEnvironment.getDepth(), 0);
        return outcome;
    }

    // A random range is an integer-keyed map with the low end under key 0 and the high end under
    // key 1. Either end may be a tree value that is resolved only when the node is evaluated.
    ValueData randomRange(const ValueData& low, const ValueData& high)
    {
        ValueData range;
        range.ensureIntValueMap();
        range.setIntValueMapEntry(0, &low);
        range.setIntValueMapEntry(1, &high);
        return range;
    }
};

// One row of the table below: how to prepare the node and its surroundings, and what evaluation
// must return, write and trace.
struct ValueNodeKindCase
{
    const char* name;
    int32_t nodeProperty;
    ValueData value;
    // Runs after the environment and the game option have been reset, so a row states only what
    // differs from a blank environment.
    std::function<void(EvaluationEnvironment&, Game&)> setUp;
    bool succeeds;
    // Compared for failing rows too, because a node that fails still replaces the result, with
    // false or with 0 depending on its kind.
    ValueData expected;
    const char* traceLine;
};

} // namespace

TEST_F(ValueNodeTest, EachKindOfNodeAnswersFromItsSource)
{
    const auto none = [](EvaluationEnvironment&, Game&) {};
    // Equal ends leave a spread of 3 - 3 = 0, which the node refuses instead of answering 3.
    const ValueData range33 = randomRange(integerValue(3), integerValue(3));
    // The distance between these ends is 4294967295, more than an int32_t can hold, so the node
    // must refuse the range and not draw from an overflowed spread.
    const ValueData widest = randomRange(integerValue(INT32_MIN), integerValue(INT32_MAX));
    const std::vector<ValueNodeKindCase> cases = {
        {"Constant", 0, integerValue(5), none, true, integerValue(5), "    (value integer 5)\n"},
        {"False", 66, {}, none, false, booleanValue(false), "    False node, this is always false\n"},
        {"True", 67, {}, none, true, booleanValue(true), "    True node, this is always true\n"},
        {"CostResponse", 68, {}, [](EvaluationEnvironment& e, Game&) { e.setCostResponse(true); }, true,
         booleanValue(true), "    checking to see if this is a cost response: 1\n"},
        {"NoCostResponse", 68, {}, none, false, booleanValue(false),
         "    checking to see if this is a cost response: 0\n"},
        {"MultiActionNumber", 69, {}, [](EvaluationEnvironment& e, Game&) { e.setMultiActionNum(3); }, true,
         integerValue(3), "    Returning number of previously selected targets.\n"},
        {"CustomNumber", 52, {}, [](EvaluationEnvironment& e, Game&) { e.setCustomNumber(4); }, true,
         integerValue(4), "    Returning custom number: 4\n"},
        {"CustomNumber2", 53, {}, [](EvaluationEnvironment& e, Game&) { e.setCustomNumber2(6); }, true,
         integerValue(6), "    Returning custom number2: 6\n"},
        {"GameOption", 80, stringValue("lives"), [](EvaluationEnvironment&, Game& g) { g.setGameOption("lives", 9); },
         true, integerValue(9), "    Got Value:  (value integer 9)\n"},
        {"UnsetGameOption", 80, stringValue("lives"), none, true, integerValue(0), "    Got Value:  (value integer 0)\n"},
        {"GameOptionNeedsAName", 80, integerValue(1), none, false, booleanValue(false), "    mValue is not a string!\n"},
        {"EmptyRandomSpread", 24, range33, none, false, integerValue(0), "    Invalid random spread\n"},
        {"SpreadBeyondTheDraws", 24, widest, none, false, integerValue(0), "    Invalid random spread\n"},
        {"RandomNeedsARange", 24, integerValue(3), none, false, integerValue(0), "    Got non intValueMap\n"},
    };
    for (const ValueNodeKindCase& kind : cases) {
        SCOPED_TRACE(kind.name);
        // Copying a blank environment over the shared one drops the cost response, counts and
        // custom numbers set by the row before. The game is set on the blank one first so that the
        // evaluation still runs against mGame.
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        mEnvironment.copyFrom(&environment);
        // The game outlives each row, so without this the 9 set by the GameOption row would still
        // be there for UnsetGameOption. That row therefore reads an option holding 0.
        mGame.setGameOption("lives", 0);
        kind.setUp(mEnvironment, mGame);
        ValueNode node;
        node.setNodeProperty(kind.nodeProperty);
        node.setValue(kind.value);
        ValueData result;
        EXPECT_EQ(evaluate(node, result), kind.succeeds);
        EXPECT_TRUE(result.equivalentTo(kind.expected)) << result.toString();
        // The trace is fetched once and kept, since three checks need the same text.
        const std::string written = trace();
        // Searching backwards from position 0 can match only at the very start, so this demands
        // that the node's opening line comes first in the trace.
        EXPECT_EQ(written.rfind("  (value-node\n", 0), 0u) << written;
        EXPECT_NE(written.find(kind.traceLine), std::string::npos) << written;
        EXPECT_NE(written.find(kind.succeeds ? "  ) => true\n" : "  ) => false\n"), std::string::npos) << written;
    }
}

// Draws repeatedly from one node per range. Unlike an expression, a random node must not keep its
// first outcome, or all 60 draws would be equal.
TEST_F(ValueNodeTest, ARandomNumberLiesWithinTheResolvedEndpoints)
{
    // A fixed seed keeps the draws the same from run to run.
    mGame.seedRandomSource(11);
    ValueNode customNumber;
    customNumber.setNodeProperty(ValueNode::kCustomNumberNodeProperty);
    // Wraps the custom-number node as a tree value, so this low end has no number until
    // evaluation. With the custom number set to 4 it resolves to 4.
    const std::unique_ptr<ValueData> lowFromRule = treeValueOf(customNumber);
    mEnvironment.setCustomNumber(4);
    struct Range
    {
        // Kept as ValueData because it may be a tree; lowest holds the number it should resolve
        // to.
        ValueData low;
        int32_t high;
        int32_t lowest;
    };
    // The last range, 0 to 2147483646, contains 2147483647 values, the largest count an int32_t
    // can hold. It is the accepted counterpart of the refused INT32_MIN to INT32_MAX range.
    const std::vector<Range> ranges = {
        {integerValue(1), 6, 1}, {ValueData(*lowFromRule), 5, 4}, {integerValue(0), INT32_MAX - 1, 0}};
    for (const Range& range : ranges) {
        ValueNode node;
        node.setNodeProperty(ValueNode::kRandomNodeProperty);
        node.setValue(randomRange(range.low, integerValue(range.high)));
        std::set<int32_t> drawn;
        for (int draw = 0; draw < 60; ++draw) {
            ValueData result;
            ASSERT_TRUE(evaluate(node, result));
            ASSERT_TRUE(result.isIntegerValue());
            drawn.insert(result.getValueAsInteger());
        }
        // The set is ordered, so its first and last elements are the smallest and largest draws,
        // and checking these two bounds every draw.
        EXPECT_GE(*drawn.begin(), range.lowest);
        EXPECT_LE(*drawn.rbegin(), range.high);
        // Bounds alone would also accept a constant answer. Even the narrowest range, 4 to 5, must
        // yield both of its values here.
        EXPECT_GT(drawn.size(), 1u) << "range from " << range.lowest;
    }
}

// The first successful evaluation replaces the stored tree with its outcome, so later changes to
// the environment no longer reach the node.
TEST_F(ValueNodeTest, AnExpressionIsEvaluatedOnceAndItsOutcomeKept)
{
    ValueNode customNumber;
    customNumber.setNodeProperty(ValueNode::kCustomNumberNodeProperty);
    const std::unique_ptr<ValueData> tree = treeValueOf(customNumber);
    ValueNode node;
    node.setValue(*tree);
    mEnvironment.setCustomNumber(4);
    ValueData result;
    ASSERT_TRUE(evaluate(node, result));
    EXPECT_EQ(result.getValueAsInteger(), 4);

    // A tree evaluated again would now answer 9; the answer stays 4 because the node holds a plain
    // integer by this time.
    mEnvironment.setCustomNumber(9);
    ASSERT_TRUE(evaluate(node, result));
    EXPECT_EQ(result.getValueAsInteger(), 4);
    EXPECT_TRUE(node.getValue().isIntegerValue());
}

// With neither play area nor node target set, the node falls back to the origin card and records
// that choice in its own play area.
TEST_F(ValueNodeTest, AnAttributeWithoutSourceIsReadFromTheOriginCardFromThenOn)
{
    Card* origin = addToHand(1);
    ValueNode node;
    node.setProperty(kElementIDAttribute);
    ValueData result;
    // A failed fallback must leave the play area at 0. The same node can then still succeed once
    // an origin card is set.
    EXPECT_FALSE(evaluate(node, result));
    EXPECT_NE(trace().find("    >>>no origin card set<<<\n"), std::string::npos);
    EXPECT_EQ(node.getPlayArea(), 0);

    mEnvironment.setOriginCard(origin);
    ASSERT_TRUE(evaluate(node, result));
    EXPECT_EQ(result.getValueAsInteger(), origin->getElementID());
    EXPECT_EQ(node.getPlayArea(), kThisPlayArea);
}

// The option stores a card's element id. Evaluation looks that card up, places it in the
// environment's second dynamic card, and then reads the attribute through the play area.
TEST_F(ValueNodeTest, AnOptionNamesTheCardWhoseAttributeIsRead)
{
    Card* named = addToHand(2);
    mGame.setGameOption("chosen", named->getElementID());
    ValueNode node;
    node.setNodeProperty(ValueNode::kGameOptionCardNodeProperty);
    node.setValue(stringValue("chosen"));
    // The play area has to point at the second dynamic card, because that is where the looked-up
    // card is placed.
    node.setPlayArea(kDynamicCard2PlayArea);
    node.setProperty(kElementIDAttribute);
    ValueData result;
    ASSERT_TRUE(evaluate(node, result));
    EXPECT_EQ(result.getValueAsInteger(), named->getElementID());
    EXPECT_EQ(mEnvironment.getDynamicCard2(), named);
    EXPECT_NE(trace().find("    Got target " + std::to_string(named->getElementID()) + "\n"), std::string::npos);

    // An id of 0 names no card. The slot must be cleared as well, or the attribute would be read
    // from the card found by the previous evaluation.
    mGame.setGameOption("chosen", 0);
    EXPECT_FALSE(evaluate(node, result));
    EXPECT_EQ(mEnvironment.getDynamicCard2(), nullptr);
}

TEST_F(ValueNodeTest, ThePlayAreaNamesTheSourceOfTheAttribute)
{
    Card* origin = addToHand(1);
    Card* bearer = addToHand(1);
    // Gives the origin a card that bears it, which is what play area 25, the owner of this, must
    // return.
    origin->moveTo(bearer, kBorneContainmentType);
    Card* target = addToHand(2);
    Card* target2 = addToHand(2);
    Card* lastPlayed = addToHand(1);
    Card* dynamic = addToHand(2);
    Card* dynamic2 = addToHand(2);
    mEnvironment.setOriginCard(origin);
    mEnvironment.setTarget(target);
    mEnvironment.setTarget2(target2);
    mEnvironment.setLastPlayedCard(lastPlayed);
    mEnvironment.setDynamicCard(dynamic);
    mEnvironment.setDynamicCard2(dynamic2);
    // The selected player differs from the player whose own piles are expected, so mixing up the
    // two sides gives a different pile and fails.
    mEnvironment.setSelectedPlayer(player(2));
    PlayerPlayArea* own = player(1)->getPlayArea();
    PlayerPlayArea* selected = player(2)->getPlayArea();
    struct SourceCase
    {
        int32_t playArea;
        int32_t nodeTarget;
        // Typed as PlayElement because a source can be either a card or a pile.
        PlayElement* expected;
        const char* label;
    };
    // Each source is a distinct object, so a wrong lookup cannot pass by coincidence. The last row
    // leaves the play area at 0 and lets the node target choose.
    const std::vector<SourceCase> cases = {
        {1, 0, target, "getting property from target"},
        {2, 0, target2, "getting property from target2"},
        {6, 0, own->getDrawDeck(), "DrawDeck"},
        {7, 0, own->getDiscardPile(), "DiscardPile"},
        {11, 0, own->getHand(), "Getting property from handpile."},
        {17, 0, origin, "getting property from this."},
        {25, 0, bearer, "getting property from owner of this"},
        {29, 0, lastPlayed, "Last Played Card"},
        {30, 0, selected->getHand(), "Opponent's Hand"},
        {35, 0, selected->getDrawDeck(), "Opponent's DrawDeck"},
        {48, 0, dynamic, "Dynamic Card"},
        {55, 0, dynamic2, "Dynamic Card2"},
        {58, 0, selected->getDiscardPile(), "Opponent's DiscardPile"},
        {1062, 0, player(1)->getHolderCard(), "getting NodeTarget 0"},
        {0, kTarget2NodeTarget, target2, "ValueNode::getTarget(3)"},
    };
    for (const SourceCase& source : cases) {
        SCOPED_TRACE(source.playArea);
        ValueNode node;
        node.setPlayArea(source.playArea);
        node.setNodeTarget(source.nodeTarget);
        // Fetching the trace also empties it, so the search below sees only the lines of this
        // lookup.
        trace();
        EXPECT_EQ(node.getPropertySource(&mEnvironment), source.expected);
        EXPECT_NE(trace().find(source.label), std::string::npos);
    }

    // A pile is no card: it has no attribute to give.
    ValueNode pile;
    pile.setPlayArea(kDiscardPilePlayArea);
    pile.setProperty(kElementIDAttribute);
    ValueData result;
    EXPECT_FALSE(evaluate(pile, result));
}

// The two sides treat a missing player differently: a selected player's pile asserts, while an own
// pile gives a null source that callers must handle.
TEST_F(ValueNodeTest, TheSelectedPlayersPilesNeedASelectedPlayer)
{
    for (const int32_t playArea : {kOpponentHandPlayArea, kOpponentDrawDeckPlayArea, kOpponentDiscardPilePlayArea}) {
        ValueNode node;
        node.setPlayArea(playArea);
        EXPECT_HV_ASSERT(node.getPropertySource(&mEnvironment), "environment->getSelectedPlayer()");
    }
    // Without an acting player the own piles are simply missing.
    mEnvironment.setPlayer(nullptr);
    ValueNode node;
    node.setPlayArea(kDrawDeckPlayArea);
    EXPECT_EQ(node.getPropertySource(&mEnvironment), nullptr);
}

// The filter edits the list in place and returns whether the node accepts it. A node with property
// 0 or 67 leaves the list as offered, while 66 empties it and returns false.
TEST_F(ValueNodeTest, OnlyTheFalseNodeRejectsTargets)
{
    const CardList offered = {addToHand(1), addToHand(2)};
    for (const int32_t nodeProperty : {0, 67, 66}) {
        ValueNode node;
        node.setNodeProperty(nodeProperty);
        // A fresh copy for each node, since the false node clears the list it is given.
        CardList targets = offered;
        const bool rejects = nodeProperty == ValueNode::kFalseNodeProperty;
        EXPECT_EQ(node.getValidTargets(targets, &mEnvironment), !rejects);
        EXPECT_EQ(targets, rejects ? CardList() : offered);
    }
}

TEST_F(ValueNodeTest, TheArchiveWritesTheNodePropertyTwiceAndKeepsTheSecond)
{
    ValueNode node;
    node.setProperty(5);
    node.setNodeProperty(24);
    node.setPlayArea(17);
    node.setValue(integerValue(3));
    node.setNodeTarget(2);
    std::vector<uint8_t> expected = {0x28, 0x02, 0x01, 0x28, 0x02, 0x01, 0x00, 0x05, 0x28, 0x01, 0x21, 0x01};
    // Taken from the value's own archive, so this test fixes where the value sits between the
    // node's fields but not how it is encoded.
    const std::vector<uint8_t> value = archiveBytes(integerValue(3));
    expected.insert(expected.end(), value.begin(), value.end());
    expected.insert(expected.end(), {0x28, 0x01, 0x02});
    EXPECT_EQ(archiveBytes(node), expected);

    // The copy after the value is the one read.
    std::vector<uint8_t> edited = expected;
    // The last three bytes are the second copy of node property 24, which takes two bytes, and the
    // node target 2. They are replaced by 15 in a single byte and the same target, while the first
    // copy keeps saying 24.
    edited.resize(edited.size() - 3);
    edited.insert(edited.end(), {0x0F, 0x02});
    BinaryStream stream;
    load(stream, edited);
    std::unique_ptr<ExpressionTreeNode> read;
    ASSERT_TRUE(readComponent(stream, read));
    // The reader returns the base type, so the cast also proves that the archive led to a
    // ValueNode.
    auto* readNode = dynamic_cast<ValueNode*>(read.get());
    ASSERT_NE(readNode, nullptr);
    EXPECT_EQ(readNode->getNodeProperty(), 15);
    EXPECT_EQ(readNode->getPropertyKey(), 5);
    EXPECT_EQ(readNode->getPlayArea(), 17);
    EXPECT_EQ(readNode->getNodeTarget(), 2);
    EXPECT_TRUE(readNode->getValue().equivalentTo(integerValue(3)));
}
