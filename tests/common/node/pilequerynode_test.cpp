/*
 * Checks a node that collects the cards of a pile, keeps those that match its property criteria
 * and compares their number with a value. In evaluate the comparison decides the outcome; through
 * getValidTargets the matching cards themselves are the answer. The fixture gives player 1 a hand
 * of three cards, so most expected counts are 3, or 1 after a criterion for a single card. Further
 * tests cover which cards a pile code stands for, where the player comes from when none is acting,
 * and the archive layout.
 */
#include "common/node/pilequerynode.h"

#include "leafnodefixture.h"

#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"
#include "testsupport/values.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Marks a result that evaluate did not write: a failed comparison has to leave it as it was.
const ValueData kPileUntouched = stringValue("untouched");

// Player 1 holds three cards in hand; the origin card lies in its discard
// pile and bears a card.
class PileQueryNodeTest : public LeafNodeTest
{
protected:
    void SetUp() override
    {
        LeafNodeTest::SetUp();
        for (int i = 0; i < 3; ++i)
            mHand.push_back(addToHand(1));
        mOrigin = addCardTo(player(1)->getPlayArea()->getDiscardPile(), 1);
        mBorne = mGame.addCard(1);
        mBorne->moveTo(mOrigin, kBorneContainmentType);
        mEnvironment.setOriginCard(mOrigin);
    }

    // The comparison codes are 1 equal, 2 less, 3 greater, 4 not equal, 5 less or equal, 6 greater
    // or equal and 7 count, which writes the number of cards instead of true.
    static std::unique_ptr<PileQueryNode> query(int32_t pile, int32_t comparison, const ValueData& value)
    {
        auto node = std::make_unique<PileQueryNode>();
        node->setPile(pile);
        node->setComparison(comparison);
        node->setValue(value);
        return node;
    }

    // Only the card with the id passes the property.
    static void onlyCard(const std::unique_ptr<PileQueryNode>& node, const Card* card)
    {
        node->setPropValue(kElementIDAttribute, integerValue(card->getElementID()));
    }

    CardList cardsOf(const std::unique_ptr<PileQueryNode>& node)
    {
        CardList cards;
        // A pile without cards still reports success, so a caller has to look at the list to
        // notice that it is empty.
        EXPECT_TRUE(node->getValidTargets(cards, &mEnvironment));
        return cards;
    }

    // In the order of creation, which is also the order the hand pile is expected to list them in.
    CardList mHand;
    Card* mOrigin = nullptr;
    Card* mBorne = nullptr;
};

struct PileComparisonCase {
    const char* name;
    int32_t comparison;
    ValueData value;
    // Whether the property lets only one of the three hand cards pass.
    bool oneCard;
    bool outcome;
    ValueData result;
    // A fragment looked for anywhere in the trace, not a whole line.
    const char* traceLine;
};

} // namespace

TEST_F(PileQueryNodeTest, ComparesTheCountOfMatchingCardsWithTheValue)
{
    const ValueData yes = booleanValue(true);
    // Values that are not integers have their own rules. Compared for equality, false and a text
    // succeed with one card present, while true fails even with three. For greater-than the text
    // "7" counts as 0, so one card is enough. Code 7 ignores the value: false over one card writes
    // 1, and 99 over three cards writes 3.
    const std::vector<PileComparisonCase> cases = {
        {"EqualToCount", 1, integerValue(3), false, true, yes, "totalCards.size == 3"},
        {"EqualToOtherCount", 1, integerValue(2), false, false, kPileUntouched,
         "Comparison not equal to value in PileQueryNode"},
        {"EqualToFilteredCount", 1, integerValue(1), true, true, yes, "totalCards.size == 1"},
        {"FalseAsksForAnyCard", 1, booleanValue(false), true, true, yes, "totalCards.size == 1"},
        {"TrueNeverEquals", 1, booleanValue(true), false, false, kPileUntouched,
         "Comparison not equal to value in PileQueryNode"},
        {"StringAsksForAnyCard", 1, stringValue("none"), true, true, yes, "totalCards.size == 1"},
        {"LessThan", 2, integerValue(4), false, true, yes, "3 less than 4"},
        {"NotLessThan", 2, integerValue(3), false, false, kPileUntouched, "Comparison not less than in PileQueryNode"},
        {"GreaterThan", 3, integerValue(2), false, true, yes, "3 greater than 2"},
        {"GreaterThanTextComparesWithZero", 3, stringValue("7"), true, true, yes, "1 greater than 0"},
        {"NotEqualTo", 4, integerValue(2), false, true, yes, "3 not equal 2"},
        {"NotNotEqualTo", 4, integerValue(3), false, false, kPileUntouched,
         "Comparison not NotEqualTo in PileQueryNode"},
        {"LessOrEqual", 5, integerValue(3), false, true, yes, "3 less than or equal 3"},
        {"NotLessOrEqual", 5, integerValue(0), true, false, kPileUntouched,
         "Comparison not Less than or Equalto in PileQueryNode"},
        {"GreaterOrEqual", 6, integerValue(3), false, true, yes, "3 greater than or equal 3"},
        {"NotGreaterOrEqual", 6, integerValue(4), false, false, kPileUntouched,
         "Comparison not Greater than or equal to in PileQueryNode"},
        {"CountIgnoresFalse", 7, booleanValue(false), true, true, integerValue(1), "count 1"},
        {"Count", 7, integerValue(99), false, true, integerValue(3), "count 3"},
    };
    for (const PileComparisonCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Pile 12 is the hand of the acting player, so the count is 3, or 1 once onlyCard has been
        // applied. NotLessOrEqual, for example, tests 1 <= 0.
        const auto node = query(12, testCase.comparison, testCase.value);
        if (testCase.oneCard)
            onlyCard(node, mHand[1]);
        ValueData result(kPileUntouched);
        trace();
        EXPECT_EQ(node->evaluate(result, &mEnvironment), testCase.outcome);
        EXPECT_TRUE(result.equivalentTo(testCase.result)) << result.toString();
        const std::string written = trace();
        EXPECT_NE(written.find(testCase.traceLine), std::string::npos) << written;
        // The failure line has to appear exactly when evaluate returns false.
        EXPECT_EQ(written.find("Query failed in PileQueryNode.evaluate") == std::string::npos, testCase.outcome);
    }
}

TEST_F(PileQueryNodeTest, EachPileCodeCollectsItsCards)
{
    Card* target2 = addToHand(2);
    Card* dynamic = addToHand(2);
    Card* iterated = addToHand(2);
    mEnvironment.setTarget(mOrigin);
    mEnvironment.setTarget2(target2);
    mEnvironment.setDynamicCard(dynamic);
    mEnvironment.setRevealedCards({mHand[2], target2});
    mEnvironment.setCustomCardList({dynamic});
    mEnvironment.setTarget3(mOrigin);
    mEnvironment.setTarget4(target2);
    mEnvironment.setQueryIterator(mOrigin);
    mEnvironment.setMacroTarget(iterated);
    CardList everything;
    // Collected after the three cards above were added, since pile 24 is compared with this list.
    mGame.collectAllCards(everything);
    // Piles 1, 2, 11 and 58 give the origin card together with the card it bears, while 60 gives
    // the origin card alone. Pile 5 is empty at this point because no card bears the origin card.
    // A code without a pile, such as 99, gives an empty list and not a failure.
    const struct {
        int32_t pile;
        CardList cards;
    } cases[] = {
        {1, {mOrigin, mBorne}},   {2, {mOrigin, mBorne}},        {3, {target2}},
        {5, {}},                  {9, {mHand[2], target2}},     {11, {mOrigin, mBorne}},
        {12, mHand},              {20, {dynamic}},              {23, {}},
        {24, everything},         {25, {dynamic}},              {58, {mOrigin, mBorne}},
        {59, {target2}},          {60, {mOrigin}},              {64, {iterated}},
        {99, {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.pile);
        const auto node = query(testCase.pile, 7, integerValue(0));
        EXPECT_EQ(cardsOf(node), testCase.cards);
    }

    // The holder of the origin card, with the cards it bears.
    mOrigin->moveTo(mHand[0], kBorneContainmentType);
    const auto owner = query(5, 7, integerValue(0));
    EXPECT_EQ(cardsOf(owner), (CardList{mHand[0], mOrigin, mBorne}));
}

TEST_F(PileQueryNodeTest, ListsReplaceOrExtendTheCards)
{
    mEnvironment.setRevealedCards({mHand[0]});
    CardList cards{mBorne};
    // The revealed cards overwrite what the caller passed in, so mBorne is gone, whereas pile 1
    // below appends to the list.
    query(9, 7, integerValue(0))->getCards(cards, &mEnvironment);
    EXPECT_EQ(cards, (CardList{mHand[0]}));
    query(1, 7, integerValue(0))->getCards(cards, &mEnvironment);
    EXPECT_EQ(cards, (CardList{mHand[0], mOrigin, mBorne}));
}

TEST_F(PileQueryNodeTest, PlayerPilesFallBackOnTheOwnerOfTheOriginCard)
{
    Card* otherCard = addToHand(2);
    Card* otherOrigin = addToHand(2);
    // With no acting player the node turns to the player of the origin card. SetUp gives player 2
    // no cards, so that hand holds just the two added above.
    mEnvironment.setPlayer(nullptr);
    mEnvironment.setOriginCard(otherOrigin);
    const auto hand = query(12, 7, integerValue(0));
    EXPECT_EQ(cardsOf(hand), (CardList{otherCard, otherOrigin}));

    EvaluationEnvironment bare;
    // Neither a player nor an origin card is set, so the fallback has nothing to start from.
    bare.setGame(&mGame);
    CardList cards;
    EXPECT_HV_ASSERT(hand->getCards(cards, &bare), "environment->getOriginCard()");
    // An origin card of nobody in the game names no player.
    otherOrigin->setPlayerID(77);
    EXPECT_HV_ASSERT(hand->getCards(cards, &mEnvironment), "player");
}

TEST_F(PileQueryNodeTest, CountingNoCardsOfAnotherPlayerIgnoresCardsNotIntroduced)
{
    addToHand(2);
    mGame.setMyPlayerID(1);
    // Asking for a count equal to 0 is what makes this a "not" node. The card of player 2 has not
    // been introduced to player 1, so it is taken out, the count drops to 0 and the node succeeds.
    const auto none = query(12, 1, integerValue(0));
    ValueData result;
    mEnvironment.setPlayer(player(2));
    EXPECT_TRUE(none->evaluate(result, &mEnvironment));
    EXPECT_NE(trace().find("In a not node for the other player, removing all non-introduced cards."),
              std::string::npos);

    mEnvironment.setPlayer(player(1));
    // The player's own cards are counted in full, and three in hand is not 0.
    EXPECT_FALSE(none->evaluate(result, &mEnvironment));
    // In server mode the other player's card is counted as well, so 1 is compared with 0 and the
    // node fails.
    mGame.setServerMode(true);
    mEnvironment.setPlayer(player(2));
    EXPECT_FALSE(none->evaluate(result, &mEnvironment));
}

TEST_F(PileQueryNodeTest, AnUnknownComparisonFails)
{
    // 8 lies just past the known codes and trips an assertion instead of counting as a failed
    // comparison.
    const auto node = query(12, 8, integerValue(1));
    ValueData result;
    EXPECT_HV_ASSERT(node->evaluate(result, &mEnvironment), "!\"Unhandled case in comparison in PileQueryNode::evaluate()\"");
}

TEST_F(PileQueryNodeTest, TargetsAreTheMatchingCardsOfThePile)
{
    // For targets the comparison plays no part: one card matches where five are asked for, and the
    // call still succeeds. The list passed in is replaced, so mOrigin drops out of it.
    const auto node = query(12, 1, integerValue(5));
    onlyCard(node, mHand[2]);
    CardList targets{mOrigin};
    EXPECT_TRUE(node->getValidTargets(targets, &mEnvironment));
    EXPECT_EQ(targets, (CardList{mHand[2]}));
    const std::string written = trace();
    EXPECT_NE(written.find("Going to examine 0 properties, starting with 3 cards."), std::string::npos);
    EXPECT_NE(written.find("Examining 3 cards."), std::string::npos);
}

TEST_F(PileQueryNodeTest, ArchiveBytes)
{
    const auto node = query(12, 7, integerValue(3));
    // 76 is 4 * 16 + 12, hence 0x2C 0x04, followed by version 1 on each of three levels. Two empty
    // maps, pile 12 and comparison 7 come next, and the embedded value takes the remaining six
    // bytes, ending in the 3.
    const std::vector<uint8_t> bytes = {0x2C, 0x04, 0x01, 0x2C, 0x04, 0x01, 0x2C, 0x04, 0x01, 0x00, 0x00,
                                        0x0C, 0x07, 0x26, 0x01, 0x04, 0x02, 0x01, 0x03};
    EXPECT_EQ(archiveBytes(*node), bytes);

    BinaryStream stream;
    load(stream, bytes);
    PileQueryNode read;
    ASSERT_TRUE(read.reconstructComponentFromData(stream));
    EXPECT_EQ(read.getPile(), 12);
    EXPECT_EQ(read.getComparison(), 7);
    EXPECT_EQ(read.getValue().getValueAsInteger(), 3);
    // The embedded value reads what it finds, as values always do; every
    // field before it is required.
    const size_t valueStart = 13;
    for (size_t cut = 0; cut < valueStart; ++cut) {
        BinaryStream truncated;
        truncated.setData(bytes.data(), static_cast<int32_t>(cut));
        EXPECT_FALSE(PileQueryNode().reconstructComponentFromData(truncated)) << "cut at " << cut;
    }
}
