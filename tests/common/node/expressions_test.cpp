/*
 * Pins down how the expression nodes compute, fail and log, including overflow, zero divisors and
 * operands of the wrong type. A table of small trees is run through evaluate, comparing the return
 * value, the result and the full trace; another test counts operand evaluations to show where an
 * operator stops early. The remaining tests call getValidTargets, which filters a card list in
 * place and may also change the environment's target or second target list. Return value, result
 * and list are checked separately because they don't always agree: a call can answer true with a
 * false result, or answer false and leave the list as it was.
 */
#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/all/valuedata.h"
#include "common/node/addexpression.h"
#include "common/node/andexpression.h"
#include "common/node/concatexpression.h"
#include "common/node/divideexpression.h"
#include "common/node/divideroundexpression.h"
#include "common/node/equaltoexpression.h"
#include "common/node/greaterequalexpression.h"
#include "common/node/greaterthanexpression.h"
#include "common/node/lessequalexpression.h"
#include "common/node/lessthanexpression.h"
#include "common/node/maxexpression.h"
#include "common/node/minexpression.h"
#include "common/node/modulusexpression.h"
#include "common/node/multiplyexpression.h"
#include "common/node/negateexpression.h"
#include "common/node/notequaltoexpression.h"
#include "common/node/orexpression.h"
#include "common/node/subtractexpression.h"
#include "common/rules/evaluationenvironment.h"
#include "testsupport/values.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/testfactories.h"
#include "testsupport/testnodes.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

using NodeMaker = std::function<ExpressionTreeNode*()>;

// Builds a T over two heap-allocated operands. The tests hand only the root to a unique_ptr and
// never delete operands, so an operand must not be put into two trees.
template <class T>
Expression* binary(ExpressionTreeNode* lhs, ExpressionTreeNode* rhs)
{
    auto* expression = new T;
    expression->setLHS(lhs);
    expression->setRHS(rhs);
    return expression;
}

// Separate from binary because the rounding direction has to be set on the concrete type, which
// binary hides behind Expression.
DivideRoundExpression* divideRound(int32_t lhs, int32_t rhs, bool roundUp)
{
    auto* expression = new DivideRoundExpression;
    expression->setLHS(ConstantTestNode::integer(lhs));
    expression->setRHS(ConstantTestNode::integer(rhs));
    expression->setRoundUp(roundUp);
    return expression;
}

// One operator case: the tree, whether it succeeds, the value it leaves in a
// result that held the text "untouched", and its whole trace.
struct OperatorCase {
    // Also serves as the gtest parameter name, so it must be unique and consist of letters and
    // digits.
    const char* name;
    // A factory rather than a node: the table is built when the tests are registered, while each
    // test makes and owns a fresh tree when it runs.
    NodeMaker make;
    // The return value of evaluate, which is not the same as a true result: GreaterEqual on 2 and
    // 5 returns true and leaves the boolean false.
    bool succeeds;
    ValueData expected;
    // Compared in full, line breaks and indentation included. Its closing answer can differ from
    // the return value, as it does for GreaterEqual.
    std::string trace;
};

// The arithmetic rows fix the 32-bit results. Overflow wraps: 65536 * 65536 is 2^32, whose low 32
// bits are 0. A zero divisor is replaced by 1, so 7 / 0 gives 7 and 5 % 0 gives 0. Divide
// truncates, so -7 / 2 is -3, while DivideRound goes to the next integer up or down: -3.5 becomes
// -3 or -4. The smallest integer divided by -1 has no 32-bit answer, which is undefined in plain
// C++, so its wrapped value is pinned as well.
std::vector<OperatorCase> operatorCases()
{
    using C = ConstantTestNode;
    // In the comparison rows, a false return has two forms. EqualTo on 3 and 4 returns false and
    // writes a false result; on operands of different types it returns false and writes nothing.
    // GreaterThan counts an operand that fails or is no integer as 0 on either side, so a failed
    // LHS against -1 becomes 0 > -1, which is true. LessThan does this for its RHS only: a failed
    // or text LHS makes the whole comparison fail.
    return {
        {"AddWrapsOnOverflow", [] { return binary<AddExpression>(C::integer(INT_MAX), C::integer(1)); }, true,
         integerValue(INT_MIN), "  (add\n    2147483647 + 1 = -2147483648\n  ) => true\n"},
        {"SubtractWrapsOnOverflow", [] { return binary<SubtractExpression>(C::integer(INT_MIN), C::integer(1)); },
         true, integerValue(INT_MAX), "  (Subtract\n    -2147483648 - 1 = 2147483647\n  ) => true\n"},
        {"MultiplyWrapsOnOverflow", [] { return binary<MultiplyExpression>(C::integer(65536), C::integer(65536)); },
         true, integerValue(0), "  (Multiply\n    65536 * 65536 = 0\n  ) => true\n"},
        {"NegateOfTheSmallestIntegerWraps",
         [] {
             // Negation is logged as a multiplication by -1. 2147483648 does not fit into 32 bits,
             // so the value wraps back to the smallest integer.
             auto* negate = new NegateExpression;
             negate->setLHS(C::integer(INT_MIN));
             return negate;
         },
         true, integerValue(INT_MIN), "  (Negate\n    -2147483648 * -1 = -2147483648\n  ) => true\n"},
        {"NegateOfAStringFails",
         [] {
             // A text is not converted, even when it reads as a number, and the result keeps its
             // earlier value.
             auto* negate = new NegateExpression;
             negate->setLHS(C::text("3"));
             return negate;
         },
         false, kUntouched, "  (Negate\n  ) => false\n"},
        {"DivideByZeroDividesByOne", [] { return binary<DivideExpression>(C::integer(7), C::integer(0)); }, true,
         integerValue(7), "  (Divide\n    PREVENT DIVIDE BY ZERO!\n    7 / 1 = 7\n  ) => true\n"},
        {"DivideTruncatesTowardZero", [] { return binary<DivideExpression>(C::integer(-7), C::integer(2)); }, true,
         integerValue(-3), "  (Divide\n    -7 / 2 = -3\n  ) => true\n"},
        {"DivideOfTheSmallestIntegerByMinusOneWraps",
         [] { return binary<DivideExpression>(C::integer(INT_MIN), C::integer(-1)); }, true, integerValue(INT_MIN),
         "  (Divide\n    -2147483648 / -1 = -2147483648\n  ) => true\n"},
        {"DivideRoundUp", [] { return divideRound(7, 2, true); }, true, integerValue(4),
         "  (DivideRound\n    (round up: 1) 7 / 2 = 4\n  ) => true\n"},
        {"DivideRoundUpOfANegative", [] { return divideRound(-7, 2, true); }, true, integerValue(-3),
         "  (DivideRound\n    (round up: 1) -7 / 2 = -3\n  ) => true\n"},
        {"DivideRoundDown", [] { return divideRound(7, 2, false); }, true, integerValue(3),
         "  (DivideRound\n    (round up: 0) 7 / 2 = 3\n  ) => true\n"},
        {"DivideRoundDownOfANegative", [] { return divideRound(-7, 2, false); }, true, integerValue(-4),
         "  (DivideRound\n    (round up: 0) -7 / 2 = -4\n  ) => true\n"},
        {"DivideRoundByZeroDividesByOne", [] { return divideRound(5, 0, true); }, true, integerValue(5),
         "  (DivideRound\n    PREVENT DIVIDE BY ZERO!\n    (round up: 1) 5 / 1 = 5\n  ) => true\n"},
        {"DivideRoundOfTheSmallestIntegerByMinusOneWraps", [] { return divideRound(INT_MIN, -1, true); }, true,
         integerValue(INT_MIN), "  (DivideRound\n    (round up: 1) -2147483648 / -1 = -2147483648\n  ) => true\n"},
        {"ModulusFollowsTheSignOfTheLHS", [] { return binary<ModulusExpression>(C::integer(-7), C::integer(3)); },
         true, integerValue(-1), "  (Modulus\n    -7 % 3 = -1\n  ) => true\n"},
        {"ModulusOfANegativeDivisor", [] { return binary<ModulusExpression>(C::integer(7), C::integer(-3)); }, true,
         integerValue(1), "  (Modulus\n    7 % -3 = 1\n  ) => true\n"},
        {"ModulusByZeroDividesByOne", [] { return binary<ModulusExpression>(C::integer(5), C::integer(0)); }, true,
         integerValue(0), "  (Modulus\n    PREVENT DIVIDE BY ZERO!\n    5 % 1 = 0\n  ) => true\n"},
        {"ModulusOfTheSmallestIntegerByMinusOne",
         [] { return binary<ModulusExpression>(C::integer(INT_MIN), C::integer(-1)); }, true, integerValue(0),
         "  (Modulus\n    -2147483648 % -1 = 0\n  ) => true\n"},
        {"AddOfAStringFails", [] { return binary<AddExpression>(C::text("1"), C::integer(1)); }, false, kUntouched,
         "  (add\n  ) => false\n"},
        {"AddWithAFailingOperandFails", [] { return binary<AddExpression>(C::integer(1), C::failing()); }, false,
         kUntouched, "  (add\n  ) => false\n"},
        {"AddWithoutOperandsFails", [] { return new AddExpression; }, false, kUntouched, "  (add\n  ) => false\n"},
        {"MaxTakesTheLarger", [] { return binary<MaxExpression>(C::integer(3), C::integer(5)); }, true,
         integerValue(5), "  (Max\n    max (3, 5) = 5\n  ) => true\n"},
        {"MinTakesTheSmaller", [] { return binary<MinExpression>(C::integer(3), C::integer(5)); }, true,
         integerValue(3), "  (Min\n    min (3, 5) = 3\n  ) => true\n"},
        {"ConcatJoinsTexts", [] { return binary<ConcatExpression>(C::text("ab"), C::text("cd")); }, true,
         stringValue("abcd"), "  (Concat\n    ab & cd = abcd\n  ) => true\n"},
        {"ConcatOfAnIntegerFails", [] { return binary<ConcatExpression>(C::text("ab"), C::integer(1)); }, false,
         kUntouched, "  (Concat\n  ) => false\n"},
        {"EqualToOfTwoTypesFails",
         [] { return binary<EqualToExpression>(C::integer(3), new C(integerListValue({3}))); }, false, kUntouched,
         "  (equals \n  ) => false\n"},
        {"EqualToIgnoresCase", [] { return binary<EqualToExpression>(C::text("Abc"), C::text("aBC")); }, true,
         booleanValue(true), "  (equals \n  ) => true\n"},
        {"EqualToOfDifferentIntegers", [] { return binary<EqualToExpression>(C::integer(3), C::integer(4)); },
         false, booleanValue(false), "  (equals \n  ) => false\n"},
        {"EqualToOfTreesFails",
         [] {
             // Both operands have the same type here, so matching types alone are not enough:
             // trees cannot be compared, and the result stays untouched.
             ValueData tree;
             tree.setType(kExpressionTreeTypeID);
             return binary<EqualToExpression>(new C(tree), new C(tree));
         },
         false, kUntouched, "  (equals \n  ) => false\n"},
        {"NotEqualToOfIntegers", [] { return binary<NotEqualToExpression>(C::integer(3), C::integer(4)); }, true,
         booleanValue(true), "  (not equal\n  ) => true\n"},
        {"NotEqualToOfStringsFails", [] { return binary<NotEqualToExpression>(C::text("a"), C::text("b")); },
         false, kUntouched, "  (not equal\n  ) => false\n"},
        {"GreaterThanCountsAFailedLHSAsZero",
         [] { return binary<GreaterThanExpression>(C::failing(), C::integer(-1)); }, true, booleanValue(true),
         "  (greater than\n    lhs did not evaluate to integer, setting to 0.\n    0 > -1 ?\n\n  ) => true\n"},
        {"GreaterThanCountsATextRHSAsZero", [] { return binary<GreaterThanExpression>(C::integer(0), C::text("5")); },
         false, booleanValue(false),
         "  (greater than\n    rhs did not evaluate to integer, setting to 0.\n    0 > 0 ?\n\n  ) => false\n"},
        {"LessThanCountsABooleanRHSAsZero",
         [] { return binary<LessThanExpression>(C::integer(-1), C::boolean(true)); }, true, booleanValue(true),
         "  (less than\n    -1 < 0 ?\n\n  ) => true\n"},
        {"LessThanCountsAFailedRHSAsZero", [] { return binary<LessThanExpression>(C::integer(1), C::failing()); },
         false, booleanValue(false), "  (less than\n    1 < 0 ?\n\n  ) => false\n"},
        {"LessThanWithAFailedLHSFails", [] { return binary<LessThanExpression>(C::failing(), C::integer(1)); },
         false, kUntouched, "  (less than\n  ) => false\n"},
        {"LessThanOfATextFails", [] { return binary<LessThanExpression>(C::text("a"), C::integer(1)); }, false,
         kUntouched, "  (less than\n  ) => false\n"},
        {"GreaterEqualAnswersTrueWithAFalseResult",
         [] { return binary<GreaterEqualExpression>(C::integer(2), C::integer(5)); }, true, booleanValue(false),
         "  (greater equal\n  ) => false\n"},
        {"GreaterEqualOfATextFails", [] { return binary<GreaterEqualExpression>(C::text("2"), C::integer(5)); },
         false, kUntouched, "  (greater equal\n  ) => false\n"},
        {"LessEqualAnswersTrue", [] { return binary<LessEqualExpression>(C::integer(2), C::integer(5)); }, true,
         booleanValue(true), "  (less equal\n  ) => true\n"},
        {"AndGoesOnPastAFalseGreaterEqual",
         [] {
             // And looks at what the LHS returns, not at the value it leaves. 2 >= 5 leaves false
             // but returns true, so the RHS still runs and its 8 becomes the result. A failing
             // RHS, as in the next case, leaves the LHS's value behind instead of the untouched
             // text.
             return binary<AndExpression>(binary<GreaterEqualExpression>(C::integer(2), C::integer(5)),
                                          C::integer(8));
         },
         true, integerValue(8), "  (And \n      (greater equal\n      ) => false\n  ) => true\n"},
        {"AndKeepsWhatTheFailingRHSLeft", [] { return binary<AndExpression>(C::integer(1), C::failing()); },
         false, integerValue(1), "  (And \n  ) => false\n"},
        {"OrTakesTheRHSAfterAFailedLHS", [] { return binary<OrExpression>(C::failing(), C::integer(4)); }, true,
         integerValue(4), "  (or\n  ) => true\n"},
    };
}

class OperatorTest : public ::testing::TestWithParam<OperatorCase>
{
protected:
    RulesTestGame mGame;
    TemporaryLogDirectory mLogs;
};

} // namespace

TEST_P(OperatorTest, EvaluatesAndTraces)
{
    const OperatorCase& operatorCase = GetParam();
    std::unique_ptr<ExpressionTreeNode> node(operatorCase.make());
    EvaluationEnvironment environment;
    environment.setGame(&mGame);
    ValueData result;
    // A known text in the result shows whether a failing operator wrote to it; an empty value
    // could hide that.
    result.copyFrom(kUntouched);

    EXPECT_EQ(node->evaluate(result, &environment), operatorCase.succeeds);
    std::string expected;
    // Comparing descriptions instead of the values makes a mismatch readable in the test output.
    operatorCase.expected.describe(expected);
    std::string actual;
    result.describe(actual);
    EXPECT_EQ(actual, expected);
    // The fixture makes a new game for each case, so the log holds this evaluation alone.
    EXPECT_EQ(mGame.generalLog(), operatorCase.trace);
    // Failing cases, too, must leave the depth where it began.
    EXPECT_EQ(environment.getDepth(), 0);
}

// The generator names a case after its operator, as in
// Operators/OperatorTest.EvaluatesAndTraces/DivideRoundUp, so inserting a row does not rename the
// others as index names would.
INSTANTIATE_TEST_SUITE_P(Operators, OperatorTest, ::testing::ValuesIn(operatorCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShortCircuitTest, OperandsAfterTheDecidingOneAreNotEvaluated)
{
    RulesTestGame game;
    EvaluationEnvironment environment;
    environment.setGame(&game);
    // The raw pointers stay behind so that the counters can be read after the operands have gone
    // into their trees.
    auto* andRHS = ConstantTestNode::integer(1);
    auto* orRHS = ConstantTestNode::integer(1);
    auto* maxRHS = ConstantTestNode::integer(1);
    auto* addRHS = ConstantTestNode::integer(1);
    const std::vector<std::pair<Expression*, ConstantTestNode*>> cases = {
        {binary<AndExpression>(ConstantTestNode::failing(), andRHS), andRHS},
        {binary<OrExpression>(ConstantTestNode::integer(0), orRHS), orRHS},
        {binary<MaxExpression>(ConstantTestNode::text("x"), maxRHS), maxRHS},
        {binary<AddExpression>(ConstantTestNode::text("x"), addRHS), addRHS},
    };
    // And stops at the failed LHS and Max at the text. Or stops because its LHS succeeded, even
    // though the value is 0: success counts, not truth. Add evaluates both operands before it
    // checks their types, so its RHS runs once although the sum fails.
    const std::vector<int> expectedEvaluations = {0, 0, 0, 1};
    for (size_t i = 0; i < cases.size(); ++i) {
        std::unique_ptr<Expression> expression(cases[i].first);
        ValueData result;
        expression->evaluate(result, &environment);
        // Read while the expression is still alive, since the counting node belongs to its tree.
        EXPECT_EQ(cases[i].second->mEvaluations, expectedEvaluations[i]) << "case " << i;
    }
}

namespace {

class TargetFilterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mEnvironment.setGame(&mGame);
        for (int i = 0; i < 3; ++i)
            mCards.push_back(mGame.addCard(2));
        // Adding cards may write to the log; clearing it lets the tests compare the whole log with
        // what their own call wrote.
        mGame.generalLog(true);
    }

    RulesTestGame mGame;
    EvaluationEnvironment mEnvironment;
    CardList mCards;
};

} // namespace

// Each branch filters the original candidates, not what the other left. From {c, b, a} the first
// keeps b and a, the second c and b; joined without the repeated b this gives {b, a, c}, in branch
// order rather than in the order of the input.
TEST_F(TargetFilterTest, OrUnitesTheBranchesInTheirOrder)
{
    Card* a = mCards[0];
    Card* b = mCards[1];
    Card* c = mCards[2];
    std::unique_ptr<Expression> either(
        binary<OrExpression>(new FilterTestNode({a, b}, {c}), new FilterTestNode({b, c}, {a, c})));
    CardList targets = {c, b, a};
    // The second list is joined in the same way: b was there before, the first branch brings c and
    // the second a, and the repeated c is dropped, giving {b, c, a}.
    mEnvironment.getTarget2CardList() = {b};

    EXPECT_TRUE(either->getValidTargets(targets, &mEnvironment));
    EXPECT_EQ(targets, (CardList{b, a, c}));
    EXPECT_EQ(mEnvironment.getTarget2CardList(), (CardList{b, c, a}));
    EXPECT_EQ(mGame.generalLog(), "  (gvt:or\n"
                                  "Setting target2CardList to list of length: 1\n"
                                  "Setting target2CardList to list of length: 1\n"
                                  "    Setting target2CardList to list of length: 3\n"
                                  "  ) => true\n");

    // With a as the only candidate and branches that keep b or c, nothing matches: the call
    // answers false and empties the list.
    CardList none = {a};
    std::unique_ptr<Expression> neither(binary<OrExpression>(new FilterTestNode({b}), new FilterTestNode({c})));
    EXPECT_FALSE(neither->getValidTargets(none, &mEnvironment));
    EXPECT_TRUE(none.empty());
}

// Unlike Or, the second branch gets only what the first kept. The log shows it: the second filter
// would match two of the three cards, but is reported with one, because the last card was already
// gone.
TEST_F(TargetFilterTest, AndNarrowsWhatTheLHSKept)
{
    std::unique_ptr<Expression> both(binary<AndExpression>(new FilterTestNode({mCards[0], mCards[1]}),
                                                           new FilterTestNode({mCards[1], mCards[2]})));
    CardList targets = mCards;
    EXPECT_TRUE(both->getValidTargets(targets, &mEnvironment));
    EXPECT_EQ(targets, (CardList{mCards[1]}));
    EXPECT_EQ(mGame.generalLog(), "  (gvt:And \n"
                                  "    First branch matched:  2 cards: 200001 (unloaded card) 200002 (unloaded card) \n"
                                  "    Second branch matched:  1 cards: 200002 (unloaded card) \n"
                                  "  ) => true\n");
}

// The LHS reads the id of the current target, so the comparison is made for each candidate in
// turn. The first two cards have the ids 200001 and 200002, so with a bound of 200002 only the
// third passes, as the comparison is strict.
TEST_F(TargetFilterTest, GreaterThanKeepsTheCandidatesItHoldsFor)
{
    std::unique_ptr<Expression> above(
        binary<GreaterThanExpression>(new TargetIDTestNode, ConstantTestNode::integer(200002)));
    CardList targets = mCards;
    EXPECT_TRUE(above->getValidTargets(targets, &mEnvironment));
    EXPECT_EQ(targets, (CardList{mCards[2]}));
    // The call does not restore the target: it stays on the last candidate, so a caller that needs
    // its earlier target has to save it.
    EXPECT_EQ(mEnvironment.getTarget(), mCards[2]);

    std::unique_ptr<Expression> aboveAll(
        binary<GreaterThanExpression>(new TargetIDTestNode, ConstantTestNode::integer(300000)));
    // The first call narrowed the list in place, so it is filled again.
    targets = mCards;
    mGame.generalLog(true);
    EXPECT_FALSE(aboveAll->getValidTargets(targets, &mEnvironment));
    EXPECT_TRUE(targets.empty());
    EXPECT_EQ(mGame.generalLog(), "  (gvt:GreaterThanExpression\n    No matches\n  ) => false\n");
}

// The LHS is taken once for the whole list and so cannot depend on the candidate; only the RHS is
// evaluated per card. 200001 < id holds for the second and third card, and the counter stays at 1
// despite three candidates.
TEST_F(TargetFilterTest, LessThanEvaluatesItsLHSOnceBeforeTheCandidates)
{
    auto* lhs = ConstantTestNode::integer(200001);
    std::unique_ptr<Expression> below(binary<LessThanExpression>(lhs, new TargetIDTestNode));
    CardList targets = mCards;
    EXPECT_TRUE(below->getValidTargets(targets, &mEnvironment));
    EXPECT_EQ(targets, (CardList{mCards[1], mCards[2]}));
    EXPECT_EQ(lhs->mEvaluations, 1);

    // A failed or non-integer LHS ends the call before any card is tried, so the list stays whole.
    // This differs from a comparison that matches nothing, which also answers false but empties
    // the list.
    for (auto* failingLHS : {ConstantTestNode::failing(), ConstantTestNode::text("x")}) {
        std::unique_ptr<Expression> broken(binary<LessThanExpression>(failingLHS, new TargetIDTestNode));
        targets = mCards;
        EXPECT_FALSE(broken->getValidTargets(targets, &mEnvironment));
        EXPECT_EQ(targets, mCards);
    }
    // The log was not cleared between the calls, so a search is used; the text spans the end of
    // the first broken call and the start of the second, which also fixes their order.
    EXPECT_NE(mGame.generalLog().find("    LHS evaluation failed.\n  ) => false\n  (gvt:LessThanExpression\n"
                                      "    LHS result not an integer:  (value string \"x\")\n"),
              std::string::npos);
}

// Neither Add nor the plain Expression supports filtering, and calling it raises an assertion
// whose condition text is "false".
TEST_F(TargetFilterTest, OperatorsWithoutATargetFilterRejectTheCall)
{
    CardList targets = mCards;
    AddExpression add;
    EXPECT_HV_ASSERT(add.getValidTargets(targets, &mEnvironment), "false");
    Expression plain;
    EXPECT_HV_ASSERT(plain.getValidTargets(targets, &mEnvironment), "false");
    // The game has recorded both assertions in its log.
    mGame.generalLog(true);

    // A plain QueryNode does take the call: it answers false without an assertion, keeps every
    // candidate, and its evaluate fails as well.
    QueryNode query;
    EXPECT_FALSE(query.getValidTargets(targets, &mEnvironment));
    EXPECT_EQ(targets, mCards);
    EXPECT_EQ(mGame.generalLog(), "  (gvt:QueryNode\n  ) => false\n");
    ValueData result;
    EXPECT_FALSE(query.evaluate(result, &mEnvironment));
}
