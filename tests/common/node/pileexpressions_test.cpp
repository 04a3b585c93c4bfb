/*
 * Checks two expressions that visit the cards of a pile chosen by a numeric code: one evaluates
 * its left operand once per card with that card as the target, the other adds up an attribute of
 * the cards. The fixture places eight cards and points the environment's references at them, so a
 * code is recognised by the cards it leads to. A recording node serves as the operand and notes
 * what the environment held at each run. Reading the trace empties it, which is why a bare call to
 * trace() comes before runs whose output is compared.
 */
#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/all/valuedata.h"
#include "common/node/eachexpression.h"
#include "common/node/nodetarget.h"
#include "common/node/sumexpression.h"
#include "common/rules/environmentkey.h"
#include "leafnodefixture.h"
#include "testsupport/streambytes.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Notes the target and the selected player of every run and writes the
// number of the run.
class PileRecordingTestNode : public ExpressionTreeNode
{
public:
    // The false return must not end the walk: the tests expect the next card to be visited and the
    // whole evaluation to succeed. The number written to the result tells later which run wrote it
    // last.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        mTargets.push_back(environment->getTargetCard());
        mSelectedPlayers.push_back(environment->getInt(kSelectedPlayerKey));
        result.setInteger(static_cast<int32_t>(mTargets.size()));
        return false;
    }

    CardList mTargets;
    std::vector<int32_t> mSelectedPlayers;
};

// Takes a copy and orders it by address, which means nothing in play but lets two lists be
// compared regardless of order, with duplicates still counting.
CardList sortedCards(CardList cards)
{
    std::sort(cards.begin(), cards.end());
    return cards;
}

// An empty list gives 0, which is also what Sum is expected to write for a pile without cards.
int32_t sumOfElementIDs(const CardList& cards)
{
    int32_t total = 0;
    for (const Card* card : cards)
        total += card->getElementID();
    return total;
}

// Player 1 acts and holds two cards in hand, the first bearing a third,
// one in the discard pile and two in the draw deck; player 2, the selected
// player, holds one in hand and one in the draw deck.
class PileExpressionTest : public LeafNodeTest
{
protected:
    void SetUp() override
    {
        // Comes first because the lines below already ask for the players and the game.
        LeafNodeTest::SetUp();
        PlayerPlayArea* own = player(1)->getPlayArea();
        mHand1 = addToHand(1);
        mHand2 = addToHand(1);
        mBorne = mGame.addCard(1);
        // A borne card counts with its bearer: as mHand1 is in hand, the hand pile lists mBorne
        // too.
        mBorne->moveTo(mHand1, kBorneContainmentType);
        mDiscard = addCardTo(own->getDiscardPile(), 1);
        mDeck1 = addCardTo(own->getDrawDeck(), 1);
        mDeck2 = addCardTo(own->getDrawDeck(), 1);
        mOpponentHand = addToHand(2);
        mOpponentDeck = addCardTo(player(2)->getPlayArea()->getDrawDeck(), 2);
        bind(mEnvironment);
    }

    // Takes the environment as an argument, as the table test binds a fresh one for each case
    // while the other tests share mEnvironment. Target 4 stays unset so that its code finds
    // nothing. mDiscard is both target and last played card, and mHand2 is both dynamic card and
    // target 3, so those codes are told apart by their trace labels only.
    void bind(EvaluationEnvironment& environment)
    {
        environment.setGame(&mGame);
        environment.setPlayer(player(1));
        environment.setSelectedPlayer(player(2));
        environment.setOriginCard(mHand1);
        environment.setTarget(mDiscard);
        environment.setTarget2(mDeck1);
        environment.setLastPlayedCard(mDiscard);
        environment.setDynamicCard(mHand2);
        environment.setDynamicCard2(mDeck2);
        environment.setRevealedCards({mDeck2, mOpponentHand});
        environment.setCustomCardList({mOpponentHand, mHand2});
        environment.setTarget3(mHand2);
        environment.setQueryIterator(mOpponentDeck);
    }

    // The holder cards of the players are not in this list, and the codes for all cards and active
    // cards are expected to leave them out.
    CardList allCards() const
    {
        return {mHand1, mBorne, mHand2, mDiscard, mDeck1, mDeck2, mOpponentHand, mOpponentDeck};
    }

    template <class T>
    std::unique_ptr<T> pileNode(int32_t playArea)
    {
        auto node = std::make_unique<T>();
        node->setPlayArea(playArea);
        return node;
    }

    Card* mHand1 = nullptr;
    Card* mHand2 = nullptr;
    Card* mBorne = nullptr;
    Card* mDiscard = nullptr;
    Card* mDeck1 = nullptr;
    Card* mDeck2 = nullptr;
    Card* mOpponentHand = nullptr;
    Card* mOpponentDeck = nullptr;
};

} // namespace

TEST_F(PileExpressionTest, EachAndSumWalkThePileOfTheCode)
{
    struct Case {
        int32_t code;
        std::string label;
        // A function, so that the list is built inside the loop, after prepare has changed the
        // environment.
        std::function<CardList()> cards;
        std::function<void(EvaluationEnvironment&)> prepare = [](EvaluationEnvironment&) {};
        // Sum walks no pile of a code outside the shared table.
        bool summed = true;
    };
    // Code 0 has no pile of its own: it gives the revealed cards or, once that list is empty, all
    // cards. For the owner code the target is moved to mHand1, and only the card it bears is
    // expected, not mHand1 itself. The last row is a code that Each resolves and Sum does not, so
    // Sum gives 0 for it.
    const std::vector<Case> cases = {
        {0, "invalid play area", [&] { return CardList{mDeck2, mOpponentHand}; }},
        {0, "invalid play area", [&] { return allCards(); },
         [](EvaluationEnvironment& e) { e.setRevealedCards({}); }},
        {kThisNodeTarget, "this", [&] { return CardList{mHand1, mBorne}; }},
        {kTarget1NodeTarget, "Each node targeting pile: Target1", [&] { return CardList{mDiscard}; }},
        {kTarget2NodeTarget, "Each node targeting pile: Target2", [&] { return CardList{mDeck1}; }},
        {kLastPlayedCardNodeTarget, "Each node targeting pile: LastPlayedCard", [&] { return CardList{mDiscard}; }},
        {kOwnerNodeTarget, "owner", [&] { return CardList{mBorne}; },
         [&](EvaluationEnvironment& e) { e.setTarget(mHand1); }},
        {kDrawDeckNodeTarget, "DrawDeck", [&] { return CardList{mDeck1, mDeck2}; }},
        {kRevealNodeTarget, "reveal", [&] { return CardList{mDeck2, mOpponentHand}; }},
        {kDiscardPileNodeTarget, "DiscardPile", [&] { return CardList{mDiscard}; }},
        {kHandNodeTarget, "HandPile", [&] { return CardList{mHand1, mBorne, mHand2}; }},
        {kHandNodeTarget, "HandPile", [] { return CardList{}; },
         [](EvaluationEnvironment& e) { e.setPlayer(nullptr); }},
        {kDynamicCardNodeTarget, "Each node targeting pile: Dynamiccard", [&] { return CardList{mHand2}; }},
        {kDynamicCard2NodeTarget, "Each node targeting pile: Dynamiccard2", [&] { return CardList{mDeck2}; }},
        {kAllCardsNodeTarget, "allcards", [&] { return allCards(); }},
        {kForcedActiveCardsNodeTarget, "activecards", [&] { return allCards(); }},
        {kCustomCardListNodeTarget, "customcardlist", [&] { return CardList{mOpponentHand, mHand2}; }},
        {kTarget3NodeTarget, "Target3", [&] { return CardList{mHand2}; }},
        {kTarget4NodeTarget, "Target4", [] { return CardList{}; }},
        {kQueryIterNodeTarget, "QueryIterator", [&] { return CardList{mOpponentDeck}; }},
        {kActivePlayerNodeTarget, "ActivePlayer", [&] { return CardList{player(1)->getHolderCard()}; }},
        {kOpponentDrawDeckNodeTarget, "getByEnum 16", [&] { return CardList{mOpponentDeck}; }, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label + " " + std::to_string(c.code));
        EvaluationEnvironment environment;
        bind(environment);
        // The last row passes {} for this member, which makes an empty std::function; calling it
        // would throw std::bad_function_call.
        if (c.prepare)
            c.prepare(environment);
        const CardList expected = c.cards();

        auto each = pileNode<EachExpression>(c.code);
        auto* body = new PileRecordingTestNode;
        each->setLHS(body);
        ValueData result;
        trace();
        EXPECT_TRUE(each->evaluate(result, &environment));
        // Only the set of cards matters in this table; the order is checked for the hand in the
        // next test.
        EXPECT_EQ(sortedCards(body->mTargets), sortedCards(expected));
        EXPECT_NE(trace().find("    EachExpression::getCardList\n    " + c.label + "\n"), std::string::npos);

        auto sum = pileNode<SumExpression>(c.code);
        sum->setKey(kElementIDAttribute);
        std::string sumLabel = c.label;
        // Some labels carry the name of the node, so "Each node targeting pile: Target1" becomes
        // "Sum node targeting pile: Target1". With position 0, rfind looks at the start of the
        // text only.
        if (sumLabel.rfind("Each ", 0) == 0)
            sumLabel.replace(0, 4, "Sum");
        EXPECT_TRUE(sum->evaluate(result, &environment));
        EXPECT_TRUE(result.equivalentTo(integerValue(c.summed ? sumOfElementIDs(expected) : 0)))
            << result.toString();
        // The trace was emptied by the read after the Each run, so the lines found now come from
        // Sum.
        EXPECT_NE(trace().find("    SumExpression::getCardList\n    " + sumLabel + "\n"), std::string::npos);
    }
}

TEST_F(PileExpressionTest, EachMakesEveryCardTheTargetAndPutsTheEnvironmentBack)
{
    auto each = pileNode<EachExpression>(kHandNodeTarget);
    auto* body = new PileRecordingTestNode;
    each->setLHS(body);
    ValueData result;
    EXPECT_TRUE(each->evaluate(result, &mEnvironment));
    // The exact order counts: a borne card follows its bearer directly, before the next card in
    // hand.
    EXPECT_EQ(body->mTargets, (CardList{mHand1, mBorne, mHand2}));
    // Three runs took place, so 3 is the result of the last one; the earlier results are
    // overwritten.
    EXPECT_TRUE(result.equivalentTo(integerValue(3)));
    EXPECT_EQ(mEnvironment.getTarget(), mDiscard);
    // The environment gets its old target back, but the game option does not: it still names the
    // last card visited.
    EXPECT_EQ(mGame.getGameOption("target1"), mHand2->getElementID());

    // A holder card is the selected player for its run only.
    auto holder = pileNode<EachExpression>(kActivePlayerNodeTarget);
    auto* holderBody = new PileRecordingTestNode;
    holder->setLHS(holderBody);
    trace();
    EXPECT_TRUE(holder->evaluate(result, &mEnvironment));
    EXPECT_EQ(holderBody->mSelectedPlayers, std::vector<int32_t>{1});
    EXPECT_EQ(mEnvironment.getSelectedPlayer(), player(2));
    EXPECT_NE(trace().find("Card is player card, setting as selectedPlayer."), std::string::npos);

    // Without a selected player before, there is none after.
    mEnvironment.removeKey(kSelectedPlayerKey);
    EXPECT_TRUE(holder->evaluate(result, &mEnvironment));
    // The check is for the key and not for a null player, since putting things back means removing
    // what the run added.
    EXPECT_FALSE(mEnvironment.hasKey(kSelectedPlayerKey));
}

TEST_F(PileExpressionTest, AnEmptyPileRunsNothing)
{
    // SetUp gives player 2 cards in hand and in the draw deck but none in the discard pile.
    mEnvironment.setPlayer(player(2));
    auto each = pileNode<EachExpression>(kDiscardPileNodeTarget);
    auto* body = new PileRecordingTestNode;
    each->setLHS(body);
    ValueData result(stringValue("untouched"));
    EXPECT_TRUE(each->evaluate(result, &mEnvironment));
    EXPECT_TRUE(body->mTargets.empty());
    EXPECT_TRUE(result.equivalentTo(stringValue("untouched")));

    auto sum = pileNode<SumExpression>(kDiscardPileNodeTarget);
    sum->setKey(kElementIDAttribute);
    // The result still holds the text at this point: Sum overwrites it with 0 where Each left it
    // alone.
    EXPECT_TRUE(sum->evaluate(result, &mEnvironment));
    EXPECT_TRUE(result.equivalentTo(integerValue(0)));
}

TEST_F(PileExpressionTest, PropertyCriteriaNarrowThePileInTurn)
{
    // Key 0 matches every card in the matching game.
    using Criteria = std::vector<std::pair<int32_t, int32_t>>;
    // In the second row key 0 lets the three cards of the hand pile through and the ID then leaves
    // mHand1. In the third row the ID belongs to a card in the other player's hand, so nothing of
    // this pile remains and the sum is 0.
    const std::vector<std::pair<Criteria, CardList>> cases = {
        {{{kElementIDAttribute, mHand2->getElementID()}}, {mHand2}},
        {{{0, 1}, {kElementIDAttribute, mHand1->getElementID()}}, {mHand1}},
        {{{kElementIDAttribute, mOpponentHand->getElementID()}}, {}},
    };
    for (const auto& [criteria, expected] : cases) {
        auto each = pileNode<EachExpression>(kHandNodeTarget);
        auto* body = new PileRecordingTestNode;
        each->setLHS(body);
        auto sum = pileNode<SumExpression>(kHandNodeTarget);
        sum->setKey(kElementIDAttribute);
        for (const auto& [key, value] : criteria) {
            each->setPropValue(key, integerValue(value));
            sum->setPropValue(key, integerValue(value));
        }
        ValueData result;
        EXPECT_TRUE(each->evaluate(result, &mEnvironment));
        EXPECT_EQ(body->mTargets, expected);
        EXPECT_TRUE(sum->evaluate(result, &mEnvironment));
        EXPECT_TRUE(result.equivalentTo(integerValue(sumOfElementIDs(expected))));
    }
}

TEST_F(PileExpressionTest, AsTargetFiltersTheyAnswerTheirOwnEvaluation)
{
    auto each = pileNode<EachExpression>(kHandNodeTarget);
    auto sum = pileNode<SumExpression>(kHandNodeTarget);
    const std::vector<std::pair<PileExpression*, std::string>> nodes = {{each.get(), "each"}, {sum.get(), "sum"}};
    for (const auto& [node, name] : nodes) {
        CardList targets = {mDeck1};
        trace();
        EXPECT_TRUE(node->getValidTargets(targets, &mEnvironment));
        // mDeck1 does not lie in the hand pile and yet stays in the list: used as a filter, the
        // node neither replaces nor narrows what it is given.
        EXPECT_EQ(targets, CardList{mDeck1});
        const std::string written = trace();
        EXPECT_EQ(written.rfind("  (gvt: " + name + "\n    executing " + name + " node....\n", 0), 0u) << written;
        // The closing line is 12 characters long with its indent and line break.
        EXPECT_EQ(written.substr(written.size() - 12), "  ) => true\n");
    }
}

TEST_F(PileExpressionTest, ArchivesKeepTheirFieldOrder)
{
    // The two nodes place their own fields differently: Each writes them right after its first
    // header and before the base levels, Sum after everything the base writes. Changing either
    // order breaks the reading of existing archives. ID 35 is 2 * 16 + 3, hence 0x23 0x02, while
    // the pile 12 fits in one byte, 0x0c.
    EachExpression each;
    each.setCardListTarget(3);
    each.setPlayArea(kHandNodeTarget);
    // 35: the node's own header, the list target and pile, then the
    // expression's three levels.
    std::vector<uint8_t> expected = {0x23, 0x02, 0x01, 0x03, 0x0c};
    for (int level = 0; level < 3; ++level)
        expected.insert(expected.end(), {0x23, 0x02, 0x01});
    expected.insert(expected.end(), {0x00, 0x00, 0x01, 0x01});
    EXPECT_EQ(archiveBytes(each), expected);

    SumExpression sum;
    sum.setPlayArea(kDiscardPileNodeTarget);
    sum.setKey(kElementIDAttribute);
    // 368: the header, the expression's three levels, then the pile and 574.
    expected.clear();
    // 368 is 23 * 16 + 0, hence 0x20 0x17, and the key 574 is 35 * 16 + 14, hence 0x2e 0x23. The
    // four headers stand in one run because no field of Sum comes between them.
    for (int level = 0; level < 4; ++level)
        expected.insert(expected.end(), {0x20, 0x17, 0x01});
    expected.insert(expected.end(), {0x00, 0x00, 0x01, 0x01, 0x0b, 0x2e, 0x23});
    EXPECT_EQ(archiveBytes(sum), expected);

    // The casts give both entries one type, without which the type of the braced list could not be
    // deduced.
    for (const PileExpression* node : {static_cast<PileExpression*>(&each), static_cast<PileExpression*>(&sum)}) {
        BinaryStream stream;
        node->convertComponentToData(stream);
        std::unique_ptr<ExpressionTreeNode> read;
        ASSERT_TRUE(readComponent(stream, read));
        EXPECT_EQ(archiveBytes(*read), bytesOf(stream));
        EXPECT_EQ(dynamic_cast<PileExpression&>(*read).getPlayArea(), node->getPlayArea());
    }
}
