/*
 * Checks how QueryPropertiesNode reads a property picked by number, compares it with a stored
 * value and reports through its return value, a result and trace text. The fixture installs a turn
 * whose broad phase and draw allowance are plain fields, so a test sets the state, builds a node
 * with query() and evaluates it against the shared environment. Ownership, the current action and
 * the cards played in a phase depend on more setup and have tests beside the table. Reading the
 * trace empties it, so leftovers must be discarded before the evaluation under test.
 */
#include "common/node/querypropertiesnode.h"

#include "leafnodefixture.h"

#include "common/node/pilequerynode.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"
#include "testsupport/values.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Seeds the result before an evaluation. A case that expects it back shows that a failed
// comparison returns false without writing the result.
const ValueData kPropertiesUntouched = stringValue("untouched");

// A turn whose broad phase and draw allowance the test sets.
class PropertiesQueryTurn : public PlayerAreasTurn
{
public:
    int32_t getCurrentBroadPhaseID() const override { return mBroadPhase; }
    // Ignores both arguments, so an allowance of 0 refuses the draw whatever count and player are
    // asked about.
    int32_t canDrawCards(int32_t count, int32_t playerID) override { return mDrawAllowance; }

    int32_t mBroadPhase = 0;
    int32_t mDrawAllowance = 1;
};

class QueryPropertiesNodeTest : public LeafNodeTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, because the game, the players and the
        // environment come from it. The turn is kept as a plain pointer so that a test can still
        // change it once the game has it.
        LeafNodeTest::SetUp();
        mTurn = new PropertiesQueryTurn;
        mTurn->setGame(&mGame);
        mGame.setCurrentTurn(mTurn);
        mOwn = addToHand(1);
        mOpponents = addToHand(2);
    }

    static std::unique_ptr<QueryPropertiesNode> query(int32_t property, int32_t comparison, const ValueData& value)
    {
        auto node = std::make_unique<QueryPropertiesNode>();
        node->setProperty(property);
        node->setComparison(comparison);
        node->setValue(value);
        return node;
    }

    PropertiesQueryTurn* mTurn = nullptr;
    Card* mOwn = nullptr;
    Card* mOpponents = nullptr;
};

struct PropertiesCase {
    const char* name;
    // 1 reads the broad phase, 2 the phase, 3 the current event, 4 a value stored on the node, 6
    // whether a card can be drawn, 7 the cards played in the phase and 8 the owner of a target. 99
    // is a number the node does not know.
    int32_t property;
    // 1 is equality, or membership when the value is a list; 2 is less, 3 greater, 4 not equal and
    // 5 at most. 7 puts the number read in the result instead of a boolean.
    int32_t comparison;
    ValueData value;
    // Runs after the shared state is reset. It gets the node as well, because property 4 takes its
    // number from a node value.
    std::function<void(PropertiesQueryTurn&, EvaluationEnvironment&, QueryPropertiesNode&)> arrange;
    bool outcome;
    ValueData result;
    // A fragment that has to occur somewhere in the trace, not the whole text.
    const char* traceLine;
};

} // namespace

TEST_F(QueryPropertiesNodeTest, ReadsAndComparesTheProperty)
{
    using Turn = PropertiesQueryTurn;
    using Env = EvaluationEnvironment;
    using Node = QueryPropertiesNode;
    const auto nothing = [](Turn&, Env&, Node&) {};
    const auto broadPhase4 = [](Turn& t, Env&, Node&) { t.mBroadPhase = 4; };
    const auto event9 = [](Turn& t, Env&, Node&) { t.setCurrentEvent(9); };
    const ValueData yes = booleanValue(true);
    const ValueData no = booleanValue(false);
    const ValueData untouched = kPropertiesUntouched;
    // EventLess reads event 9, compares 9 < 10 and writes true. EventAtMost tests 9 <= 8, returns
    // false and leaves the seeded result alone. The draw check, a rule of the wrong type and an
    // ownership value of the wrong type write false instead, and a count writes its number even
    // when that is 0. An unknown property is reported in the trace, but the comparison still runs.
    const std::vector<PropertiesCase> cases = {
        {"PhaseInList", 1, 1, integerListValue({2, 4}), broadPhase4, true, yes, "property: phase => 4"},
        {"PhaseNotInList", 1, 1, integerListValue({2, 3}), broadPhase4, false, untouched, "equal 4"},
        {"PhaseNotEqual", 1, 4, integerValue(3), broadPhase4, true, yes, "not equal 4"},
        {"SpecificPhase", 2, 6, integerValue(5), [](Turn& t, Env&, Node&) { t.setPhase(5); }, true, yes,
         "property: specific phase => 5"},
        {"EventLess", 3, 2, integerValue(10), event9, true, yes, "9 less than 10"},
        {"EventNotGreater", 3, 3, integerValue(9), event9, false, untouched, "property: event => 9"},
        {"EventAtMost", 3, 5, integerValue(8), event9, false, untouched, "9 less than or equal"},
        {"EventCounted", 3, 7, integerValue(0), event9, true, integerValue(9), "count 9"},
        {"NoEventCounted", 3, 7, integerValue(0), nothing, false, integerValue(0), "count 0"},
        {"PileCompare", 4, 6, integerValue(3),
         [](Turn&, Env&, Node& n) { n.setNodeValue(QueryPropertiesNode::kPileCompareNodeKey, integerValue(3)); },
         true, yes, "property: pile compare => 3"},
        {"UnknownPropertyIsMinusOne", 99, 4, integerValue(5), nothing, true, yes,
         "Unhandled case in QueryPropertiesNode::evaluate() switch(mProperty)99): "},
        {"OwnsNoTargetSlot", 8, 1, integerValue(3), nothing, false, untouched, "3 equal 0"},
        {"CanDraw", 6, 1, integerValue(0), nothing, true, yes, "Can Draw Card"},
        {"CannotDraw", 6, 1, integerValue(0), [](Turn& t, Env&, Node&) { t.mDrawAllowance = 0; }, false, no,
         "Can't Draw Card"},
        {"NoActingPlayerCannotDraw", 6, 1, integerValue(0), [](Turn&, Env& e, Node&) { e.setPlayer(nullptr); },
         false, no, "Can't Draw Card"},
        {"NoKindWithoutARule", 7, 1, integerValue(0), nothing, false, no, "mValue isn't an expressiontree."},
        {"OwnershipNeedsAnInteger", 8, 1, stringValue("1"), nothing, false, no, "mValue isn't an integer."},
    };
    for (const PropertiesCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto node = query(testCase.property, testCase.comparison, testCase.value);
        // The turn and the environment are shared by the cases, so what an earlier case arranged
        // is undone here. The reset must stay ahead of arrange, or it would wipe out the case's
        // own setup.
        mTurn->mBroadPhase = 0;
        mTurn->mDrawAllowance = 1;
        mTurn->setPhase(0);
        mTurn->setCurrentEvent(0);
        mEnvironment.setPlayer(player(1));
        testCase.arrange(*mTurn, mEnvironment, *node);
        ValueData result(kPropertiesUntouched);
        // Discards the text written so far, so that the searches below see this evaluation alone.
        trace();
        EXPECT_EQ(node->evaluate(result, &mEnvironment), testCase.outcome);
        EXPECT_TRUE(result.equivalentTo(testCase.result)) << result.toString();
        const std::string written = trace();
        EXPECT_NE(written.find(testCase.traceLine), std::string::npos) << written;
        EXPECT_NE(written.find(testCase.outcome ? ") => true" : ") => false"), std::string::npos);
    }
}

TEST_F(QueryPropertiesNodeTest, OwnershipOfEitherTarget)
{
    mEnvironment.setTarget(mOwn);
    mEnvironment.setTarget2(mOpponents);
    const struct {
        int32_t slot;
        bool owned;
        const char* traceLine;
    } cases[] = {
        {1, true, "TargetCard is owned by player 1"},
        {2, false, "Target2Card is NOT owned by player 1"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.slot);
        // For property 8 the value is no number to compare with but the choice of target: 1 asks
        // about the target and 2 about target 2.
        const auto node = query(8, 1, integerValue(testCase.slot));
        ValueData result;
        EXPECT_EQ(node->evaluate(result, &mEnvironment), testCase.owned);
        EXPECT_EQ(result.getValueAsBoolean(), testCase.owned);
        EXPECT_NE(trace().find(testCase.traceLine), std::string::npos);
    }
    mEnvironment.setTarget2(nullptr);
    ValueData result;
    EXPECT_FALSE(query(8, 1, integerValue(2))->evaluate(result, &mEnvironment));
    EXPECT_NE(trace().find("Target2Card is Null!"), std::string::npos);

    // Without an acting player nobody owns the target.
    mEnvironment.setPlayer(nullptr);
    // The target is still player 1's card, so the answer turns false through the missing player
    // alone, and the trace names player 0.
    EXPECT_FALSE(query(8, 1, integerValue(1))->evaluate(result, &mEnvironment));
    EXPECT_FALSE(result.getValueAsBoolean());
    EXPECT_NE(trace().find("TargetCard is NOT owned by player 0"), std::string::npos);
}

TEST_F(QueryPropertiesNodeTest, APlayActionOfTheOriginCardIsOneAndAnyOtherActionTwo)
{
    // A card without play actions of its own, as a player's holder card,
    // plays by the default play action.
    auto* play = new Action;
    play->setActionID(Card::kDefaultPlayActionID);
    ActionDB::instance().addToCache(play);
    auto* other = new Action;
    other->setActionID(9102);
    ActionDB::instance().addToCache(other);
    mEnvironment.setOriginCard(player(1)->getHolderCard());
    const std::pair<Action*, int32_t> cases[] = {{play, 1}, {other, 2}};
    for (const auto& [action, property] : cases) {
        SCOPED_TRACE(action->getActionID());
        mEnvironment.setCurrentAction(action);
        ValueData result;
        // Comparison 7 returns the number read, so the result itself tells a play action (1) from
        // another action (2). Both are nonzero, which makes the evaluation true.
        EXPECT_TRUE(query(5, 7, integerValue(0))->evaluate(result, &mEnvironment));
        EXPECT_EQ(result.getValueAsInteger(), property);
    }
}

TEST_F(QueryPropertiesNodeTest, NoCardOfAKindPlayedInThePhase)
{
    // The kind: the card played is the own card.
    PileQueryNode kind;
    kind.setPile(1);
    kind.setComparison(1);
    kind.setValue(integerValue(1));
    kind.setPropValue(kElementIDAttribute, integerValue(mOwn->getElementID()));
    // Property 7 needs its value to be an expression tree; the table shows a plain integer being
    // rejected.
    const auto tree = treeValueOf(kind);
    const auto node = query(7, 1, *tree);

    ValueData result;
    mTurn->addPhaseCardPlayed(mOpponents);
    // The opponent's card has another element ID, so no card of the kind has been played yet and
    // the query holds.
    EXPECT_TRUE(node->evaluate(result, &mEnvironment));
    EXPECT_TRUE(result.getValueAsBoolean());
    mTurn->addPhaseCardPlayed(mOwn);
    // The turn now lists both cards, and one match is enough to turn the answer to false.
    EXPECT_FALSE(node->evaluate(result, &mEnvironment));
    EXPECT_FALSE(result.getValueAsBoolean());
    EXPECT_NE(trace().find("Card of type has been played."), std::string::npos);
}

TEST_F(QueryPropertiesNodeTest, MissingOrMistypedInputsFail)
{
    ValueData result;
    // These inputs stop at an assertion instead of returning false: no current action for property
    // 5, no node value for property 4, a text value in an ordering comparison, and an unknown
    // comparison. An unknown property, by contrast, is only traced.
    EXPECT_HV_ASSERT(query(5, 1, integerValue(1))->evaluate(result, &mEnvironment),
                     "environment->getCurrentAction()");
    EXPECT_HV_ASSERT(query(4, 1, integerValue(1))->evaluate(result, &mEnvironment), "mTypeID == kIntegerTypeID");
    EXPECT_HV_ASSERT(query(3, 2, stringValue("1"))->evaluate(result, &mEnvironment), "mTypeID == kIntegerTypeID");
    EXPECT_HV_ASSERT(query(3, 9, integerValue(1))->evaluate(result, &mEnvironment),
                     "!\"Unhandled case in QueryPropertiesNode::evaluate() switch(mComparison)):\"");
}

TEST_F(QueryPropertiesNodeTest, TargetsAreLeftAsTheyAre)
{
    CardList targets{mOwn, mOpponents};
    EXPECT_TRUE(query(1, 1, integerValue(0))->getValidTargets(targets, &mEnvironment));
    EXPECT_EQ(targets, (CardList{mOwn, mOpponents}));
}

TEST_F(QueryPropertiesNodeTest, ArchiveBytes)
{
    const auto node = query(3, 7, integerValue(2));
    const std::vector<uint8_t> bytes = {0x2B, 0x02, 0x01, 0x2B, 0x02, 0x01, 0x2B, 0x02, 0x01, 0x00,
                                        0x00, 0x03, 0x07, 0x26, 0x01, 0x04, 0x02, 0x01, 0x02};
    // The same bytes are checked in both directions, so a change to the order or size of a stored
    // field fails here even if writing and reading still agree with each other.
    EXPECT_EQ(archiveBytes(*node), bytes);
    BinaryStream stream;
    load(stream, bytes);
    QueryPropertiesNode read;
    ASSERT_TRUE(read.reconstructComponentFromData(stream));
    EXPECT_EQ(read.getProperty(), 3);
    EXPECT_EQ(read.getComparison(), 7);
    EXPECT_EQ(read.getValue().getValueAsInteger(), 2);
}
