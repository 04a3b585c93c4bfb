/*
 * Checks how VXSetEnvironmentNode fills a target slot of the environment, either by picking the
 * best ranked card of a pile or by taking the element that key 79 names. For the first way, rank
 * puts ranks on cards and pickBy builds the node's parameters; the outcome is then read back from
 * mEnvironment as the target, the tied candidates, the requested flag and the lists recorded per
 * slot. As the environment is shared within a test, repeated evaluations must clear or overwrite
 * what the previous one left.
 */
#include "common/node/nodetarget.h"
#include "rules/node/vxpilequerynode.h"
#include "rules/node/vxsetenvironmentnode.h"
#include "rules/node/vxvaluenode.h"
#include "testsupport/treevalue.h"
#include "vxnodefixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The property that rank writes on the cards and that pickBy names to the node as the one to
// compare.
constexpr int32_t kRankKey = 20650;
// Any first node key outside the jobs builds a target.
constexpr int32_t kBuildTargetKey = 1;

class VXSetEnvironmentNodeTest : public VXNodeBoardTest
{
protected:
    void SetUp() override
    {
        VXNodeBoardTest::SetUp();
        mEnvironment.setPlayer(mSeat1);
        mEnvironment.setOriginCard(mUnit);
        // The default pile of pickBy is the contents of the query iterator, so this makes the
        // cards on the ship the candidates.
        mEnvironment.setQueryIterator(mShip);
        mBorne3 = addOn(mShip, 2, mPlainType);
        mBorne4 = addOn(mShip, 2, mPlainType);
    }

    // The cards the ship bears, in order, with the ranks.
    std::vector<VXCard*> rank(std::vector<int32_t> ranks)
    {
        // At most four ranks may be passed, since they index this list; with fewer, the remaining
        // cards keep the rank they had.
        std::vector<VXCard*> cards = {mBorne1, mBorne2, mBorne3, mBorne4};
        for (size_t index = 0; index < ranks.size(); ++index)
            cards[index]->setProperty(kRankKey, integerValue(ranks[index]));
        return cards;
    }

    // A node that picks among the ship's cards by rank: parameter 1 for the
    // highest, 2 for the lowest.
    void pickBy(VXSetEnvironmentNode& node, int32_t parameter, int32_t playArea = 1,
                int32_t pile = VXPileQueryNode::kQueryIteratorContentsPile)
    {
        // Entry 0 of the parameters carries the pile query as a tree value, and entry 1 or 2
        // carries the rank key. Which of the two is present decides between highest and lowest, so
        // exactly one is set.
        VXPileQueryNode borne;
        borne.setPile(pile);
        ValueData parameters;
        parameters.setIntValueMapEntry(0, treeValueOf(borne).get());
        const ValueData key = integerValue(kRankKey);
        parameters.setIntValueMapEntry(parameter, &key);
        node.getNodeKeyMap()[kBuildTargetKey] = std::make_unique<ValueData>(parameters);
        node.setTargetPlayArea(playArea);
    }

    // Gives an empty list both when no candidates were stored and when the stored value is no
    // integer list, so a comparison fails cleanly instead of reading the wrong kind of value.
    IntegerList chosenIDs()
    {
        ValueData chosen;
        if (!mEnvironment.getValue(kTargetCandidatesKey, chosen) || !chosen.isIntegerListValue())
            return {};
        return chosen.getValueAsIntegerList();
    }

    VXCard* mBorne3 = nullptr;
    VXCard* mBorne4 = nullptr;
};

TEST_F(VXSetEnvironmentNodeTest, TheHighestOrLowestRankedCardBecomesTheTarget)
{
    // The field chosen holds positions among the ship's cards: the first is the target, all of
    // them are the tied candidates. For ranks 4, 7, 7, 2 and parameter 1, positions 1 and 2 tie,
    // so mBorne2 becomes the target and the IDs of mBorne2 and mBorne3 are listed. The last two
    // rows sit at the limits, where -9999 must still win over -10000 and 9999 over 10000.
    const struct {
        const char* name;
        std::vector<int32_t> ranks;
        int32_t parameter;
        std::vector<size_t> chosen;
    } cases[] = {
        {"highest of 4, 7, 7, 2", {4, 7, 7, 2}, 1, {1, 2}},
        {"lowest of 4, 7, 7, 2", {4, 7, 7, 2}, 2, {3}},
        {"highest at the starting best", {-9999, -10000, -10000, -10000}, 1, {0}},
        {"lowest at the starting best", {9999, 10000, 10000, 9999}, 2, {0, 3}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const std::vector<VXCard*> cards = rank(entry.ranks);
        // Clears what the previous round set, so the target and the flag checked below come from
        // this evaluation.
        mEnvironment.setTarget(nullptr);
        mEnvironment.setTargetRequested(false);
        VXSetEnvironmentNode node;
        pickBy(node, entry.parameter);
        ValueData result;
        ASSERT_TRUE(node.evaluate(result, &mEnvironment));
        EXPECT_TRUE(result.isBooleanValue() && result.getValueAsBoolean());
        EXPECT_EQ(mEnvironment.getTarget(), cards[entry.chosen.front()]);
        IntegerList expected;
        for (const size_t index : entry.chosen)
            expected.push_back(cards[index]->getElementID());
        EXPECT_EQ(chosenIDs(), expected);
        EXPECT_TRUE(mEnvironment.getTargetRequested());
        // Depth 0 means that each trace level the evaluation opened was closed again.
        EXPECT_EQ(mEnvironment.getDepth(), 0);
    }
}

TEST_F(VXSetEnvironmentNodeTest, NoRankedCardsSetNoTarget)
{
    // A rank of -10000 does not beat the starting best of the highest search, so no card is
    // picked.
    rank({-10000, -10000, -10000, -10000});
    VXSetEnvironmentNode node;
    pickBy(node, 1);
    // Preset to 5 to show that a failed evaluation leaves the caller's result alone.
    ValueData result = integerValue(5);
    EXPECT_FALSE(node.evaluate(result, &mEnvironment));
    EXPECT_EQ(result.getValueAsInteger(), 5);
    EXPECT_EQ(mEnvironment.getTarget(), nullptr);
    EXPECT_EQ(mEnvironment.getDepth(), 0);
}

TEST_F(VXSetEnvironmentNodeTest, TargetsThreeAndFourAreRecordedPerSlot)
{
    const std::vector<VXCard*> cards = rank({4, 7, 7, 2});
    VXSetEnvironmentNode third;
    pickBy(third, 1, VXSetEnvironmentNode::kTarget3PlayArea);
    third.setRecordTarget(true);
    VXSetEnvironmentNode fourth;
    pickBy(fourth, 2, VXSetEnvironmentNode::kTarget4PlayArea);
    fourth.setRecordTarget(true);
    ValueData result;
    ASSERT_TRUE(third.evaluate(result, &mEnvironment));
    ASSERT_TRUE(fourth.evaluate(result, &mEnvironment));
    // Highest of 4, 7, 7, 2 goes to slot three and lowest to slot four; neither evaluation may
    // disturb the other's slot.
    EXPECT_EQ(mEnvironment.getTarget3(), cards[1]);
    EXPECT_EQ(mEnvironment.getTarget4(), cards[3]);
    ValueData recorded;
    ASSERT_TRUE(mEnvironment.getValue(kRandomTargetsKey, recorded));
    ASSERT_TRUE(recorded.isIntValueMapValue());
    const IntValueMap& bySlot = recorded.getValueAsIntValueMap();
    // Two entries show that the second node added its record to the map and did not replace the
    // first.
    ASSERT_EQ(bySlot.size(), 2u);
    // Under 1058 for target 3 and 1059 for target 4 stand all tied cards, not just the one set as
    // target: positions 1 and 2 for the highest, position 3 for the lowest.
    EXPECT_EQ(bySlot.at(1058)->getValueAsIntegerList(), (IntegerList{cards[1]->getElementID(), cards[2]->getElementID()}));
    EXPECT_EQ(bySlot.at(1059)->getValueAsIntegerList(), IntegerList{cards[3]->getElementID()});
}

// The chosen card is a player's holder card: its player becomes the
// selected one.
TEST_F(VXSetEnvironmentNodeTest, ChoosingAHolderCardSelectsItsPlayer)
{
    Card* holder = mSeat1->getHolderCard();
    ASSERT_TRUE(holder->isPlayerCard());
    holder->setProperty(kRankKey, integerValue(3));
    // Starts on the other seat, so that the switch to seat 1 is visible.
    mEnvironment.setSelectedPlayer(mSeat2);
    // The pile passed below is kThisNodeTarget, not the ship's contents, so the origin card is
    // what gets ranked.
    mEnvironment.setOriginCard(holder);
    VXSetEnvironmentNode node;
    pickBy(node, 1, 1, kThisNodeTarget);
    ValueData result;
    ASSERT_TRUE(node.evaluate(result, &mEnvironment));
    EXPECT_EQ(mEnvironment.getTarget(), holder);
    EXPECT_EQ(mEnvironment.getSelectedPlayer(), mSeat1);
    EXPECT_TRUE(mEnvironment.getTargetRequested());
}

// Key 79 whose value names no element takes the card a rule created last.
TEST_F(VXSetEnvironmentNodeTest, SettingFromAnObjectFallsBackToTheCreatedCard)
{
    VXSetEnvironmentNode node;
    // The ship's ID is given as a plain integer, which is not taken as naming an element; the card
    // under 20001 is expected instead.
    node.getNodeKeyMap()[79] = std::make_unique<ValueData>(integerValue(mShip->getElementID()));
    node.setTargetPlayArea(1);
    mEnvironment.setInt(20001, mDeck2->getElementID());
    ValueData result;
    ASSERT_TRUE(node.evaluate(result, &mEnvironment));
    EXPECT_EQ(mEnvironment.getTarget(), mDeck2);

    // Nothing created either: the slot is cleared.
    mEnvironment.setInt(20001, 0);
    // The slot still holds mDeck2 from the first evaluation, so null shows a real clearing, and
    // the evaluation still counts as a success.
    ASSERT_TRUE(node.evaluate(result, &mEnvironment));
    EXPECT_EQ(mEnvironment.getTarget(), nullptr);
    EXPECT_EQ(mEnvironment.getDepth(), 0);

    // An expression names the element: here the card that bears the query
    // iterator (property 624 of the iterator).
    constexpr int32_t kQueryIteratorTarget = 60;
    constexpr int32_t kContainerProperty = 624;
    VXValueNode bearer;
    bearer.setNodeTarget(kQueryIteratorTarget);
    bearer.setProperty(kContainerProperty);
    mEnvironment.setQueryIterator(mBorne1);
    // A created card is available again, so getting mShip below shows that an element named by an
    // expression goes before the fallback.
    mEnvironment.setInt(20001, mDeck2->getElementID());
    VXSetEnvironmentNode named;
    named.getNodeKeyMap()[79] = treeValueOf(bearer);
    named.setTargetPlayArea(1);
    ASSERT_TRUE(named.evaluate(result, &mEnvironment));
    EXPECT_EQ(mEnvironment.getTarget(), mShip);
    EXPECT_EQ(mEnvironment.getDepth(), 0);
}

} // namespace
