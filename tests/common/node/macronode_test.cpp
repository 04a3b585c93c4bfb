/*
 * Tests a node that relates the queried card to another card or player chosen by a macro number:
 * the origin card, its bearer, the acting player, a card named by a target code, or the last event
 * card. getTarget turns a target code into a card of the environment and returns null where there
 * is none. evaluate follows these codes for the enemy macro, while getValidTargets leaves its list
 * alone.
 */
#include "common/node/macronode.h"

#include "leafnodefixture.h"

#include "testsupport/streambytes.h"
#include "testsupport/values.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Player 1 acts; its origin card is borne by a card of its own.
class MacroNodeTest : public LeafNodeTest
{
protected:
    void SetUp() override
    {
        LeafNodeTest::SetUp();
        mBearer = addToHand(1);
        mOrigin = addToHand(1);
        // The bearer becomes the parent of the borne card; the bearer macro and target codes 5 and
        // 61 reach mBearer through this link.
        mOrigin->moveTo(mBearer, kBorneContainmentType);
        mFriend = addToHand(1);
        mEnemy = addToHand(2);
        mEnvironment.setOriginCard(mOrigin);
    }

    Card* mBearer = nullptr;
    Card* mOrigin = nullptr;
    Card* mFriend = nullptr;
    Card* mEnemy = nullptr;
};

struct MacroCase
{
    const char* name;
    int32_t macro;
    // Runs after the shared set-up of the environment, so a case can take away what it does not
    // want, such as the origin card.
    std::function<void(MacroNode&, EvaluationEnvironment&)> setUp;
    bool matches;
    const char* traceLine;
};

} // namespace

TEST_F(MacroNodeTest, EachRelationTestsTheQueriedCard)
{
    const auto query = [](Card*& card) {
        return [&card](MacroNode&, EvaluationEnvironment& e) { e.setQueryIterator(card); };
    };
    const auto enemyOf = [](Card*& queried, Card*& compared, const ValueData& code) {
        // code is captured by value, because the integerValue temporaries passed in are gone by
        // the time the loop calls the closure.
        return [&queried, &compared, code](MacroNode& node, EvaluationEnvironment& e) {
            e.setQueryIterator(queried);
            e.setTarget(compared);
            node.setNodeValue(MacroNode::kEnemyOfTargetKey, code);
        };
    };
    // Not moved onto another card, so it has no parent for the bearer macro to find.
    Card* unborne = mGame.addCard(1);
    // Code 2 names the environment's target: mEnemy against mFriend matches, mOrigin against
    // mFriend does not, as both belong to player 1. With no code set the message ends in 1; with
    // code 3, whose slot is empty here, it ends in 2.
    const std::vector<MacroCase> cases = {
        {"ThisCard", 1, query(mOrigin), true, "Match!"},
        {"NotThisCard", 1, query(mFriend), false, "Not Matched"},
        {"ThisWithoutOrigin", 1,
         [](MacroNode&, EvaluationEnvironment& e) { e.setOriginCard(nullptr); }, false, "Couldn't get OriginCard"},
        {"Bearer", 2, query(mBearer), true, "Match!"},
        {"NotTheBearer", 2, query(mOrigin), false, "Not Matched"},
        {"NothingBorne", 2, [unborne](MacroNode&, EvaluationEnvironment& e) { e.setOriginCard(unborne); }, false,
         "Couldn't get OriginCard Parent"},
        {"Unfriendly", 3, query(mEnemy), true, "Matched!"},
        {"Friendly", 3, query(mFriend), false, "Not Matched"},
        {"UnfriendlyWithoutQuery", 3, [](MacroNode&, EvaluationEnvironment&) {}, false, "Couldn't get queryIterCard"},
        {"EnemyOf", 4, enemyOf(mEnemy, mFriend, integerValue(2)), true, "Matched!"},
        {"NotEnemyOf", 4, enemyOf(mOrigin, mFriend, integerValue(2)), false, "Not Matched"},
        {"EnemyOfUnnamed", 4, query(mEnemy), false, "Couldn't get target to check enemy of1"},
        {"EnemyOfMissing", 4, enemyOf(mEnemy, mFriend, integerValue(3)), false,
         "Couldn't get target to check enemy of2"},
        {"LastEventCard", 5,
         [this](MacroNode&, EvaluationEnvironment& e) {
             e.setQueryIterator(mEnemy);
             e.setLastEventCard(mEnemy);
         },
         true, "Matched!"},
        {"NotLastEventCard", 5, query(mEnemy), false, "Not Matched"},
        {"UnknownMacro", 9, query(mEnemy), false, "Couldn't get macro! 9"},
    };
    for (const MacroCase& relation : cases) {
        SCOPED_TRACE(relation.name);
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        environment.setPlayer(player(1));
        environment.setOriginCard(mOrigin);
        MacroNode node;
        node.setMacro(relation.macro);
        relation.setUp(node, environment);
        ValueData result = stringValue("untouched");
        trace();
        EXPECT_EQ(node.evaluate(result, &environment), relation.matches);
        // A failed relation writes false over the old result, even when a card it needs is
        // missing.
        EXPECT_TRUE(result.equivalentTo(booleanValue(relation.matches)));
        EXPECT_EQ(environment.getDepth(), 0);
        const std::string written = trace();
        EXPECT_NE(written.find(std::string("    ") + relation.traceLine + "\n"), std::string::npos) << written;
    }
}

TEST_F(MacroNodeTest, AnEnemyOfCodeThatIsNoNumberFailsWithoutAnswer)
{
    MacroNode node;
    node.setMacro(MacroNode::kEnemyOfMacro);
    node.setNodeValue(MacroNode::kEnemyOfTargetKey, stringValue("target"));
    mEnvironment.setQueryIterator(mEnemy);
    ValueData result = stringValue("untouched");
    // A code of the wrong type ends evaluate before an answer is written, so the caller has to go
    // by the return value, not by result.
    EXPECT_FALSE(node.evaluate(result, &mEnvironment));
    EXPECT_TRUE(result.equivalentTo(stringValue("untouched")));
    EXPECT_EQ(mEnvironment.getDepth(), 0);
}

TEST_F(MacroNodeTest, TargetCodesNameTheCardsOfTheEnvironment)
{
    Card* target = addToHand(2);
    Card* targetBearer = addToHand(2);
    target->moveTo(targetBearer, kBorneContainmentType);
    Card* cards[8];
    for (Card*& card : cards)
        card = addToHand(2);
    mEnvironment.setTarget(target);
    mEnvironment.setTarget2(cards[0]);
    mEnvironment.setLastPlayedCard(cards[1]);
    mEnvironment.setDynamicCard(cards[2]);
    mEnvironment.setDynamicCard2(cards[3]);
    mEnvironment.setOriginObject(mOrigin);
    mEnvironment.setTarget3(cards[4]);
    mEnvironment.setTarget4(cards[5]);
    mEnvironment.setQueryIterator(cards[6]);
    mEnvironment.setMacroTarget(cards[7]);
    // Codes 1 and 55 both lead to mOrigin, 5 and 61 to its bearer, 17 to the bearer of the target,
    // and 56 and 62 to the acting player's holder card. 99 names no card and yields null.
    const std::vector<std::pair<int32_t, Card*>> codes = {
        {1, mOrigin},   {2, target},   {3, cards[0]},  {4, cards[1]},  {5, mBearer},
        {17, targetBearer}, {20, cards[2]}, {21, cards[3]}, {55, mOrigin}, {56, player(1)->getHolderCard()},
        {58, cards[4]}, {59, cards[5]}, {60, cards[6]}, {61, mBearer},  {62, player(1)->getHolderCard()},
        {64, cards[7]}, {99, nullptr},
    };
    MacroNode node;
    for (const auto& [code, expected] : codes) {
        EXPECT_EQ(node.getTarget(code, &mEnvironment), expected) << code;
        EXPECT_NE(trace().find("MacroNode getTarget " + std::to_string(code)), std::string::npos);
    }
    // Asked again because the trace() call in the loop has already used up the text for 99.
    node.getTarget(99, &mEnvironment);
    EXPECT_NE(trace().find("MacroNode::getTarget couldn't get target: 99"), std::string::npos);

    // A pile is no card.
    mEnvironment.setTarget(player(1)->getPlayArea()->getHand());
    EXPECT_EQ(node.getTarget(2, &mEnvironment), nullptr);
}

TEST_F(MacroNodeTest, TargetsPassUnchangedAndTheMacroIsArchived)
{
    MacroNode node;
    node.setMacro(4);
    CardList targets = {mEnemy, mFriend};
    // The macro is not applied here: with no target code set evaluate would fail for macro 4, yet
    // the list passes whole.
    EXPECT_TRUE(node.getValidTargets(targets, &mEnvironment));
    EXPECT_EQ(targets, (CardList{mEnemy, mFriend}));

    const std::vector<uint8_t> expected = {0x2E, 0x16, 0x01, 0x2E, 0x16, 0x01, 0x00, 0x04};
    EXPECT_EQ(archiveBytes(node), expected);
    BinaryStream stream;
    load(stream, expected);
    std::unique_ptr<ExpressionTreeNode> read;
    ASSERT_TRUE(readComponent(stream, read));
    auto* readNode = dynamic_cast<MacroNode*>(read.get());
    ASSERT_NE(readNode, nullptr);
    EXPECT_EQ(readNode->getMacro(), 4);
}
