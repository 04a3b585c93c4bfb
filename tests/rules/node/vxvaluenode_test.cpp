/*
 * Checks what VXValueNode yields for the sources and properties it can be given. Each test
 * arranges cards and environment, points a node at a source by its node target, a node property or
 * a name from the game options, and evaluates it. readFrom covers the plain case of target and
 * property with a new node per call, so no setting carries over from one read to the next. The
 * environment does carry over within a test, so an origin or target set early still holds for
 * later reads until it is changed.
 */
#include "rules/node/vxvaluenode.h"
#include "testsupport/treevalue.h"
#include "testsupport/values.h"
#include "vxnodefixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

class VXValueNodeTest : public VXNodeBoardTest
{
protected:
    void SetUp() override
    {
        VXNodeBoardTest::SetUp();
        placeGalaxyAndBlackHole();
        mEnvironment.setPlayer(mSeat1);
        // The origin lies on the unit, which lies on mNode, so reading the origin's location has
        // to climb past the unit.
        mEnvironment.setOriginCard(mAttachment);
    }

    // The node's value read from the source the node target names.
    bool readFrom(int32_t nodeTarget, int32_t property, ValueData& result)
    {
        VXValueNode node;
        node.setNodeTarget(nodeTarget);
        node.setProperty(property);
        return node.evaluate(result, &mEnvironment);
    }
};

TEST_F(VXValueNodeTest, NodePropertiesReadTheCountsOfTheEnvironment)
{
    // Two different counts, so that mixing up the two node properties would show.
    mEnvironment.setCardsDrawn(3);
    mEnvironment.setCardsDiscarded(2);
    for (const auto& [nodeProperty, expected] : {std::pair{20020, 3}, std::pair{20021, 2}}) {
        SCOPED_TRACE(nodeProperty);
        VXValueNode node;
        node.setNodeProperty(nodeProperty);
        // A property key does not change what the node answers.
        node.setProperty(VXCard::kInfluenceKey);
        ValueData result;
        EXPECT_TRUE(node.evaluate(result, &mEnvironment));
        EXPECT_EQ(result.getValueAsInteger(), expected);
    }
}

TEST_F(VXValueNodeTest, AUnitsFleetIsReadThroughTheGamesNames)
{
    mShip->setProperty(VXValueNode::kFleetKey, integerValue(6));
    // A game option ties a name to an element ID. "flagship" leads to the ship and its fleet 6,
    // "lost" has an ID that finds no element, and "unnamed" has no option at all; the last two
    // must end alike.
    mGame.setGameOption("flagship", mShip->getElementID());
    mGame.setGameOption("lost", 987654);
    const struct {
        const char* name;
        bool found;
        int32_t fleet;
    } cases[] = {{"flagship", true, 6}, {"lost", false, 0}, {"unnamed", false, 0}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        VXValueNode node;
        node.setProperty(VXValueNode::kFleetKey);
        node.setValue(stringValue(entry.name));
        // Preset to -1, so the boolean false expected on failure must have been written by the
        // node.
        ValueData result = integerValue(-1);
        EXPECT_EQ(node.evaluate(result, &mEnvironment), entry.found);
        if (entry.found) {
            EXPECT_EQ(result.getValueAsInteger(), entry.fleet);
        } else {
            EXPECT_TRUE(result.isBooleanValue() && !result.getValueAsBoolean());
        }
    }
    // Without a name the fleet is read from the node's source, as any property.
    mEnvironment.setTarget3(mShip);
    ValueData result;
    // Node target 58 reads target 3, set just above to the ship that carries fleet 6.
    EXPECT_TRUE(readFrom(58, VXValueNode::kFleetKey, result));
    ASSERT_TRUE(result.isIntegerValue()) << result.toString();
    EXPECT_EQ(result.getValueAsInteger(), 6);
    EXPECT_EQ(mEnvironment.getDepth(), 0);
}

TEST_F(VXValueNodeTest, GameSourcesAndProperties)
{
    // The board's two hand cards, this card and its attachment make the 4 expected below; counting
    // only the cards lying directly in the hand would give 3.
    VXCard* held = cardIn(mSeat2->getPlayArea()->getHand(), 2);
    addOn(held, 2, mPlainType);
    mEnvironment.setSelectedPlayer(mSeat2);
    mEnvironment.setTarget3(mShip);
    mEnvironment.setQueryIterator(mUnit);
    // Each source its own card, none of them the query iterator.
    mEnvironment.setOriginObject(mAttachment);
    mEnvironment.setTarget4(mBorne1);
    mEnvironment.setMacroTarget(mDitched);
    mShip->setProperty(VXCard::kInfluenceKey, integerValue(4));
    // The home planet is stored on the holder card of seat 2, not on the ship, so reading it from
    // target 3 has to go through the ship's owner.
    mSeat2->getHolderCard()->setProperty(VXCard::kHomePlanetKey, integerValue(mOtherNode->getElementID()));
    // Several rows tell sources apart by their container: the origin object lies on mUnit, its
    // bearer on mNode, target 4 on mShip and the macro target on mBlackHole. Taking one of these
    // four for another would give a different ID.
    const struct {
        const char* name;
        int32_t nodeTarget;
        int32_t property;
        std::function<int32_t()> expected;
    } cases[] = {
        {"cards in the selected player's hand, one with an attachment", 20161, VXValueNode::kCardCountKey,
         [] { return 4; }},
        {"cards the galaxy holds", 20057, VXValueNode::kCardCountKey, [] { return 0; }},
        {"cards target 3 holds", 58, VXValueNode::kCardCountKey, [] { return 2; }},
        {"an attribute of target 3", 58, VXCard::kInfluenceKey, [] { return 4; }},
        {"the location of the query iterator", 60, 20641, [&] { return mNode->getElementID(); }},
        {"the container of target 3", 58, 624, [&] { return mOtherNode->getElementID(); }},
        {"the definition of the origin's location", 20063, 762, [&] { return mNodeType; }},
        {"the cards the acting player's holder card holds", 56, VXValueNode::kCardCountKey,
         [&] { return mSeat1->getHolderCard()->countAllCards() - 1; }},
        {"the container of the origin object", 55, 624, [&] { return mUnit->getElementID(); }},
        {"the container of target 4", 59, 624, [&] { return mShip->getElementID(); }},
        {"the container of the origin object's bearer", 61, 624, [&] { return mNode->getElementID(); }},
        {"the container of the enclosing query's card", 64, 624, [&] { return mBlackHole->getElementID(); }},
        {"the home planet of target 3's owner", 58, 20728, [&] { return mOtherNode->getElementID(); }},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        ValueData result;
        EXPECT_TRUE(readFrom(entry.nodeTarget, entry.property, result));
        ASSERT_TRUE(result.isIntegerValue());
        EXPECT_EQ(result.getValueAsInteger(), entry.expected());
    }
    // The title and the counter label are read as the card holds them.
    mShip->setProperty(Card::kTitleKey, stringValue("Lancer"));
    mShip->setProperty(20628, stringValue("3 turns"));
    for (const auto& [property, text] : {std::pair{Card::kTitleKey, "Lancer"}, std::pair{20628, "3 turns"}}) {
        SCOPED_TRACE(property);
        ValueData read;
        EXPECT_TRUE(readFrom(58, property, read));
        EXPECT_EQ(read.toString(), stringValue(text).toString());
    }
    // No selected player: no hand, the value stays as it was.
    mEnvironment.setSelectedPlayer(nullptr);
    // Preset to -5 to see that the value survives; the return value of the read is not checked
    // here.
    ValueData result = integerValue(-5);
    readFrom(20161, VXValueNode::kCardCountKey, result);
    EXPECT_EQ(result.getValueAsInteger(), -5);
}

// A label that holds an expression tree is the tree's value, evaluated with
// the source card as the origin card; the origin card is given back.
TEST_F(VXValueNodeTest, ExpressionTreeValuesAreEvaluatedFromTheSource)
{
    // Node target 1 is the origin card, so the tree's value depends on which card is the origin
    // while it is evaluated.
    VXValueNode originsInfluence;
    originsInfluence.setNodeTarget(1);
    originsInfluence.setProperty(VXCard::kInfluenceKey);
    const std::unique_ptr<ValueData> tree = treeValueOf(originsInfluence);
    // Set without the board's notice, which carries no tree.
    mShip->HasProperties::setProperty(20628, *tree);
    // Different influences reveal the origin in use: 4 means that the tree ran with the ship as
    // origin, 9 that it still ran with the unit.
    mShip->setProperty(VXCard::kInfluenceKey, integerValue(4));
    mUnit->setProperty(VXCard::kInfluenceKey, integerValue(9));
    mEnvironment.setOriginCard(mUnit);
    mEnvironment.setTarget3(mShip);
    ValueData result;
    EXPECT_TRUE(readFrom(58, 20628, result));
    ASSERT_TRUE(result.isIntegerValue()) << result.toString();
    EXPECT_EQ(result.getValueAsInteger(), 4);
    // The switch to the source card must be undone, or later reads in the same environment would
    // start from the ship.
    EXPECT_EQ(mEnvironment.getOriginCard(), mUnit);
    EXPECT_EQ(mEnvironment.getDepth(), 0);
}

// The influence of the player whose holder card the constant names, at the
// origin card's star system.
TEST_F(VXValueNodeTest, TotalInfluenceOfAPlayerAtTheOriginsSystem)
{
    // Seat 1's unit and its attachment, both at mNode where the origin is, add up to the 5
    // expected for the acting seat.
    mUnit->setProperty(VXCard::kInfluenceKey, integerValue(3));
    mAttachment->setProperty(VXCard::kInfluenceKey, integerValue(2));
    mEnvironment.setTarget3(mShip);
    // Code 56 leads to the acting player's holder card, so changing the actor changes whose
    // influence is summed: 5 for seat 1 and an integer 0 for seat 2. Code 58 leads to the ship,
    // which is no holder card, and gives a boolean false instead of a number.
    const struct {
        const char* name;
        int32_t code;
        std::function<Player*()> actor;
        ValueData expected;
    } cases[] = {
        {"the acting seat's units", 56, [&] { return mSeat1; }, integerValue(5)},
        {"a seat without units there", 56, [&] { return mSeat2; }, integerValue(0)},
        {"a card that is no player's", 58, [&] { return mSeat1; }, booleanValue(false)},
    };
    startGeneralLog();
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        mEnvironment.setPlayer(entry.actor());
        VXValueNode node;
        node.setNodeProperty(VXValueNode::kTotalInfluenceNodeProperty);
        node.setNodeTarget(20063);
        node.setValue(integerValue(entry.code));
        ValueData result;
        // Evaluation succeeds in all three rows, so only the kind of the result tells a missing
        // player from a sum of 0.
        EXPECT_TRUE(node.evaluate(result, &mEnvironment));
        EXPECT_EQ(result.toString(), entry.expected.toString());
        // The code is traced as its resolution begins.
        EXPECT_NE(takeGeneralLog().find("VXValueNode::getNodeTarget(" + std::to_string(entry.code)), std::string::npos);
    }
    EXPECT_EQ(mEnvironment.getDepth(), 0);
}

TEST_F(VXValueNodeTest, RepeatedTargetSearchesKeepTheTraceDepth)
{
    VXValueNode node;
    node.setNodeTarget(58);
    node.setProperty(VXCard::kInfluenceKey);
    // The same node is run three times through both operations, so a level left open in one pass
    // would still show in the depth checked after the loop.
    for (int run = 0; run < 3; ++run) {
        CardList targets = {mShip};
        EXPECT_TRUE(node.getValidTargets(targets, &mEnvironment));
        ValueData result;
        // The return value is ignored: this test sets no target 3, and only the depth matters.
        node.evaluate(result, &mEnvironment);
    }
    EXPECT_EQ(mEnvironment.getDepth(), 0);
}

} // namespace
