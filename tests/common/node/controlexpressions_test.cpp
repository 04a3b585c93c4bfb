/*
 * Checks how the if/then, repeat and while nodes run their operands, what result, trace text and
 * target list they leave, and how an if/then is stored. A test builds a small tree of test nodes,
 * keeps raw pointers to the leaves, evaluates the root in the fixture's environment and reads the
 * run counts from the leaves while the root is still in scope. The budget tests nest or chain
 * loops until their runs add up to more than one evaluation may spend, and expect an exception.
 * Where several cases compare their trace exactly, each takes the trace first to drop earlier
 * lines.
 */
#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/all/valuedata.h"
#include "common/messages/message.h"
#include "common/node/eachexpression.h"
#include "common/node/ifthenexpression.h"
#include "common/node/loopbudget.h"
#include "common/node/repeatexpression.h"
#include "common/node/whileexpression.h"
#include "common/rules/evaluationstate.h"
#include "common/rules/rulesetdata.h"
#include "leafnodefixture.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"
#include "testsupport/testnodes.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Writes its run number (counted from 1) on every evaluation and succeeds
// while the run is within succeedsFor and not among the failing runs.
class RunCountingTestNode : public ExpressionTreeNode
{
public:
    // With the defaults no run fails, so such a node serves as an endless condition or a plain
    // counting body. Runs past succeedsFor fail even when they are not listed in failing.
    explicit RunCountingTestNode(std::set<int> failing = {}, int succeedsFor = INT_MAX)
        : mFailing(std::move(failing)), mSucceedsFor(succeedsFor)
    {
    }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        // Counting comes before the checks, so the first evaluation is run 1. With failing {2},
        // run 1 succeeds, run 2 fails and run 3 succeeds again.
        ++mRuns;
        // The number is written on failing runs too, which lets a test see whether a loop passes
        // its body's value on to its own result.
        result.setInteger(mRuns);
        return mRuns <= mSucceedsFor && !mFailing.count(mRuns);
    }

    std::set<int> mFailing;
    int mSucceedsFor;
    int mRuns = 0;
};

class ControlExpressionTest : public LeafNodeTest
{
};

// The left operand is the condition of an if/then or a while and the count of a repeat; the right
// operand is the then-branch or the loop body. The result is a raw pointer, which the caller must
// put into an owner or hand on as an operand of another node.
template <class T>
T* withOperands(ExpressionTreeNode* lhs, ExpressionTreeNode* rhs)
{
    auto* expression = new T;
    expression->setLHS(lhs);
    expression->setRHS(rhs);
    return expression;
}

// Evaluates its rule once for each of its candidates, as a query tests each
// card it is offered.
class EachCandidateTestNode : public ExpressionTreeNode
{
public:
    EachCandidateTestNode(ExpressionTreeNode* test, int candidates) : mCandidates(candidates)
    {
        // Holding the test in a rule set makes each candidate enter evaluation through
        // RuleSetData, inside the rule set that the test itself evaluates. A budget started afresh
        // at every rule set would therefore show up as a missing exception.
        mTest.setExpressionTree(test);
    }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        for (int candidate = 0; candidate < mCandidates; ++candidate) {
            ValueData tested;
            // The outcome is ignored, so a failing test does not end the loop; an exception thrown
            // by it does.
            mTest.evaluate(tested, environment);
        }
        return true;
    }

private:
    RuleSetData mTest;
    int mCandidates;
};

} // namespace

TEST_F(ControlExpressionTest, IfThenTakesTheBranchOfTheCondition)
{
    using C = ConstantTestNode;
    struct Case {
        const char* name;
        ExpressionTreeNode* condition;
        C* thenBranch;
        C* elseBranch;
        int32_t evaluationState;
        bool succeeds;
        // The result starts as kUntouched, so a row that expects kUntouched states that nothing
        // was written to it.
        ValueData expected;
        int thenRuns;
        int elseRuns;
        std::string trace;
    };
    const std::string allLine = "    In an ALL evaluation state, evaluating both sides of the if/then.\n";
    // The condition counts by whether it succeeds, not by the value it writes. In the effects and
    // costs states one branch at most runs, and the outcome is that branch's. In the ALL state
    // both branches run, the outcome is true even if both fail, and the else-branch's value stands
    // last: integer 1 followed by integer 2 leaves 2.
    std::vector<Case> cases = {
        {"TrueConditionTakesThen", C::boolean(true), C::integer(1), C::integer(2), kEvaluatingEffects, true,
         integerValue(1), 1, 0, "  (if\n    then\n  ) => true\n"},
        {"FalseConditionTakesElse", C::failing(), C::integer(1), C::integer(2), kEvaluatingEffects, true,
         integerValue(2), 0, 1, "  (if\n    else\n  ) => true\n"},
        {"AFailingElseFails", C::failing(), C::integer(1), C::failing(), kEvaluatingCosts, false, kUntouched, 0, 1,
         "  (if\n    else\n  ) => false\n"},
        {"AFalseConditionWithoutElseFails", C::failing(), C::integer(1), nullptr, kEvaluatingEffects, false,
         kUntouched, 0, 0, "  (if\n    else\n  ) => false\n"},
        {"AllStateRunsBothFailingBranchesAndSucceeds", C::boolean(false), C::failing(), C::failing(),
         kEvaluatingAll, true, booleanValue(false), 1, 1, "  (if\n" + allLine + "  ) => true\n"},
        {"AllStateLeavesTheLastWrittenValue", C::failing(), C::integer(1), C::integer(2), kEvaluatingAll, true,
         integerValue(2), 1, 1, "  (if\n" + allLine + "  ) => true\n"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<IfThenExpression> ifThen(withOperands<IfThenExpression>(c.condition, c.thenBranch));
        ifThen->setElseBranch(c.elseBranch);
        mEnvironment.setCurrentEvaluationState(c.evaluationState);
        ValueData result(kUntouched);
        // Taking the trace empties it, so the exact comparison at the end of the pass sees just
        // the lines of this evaluation.
        trace();
        EXPECT_EQ(ifThen->evaluate(result, &mEnvironment), c.succeeds);
        EXPECT_TRUE(result.equivalentTo(c.expected)) << result.toString();
        EXPECT_EQ(c.thenBranch->mEvaluations, c.thenRuns);
        // One row has no else-branch and so has no count to read; its trace still names the else
        // side.
        if (c.elseBranch) {
            EXPECT_EQ(c.elseBranch->mEvaluations, c.elseRuns);
        }
        EXPECT_EQ(trace(), c.trace);
    }
}

TEST_F(ControlExpressionTest, IfThenNarrowsTargetsByTheBranchOfTheConditionInEveryState)
{
    Card* first = addToHand(1);
    Card* second = addToHand(1);
    // This is the state in which evaluate() runs both branches. Narrowing targets must still
    // follow one branch, because two filters applied in turn, one for each card, would leave
    // neither card.
    mEnvironment.setCurrentEvaluationState(kEvaluatingAll);
    for (const bool condition : {true, false}) {
        SCOPED_TRACE(condition);
        // The condition that counts as true writes the value false. It is its success that selects
        // the then-branch, so a check of the written value would pick the wrong side here.
        ExpressionTreeNode* test = condition ? ConstantTestNode::boolean(false) : ConstantTestNode::failing();
        std::unique_ptr<IfThenExpression> ifThen(
            withOperands<IfThenExpression>(test, new FilterTestNode({first})));
        ifThen->setElseBranch(new FilterTestNode({second}));
        CardList targets = {first, second};
        trace();
        EXPECT_TRUE(ifThen->getValidTargets(targets, &mEnvironment));
        // Each filter accepts a different card, so the card that is left tells which branch did
        // the narrowing.
        EXPECT_EQ(targets, CardList({condition ? first : second}));
        EXPECT_EQ(trace(), std::string("  (gvt:IfThen\n    ") + (condition ? "then" : "else") + "\n  ) => true\n");
    }
}

TEST_F(ControlExpressionTest, RepeatRunsTheBodyTheCountedTimes)
{
    using C = ConstantTestNode;
    struct Case {
        const char* name;
        ExpressionTreeNode* count;
        std::set<int> failingRuns;
        int runs;
        bool succeeds;
        std::string trace;
    };
    // A failing run makes the whole repeat fail but does not cut it short: with run 2 of 4
    // failing, the body still runs 4 times. A count that is text or that fails is taken as 0, so
    // the text "3" does not mean three runs. A negative count is traced as it is, runs nothing and
    // succeeds. The count of 1500 shows that the limit of a while does not apply to a repeat.
    const std::vector<Case> cases = {
        {"AFailedRunStillRunsTheRest", C::integer(4), {2}, 4, false,
         "  (Repeat\n    doing action 4\n    Action Evaluation Failed!!\n  ) => false\n"},
        {"ATextCountRunsNothing", C::text("3"), {}, 0, true, "  (Repeat\n    doing action 0\n  ) => true\n"},
        {"ANegativeCountRunsNothing", C::integer(-3), {}, 0, true, "  (Repeat\n    doing action -3\n  ) => true\n"},
        {"AFailedCountRunsNothing", C::failing(), {}, 0, true, "  (Repeat\n    doing action 0\n  ) => true\n"},
        {"ACountPastAThousandRunsInFull", C::integer(1500), {}, 1500, true,
         "  (Repeat\n    doing action 1500\n  ) => true\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* body = new RunCountingTestNode(c.failingRuns);
        std::unique_ptr<RepeatExpression> repeat(withOperands<RepeatExpression>(c.count, body));
        ValueData result(kUntouched);
        trace();
        EXPECT_EQ(repeat->evaluate(result, &mEnvironment), c.succeeds);
        EXPECT_EQ(body->mRuns, c.runs);
        // The body writes its run number on every run, yet the caller's result stays as it was, so
        // the repeat must give the body a value of its own.
        EXPECT_TRUE(result.equivalentTo(kUntouched));
        EXPECT_EQ(trace(), c.trace);
    }
}

TEST_F(ControlExpressionTest, WhileRunsTheBodyWhileTheConditionHolds)
{
    // The condition holds on runs 1 and 2 and fails on run 3, which ends the loop: three condition
    // runs for two body runs.
    auto* condition = new RunCountingTestNode({}, 2);
    // The second body run fails. Unlike in a repeat, that does not change the outcome, and the
    // while still returns true.
    auto* body = new RunCountingTestNode({2});
    std::unique_ptr<WhileExpression> loop(withOperands<WhileExpression>(condition, body));
    ValueData result(kUntouched);
    EXPECT_TRUE(loop->evaluate(result, &mEnvironment));
    EXPECT_EQ(condition->mRuns, 3);
    EXPECT_EQ(body->mRuns, 2);
    EXPECT_TRUE(result.equivalentTo(kUntouched));
    // The number in brackets counts loops from 0. The evaluation line shows the body's outcome and
    // then the value it wrote, so "return 0 => 2" is the failed second run.
    EXPECT_EQ(trace(), "  (While\n"
                       "    While loop returned true (0)\n"
                       "    While loop evaluation return 1 => 1\n"
                       "    While loop returned true (1)\n"
                       "    While loop evaluation return 0 => 2\n"
                       "  ) => true\n");
}

TEST_F(ControlExpressionTest, WhileStopsAtItsLimit)
{
    // Neither node ever fails here, so nothing but the loop's own limit can end it.
    auto* condition = new RunCountingTestNode;
    auto* body = new RunCountingTestNode;
    std::unique_ptr<WhileExpression> loop(withOperands<WhileExpression>(condition, body));
    ValueData result;
    EXPECT_TRUE(loop->evaluate(result, &mEnvironment));
    EXPECT_EQ(body->mRuns, WhileExpression::kMaxRuns);
    // The condition is evaluated once more after the last body run. That extra check leaves no
    // line in the trace, which goes from run 1000 straight to the closing line.
    EXPECT_EQ(condition->mRuns, WhileExpression::kMaxRuns + 1);
    const std::string written = trace();
    // Loops are numbered from 0 and body runs from 1, so the thousandth loop appears as 999 with
    // the value 1000. Reaching the limit still counts as success.
    EXPECT_NE(written.find("While loop returned true (999)\n    While loop evaluation return 1 => 1000\n  ) => true\n"),
              std::string::npos);
}

// Loops nested in stored rule data share one budget of runs: three Repeats
// of 1,000 each would be a billion evaluations; they stop with a rule error
// once the budget is spent. The runs of a While of 1,000 around an Each
// over 500 cards stay within it, and the next evaluation has a budget of its
// own.
TEST_F(ControlExpressionTest, NestedLoopsShareOneBudgetOfRuns)
{
    using C = ConstantTestNode;
    const auto repeat = [](int32_t count, ExpressionTreeNode* body) {
        return withOperands<RepeatExpression>(C::integer(count), body);
    };
    // The condition holds on every run, so this while goes on to its limit of 1,000 runs.
    const auto loopWhile = [](ExpressionTreeNode* body) {
        return withOperands<WhileExpression>(new RunCountingTestNode, body);
    };
    const struct {
        const char* name;
        std::function<ExpressionTreeNode*(RunCountingTestNode*)> nest;
        bool spent;
        // Read just for the row that stays within the budget, where the body runs 1,000 times 500,
        // or 500,000 times. The rows that overrun it carry 0 as a filler.
        int runs;
    } cases[] = {
        {"three Repeats of 1,000", [&](RunCountingTestNode* body) { return repeat(1000, repeat(1000, repeat(1000, body))); },
         true, 0},
        {"a Repeat of 2,000 around one of 1,000",
         [&](RunCountingTestNode* body) { return repeat(2000, repeat(1000, body)); }, true, 0},
        // The runs of a While of 1,000 around an Each over 500 cards.
        {"a While of 1,000 around a Repeat of 500", [&](RunCountingTestNode* body) { return loopWhile(repeat(500, body)); },
         false, 500'000},
    };
    // The rows share mEnvironment, and the first two end in an exception. The last one can finish
    // only if the runs they spent no longer count, even though their evaluations were broken off.
    for (const auto& nested : cases) {
        SCOPED_TRACE(nested.name);
        auto* body = new RunCountingTestNode;
        std::unique_ptr<ExpressionTreeNode> tree(nested.nest(body));
        ValueData result;
        const std::unique_ptr<Exception> thrown = catchException([&] { tree->evaluate(result, &mEnvironment); });
        EXPECT_EQ(thrown != nullptr, nested.spent);
        if (thrown) {
            EXPECT_EQ(thrown->getErrorMsg(), "Rule loops ran past 1000000 runs in one evaluation");
            // The runs of the outer loops are charged to the budget as well, so it is spent before
            // the body alone has run that often. A full inner repeat of 1,000 costs 1,001 with the
            // outer run that started it.
            EXPECT_LT(body->mRuns, LoopBudget::kRuns);
        } else {
            EXPECT_EQ(body->mRuns, nested.runs);
        }
    }
}

// The budget is the evaluation's, not the outermost loop's: two sibling
// loops, or one loop tested for each of two candidates, that each spend
// 600,600 runs exhaust it together. The rule is entered as a rule set.
TEST_F(ControlExpressionTest, SiblingLoopsAndALoopPerCandidateShareTheEvaluationsBudget)
{
    using C = ConstantTestNode;
    // 600 runs of 1,000: 600,000 body runs and 600,600 runs of the budget.
    const auto loops = [](RunCountingTestNode* body) {
        return withOperands<RepeatExpression>(C::integer(600), withOperands<RepeatExpression>(C::integer(1000), body));
    };
    for (const bool siblings : {true, false}) {
        SCOPED_TRACE(siblings ? "two sibling loops" : "a loop per candidate");
        auto* first = new RunCountingTestNode;
        RunCountingTestNode* second = siblings ? new RunCountingTestNode : nullptr;
        RuleSetData rule;
        // The if/then serves as a plain sequence: the first loop is its condition and succeeds, so
        // the second loop runs as its then-branch. In the other case one loop is entered twice,
        // and its single body counts both passes.
        rule.setExpressionTree(siblings ? static_cast<ExpressionTreeNode*>(
                                              withOperands<IfThenExpression>(loops(first), loops(second)))
                                        : new EachCandidateTestNode(loops(first), 2));
        ValueData result;
        const std::unique_ptr<Exception> thrown = catchException([&] { rule.evaluate(result, &mEnvironment); });
        const int runs = first->mRuns + (second ? second->mRuns : 0);
        ASSERT_NE(thrown, nullptr) << "body runs: " << runs;
        EXPECT_EQ(thrown->getErrorMsg(), "Rule loops ran past 1000000 runs in one evaluation");
        // More than 600,000 body runs show that the first pass finished and the second began. That
        // second pass has 1,000,000 - 600,600 = 399,400 runs left, too few for its own 600,600.
        EXPECT_GT(runs, 600'000);
        EXPECT_LT(runs, LoopBudget::kRuns);
    }
}

TEST_F(ControlExpressionTest, LoopsNarrowNoTargets)
{
    Card* card = addToHand(1);
    std::vector<std::pair<std::unique_ptr<Expression>, std::string>> loops;
    // The loops have no operands. Asking them for targets must work without a count, condition or
    // body, return false and leave the list as it was.
    loops.emplace_back(std::make_unique<RepeatExpression>(), "  (gvt: repeat\n  ) => false\n");
    loops.emplace_back(std::make_unique<WhileExpression>(), "  (gvt: while\n  ) => false\n");
    for (auto& [loop, expected] : loops) {
        CardList targets = {card};
        trace();
        EXPECT_FALSE(loop->getValidTargets(targets, &mEnvironment));
        EXPECT_EQ(targets, CardList({card}));
        EXPECT_EQ(trace(), expected);
    }
}

TEST_F(ControlExpressionTest, IfThenArchivesItsElseBranchAfterTheExpression)
{
    // 28 in the compact form, four levels of header, empty maps, no operands
    // and no else-branch.
    const std::vector<uint8_t> header = {0x2c, 0x01, 0x01};
    std::vector<uint8_t> expected;
    for (int level = 0; level < 4; ++level)
        expected.insert(expected.end(), header.begin(), header.end());
    expected.insert(expected.end(), {0x00, 0x00, 0x01, 0x01, 0x01});
    EXPECT_EQ(archiveBytes(IfThenExpression()), expected);

    IfThenExpression ifThen;
    // A node of another class than the if/then shows that the read rebuilds the else-branch by its
    // stored class.
    ifThen.setElseBranch(new RepeatExpression);
    BinaryStream stream;
    ifThen.convertComponentToData(stream);
    std::unique_ptr<ExpressionTreeNode> read;
    ASSERT_TRUE(readComponent(stream, read));
    auto* readIfThen = dynamic_cast<IfThenExpression*>(read.get());
    ASSERT_NE(readIfThen, nullptr);
    EXPECT_NE(dynamic_cast<RepeatExpression*>(readIfThen->getElseBranch()), nullptr);
    // Archiving the rebuilt tree again must give the same bytes, which also covers fields that
    // have no check of their own here.
    EXPECT_EQ(archiveBytes(*read), bytesOf(stream));

    // An else-branch that names a class which is no node fails the read.
    std::vector<uint8_t> wrongKind(expected.begin(), expected.end() - 1);
    // The byte dropped from the end was the mark for no else-branch. This one announces an object
    // instead, and the bytes of a complete message follow, so the read must fail on the kind of
    // the object and not for lack of data.
    wrongKind.push_back(0x00);
    const std::vector<uint8_t> message = archiveBytes(Message());
    wrongKind.insert(wrongKind.end(), message.begin(), message.end());
    BinaryStream wrong;
    load(wrong, wrongKind);
    IfThenExpression target;
    EXPECT_FALSE(target.reconstructComponentFromData(wrong));
}
