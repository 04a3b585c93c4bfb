/*
 * Checks which cards the game's pile codes select, by running a pile query and two pile
 * expressions on one board and comparing the lists they fill, order included. The fixture puts a
 * different card into each source the codes may read (origin card, two targets, query iterator,
 * macro target) and makes seat 1 the acting player. Two helpers each run a new node against that
 * shared environment, so a test steers the outcome by changing the environment or the game between
 * calls. The tests cover the full board, a board whose sources have been taken away, and the log
 * lines that show whether the game or the engine answered.
 */
#include "common/node/pilequerynode.h"
#include "rules/node/vxeachexpression.h"
#include "rules/node/vxpilequerynode.h"
#include "rules/node/vxsumexpression.h"
#include "vxnodefixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Cards = std::vector<const Card*>;

// The cards and seats come from the base fixture; this class adds only the wiring of the
// environment and the two ways to run a code.
class VXGamePilesTest : public VXNodeBoardTest
{
protected:
    void SetUp() override
    {
        // The base has to run first, because the setters below point at its seats and cards. No
        // card is used for two sources, so a code that reads the wrong source gives a visibly
        // different list.
        VXNodeBoardTest::SetUp();
        placeGalaxyAndBlackHole();
        mEnvironment.setPlayer(mSeat1);
        mEnvironment.setOriginCard(mAttachment);
        mEnvironment.setTarget(mBorne1);
        mEnvironment.setTarget3(mUnit);
        mEnvironment.setQueryIterator(mShip);
        mEnvironment.setMacroTarget(mDitched);
    }

    // The node and the list are new on each call, so nothing carries over from an earlier code
    // except what the environment and the game hold.
    Cards pileQuery(int32_t code)
    {
        VXPileQueryNode node;
        node.setPile(code);
        CardList cards;
        node.getCards(cards, &mEnvironment);
        return listed(cards);
    }
    // Both expression classes share setPlayArea and getCardList, while the query uses setPile and
    // getCards, which is why it has a helper of its own.
    template <class Expression>
    Cards expression(int32_t code)
    {
        Expression node;
        node.setPlayArea(code);
        CardList cards;
        node.getCardList(cards, &mEnvironment);
        return listed(cards);
    }
};

// The pile query and the two pile expressions list the same cards for the
// game's shared codes; codes 58 to 64 and 20166 are the query's, 56 the
// expressions'.
TEST_F(VXGamePilesTest, EachGamePileCodeListsItsCards)
{
    // A false flag means the code is not run on that kind of node at all; it does not assert an
    // empty list. With mBorne1 as target, 20161 has to give mHand2a before mHand2b, since vectors
    // compare in order.
    const struct {
        int32_t code;
        bool query;
        bool expressions;
        std::function<Cards()> expected;
    } cases[] = {
        {58, true, false, [&] { return Cards{mUnit, mAttachment}; }},
        {59, true, false, [&] { return Cards{}; }},
        {60, true, false, [&] { return Cards{mShip}; }},
        {64, true, false, [&] { return Cards{mDitched}; }},
        {20166, true, false, [&] { return Cards{mBorne1, mBorne2}; }},
        {56, false, true, [&] { return Cards{}; }},
        {20057, true, true, [&] { return Cards{mGalaxy}; }},
        {20161, true, true, [&] { return Cards{mHand2a, mHand2b}; }},
        {20162, true, true, [&] { return Cards{mDeck2}; }},
        {20163, true, true, [&] { return Cards{mBlackHole, mDitched}; }},
        {20164, true, true, [&] { return Cards{mOtherNode, mShip, mBorne1, mBorne2}; }},
        {20165, true, true, [&] { return Cards{mNode, mUnit, mAttachment}; }},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.code);
        if (entry.query) {
            EXPECT_EQ(pileQuery(entry.code), entry.expected());
        }
        if (entry.expressions) {
            EXPECT_EQ(expression<VXEachExpression>(entry.code), entry.expected());
            EXPECT_EQ(expression<VXSumExpression>(entry.code), entry.expected());
        }
    }
}

TEST_F(VXGamePilesTest, MissingSourcesListNothing)
{
    // Only the ids are cleared. The galaxy and black hole cards still exist, so the empty lists
    // for 20057 and 20163 depend on the game's ids.
    mGame.setGalaxyID(0);
    mGame.setBlackHoleID(0);
    mEnvironment.setTarget(nullptr);
    mEnvironment.setQueryIterator(nullptr);
    // A card in a hand is at no location.
    mEnvironment.setOriginCard(mHand1);
    for (const int32_t code : {20057, 20161, 20162, 20163, 20164, 20165, 20166}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(pileQuery(code), Cards{});
        // 20166 is answered by the query alone, so the expression is not asked for it.
        if (code != 20166) {
            EXPECT_EQ(expression<VXEachExpression>(code), Cards{});
        }
    }
    // A target whose owner the game does not know.
    VXCard* stray = addCard(9, mPlainType);
    // The target is a real card again, so an empty list now comes from its owner and not from the
    // null target tested above.
    mEnvironment.setTarget(stray);
    EXPECT_EQ(pileQuery(20161), Cards{});
    EXPECT_EQ(expression<VXSumExpression>(20162), Cards{});
}

// A code the game leaves alone gives the engine's cards, after the game's
// entry line; a code the game answers writes no engine line.
TEST_F(VXGamePilesTest, OtherCodesAreTheEnginesWithItsTrace)
{
    // Logging and debugging must both be on before the first query. Each takeGeneralLog call
    // returns just what was written since the previous one, which the exact comparisons below rely
    // on.
    startGeneralLog();
    mEnvironment.enableDebugging();
    PileQueryNode engineQuery;
    engineQuery.setPile(12);
    CardList engineCards;
    engineQuery.getCards(engineCards, &mEnvironment);
    ASSERT_EQ(listed(engineCards), Cards{mHand1});
    const std::string engineTrace = takeGeneralLog();
    ASSERT_NE(engineTrace.find("pile: Hand"), std::string::npos);

    EXPECT_EQ(pileQuery(12), Cards{mHand1});
    const std::string trace = takeGeneralLog();
    const size_t entry = trace.find("VXPileQueryNode::getCards");
    ASSERT_NE(entry, std::string::npos);
    // The engine's text is searched from the game's entry line onwards, so the same engine trace
    // has to come after that line.
    EXPECT_NE(trace.find(engineTrace.substr(engineTrace.find("PileQueryNode::getCards")), entry), std::string::npos);

    EXPECT_EQ(pileQuery(58), (Cards{mUnit, mAttachment}));
    // The leading space keeps the search from matching inside VXPileQueryNode::getCards, which
    // ends in the same text.
    EXPECT_EQ(takeGeneralLog().find(" PileQueryNode::getCards"), std::string::npos);

    // Target 1 of an expression is the engine's: the target and what it
    // holds, after the expression's own entry line and then the engine's.
    EXPECT_EQ(expression<VXEachExpression>(2), Cards{mBorne1});
    EXPECT_EQ(takeGeneralLog(), "VXEachExpression::getCardList\n"
                                "EachExpression::getCardList\n"
                                "Each node targeting pile: Target1\n");
    EXPECT_EQ(expression<VXSumExpression>(2), Cards{mBorne1});
    EXPECT_EQ(takeGeneralLog(), "VXSumExpression::getCardList\n"
                                "SumExpression::getCardList\n"
                                "Sum node targeting pile: Target1\n");
}

} // namespace
