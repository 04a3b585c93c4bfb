/*
 * Tests an expression that picks candidate carriers with its left node and runs its right node on
 * them one at a time, with the candidate as the environment's target, until one passes. Two helper
 * nodes record what they are run with, so the tests can see run counts and flags as well as the
 * answer. The expression works in the caller's environment, whose target and flags must read as
 * before once evaluate returns.
 */
#include "common/all/valuedata.h"
#include "common/node/isbornebyexpression.h"
#include "leafnodefixture.h"
#include "testsupport/testnodes.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Succeeds when the environment's target is the card; counts its runs and
// notes whether every run only tested preconditions.
class CarrierTestNode : public ExpressionTreeNode
{
public:
    explicit CarrierTestNode(const Card* accepted) : mAccepted(accepted) {}

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        ++mRuns;
        mOnlyTesting = mOnlyTesting && environment->getTestingPreconditions();
        // Writes a different number on each run, so a result passed through to the caller would
        // show up as a change from "untouched".
        result.setInteger(mRuns);
        return environment->getTargetCard() == mAccepted;
    }

    const Card* mAccepted;
    int mRuns = 0;
    bool mOnlyTesting = true;
};

// Notes the list it is offered and the flags of the environment it narrows it in.
class FlagNotingFilterTestNode : public FilterTestNode
{
public:
    using FilterTestNode::FilterTestNode;

    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override
    {
        // Copied before the base class narrows targets in place; afterwards the full offer is
        // gone.
        mOffered = targets;
        mTesting = environment->getTestingPreconditions();
        mWithEnterState = environment->getWithEnterState();
        return FilterTestNode::getValidTargets(targets, environment);
    }

    CardList mOffered;
    // Both flags start at the opposite of what is expected, so the checks fail if this node is not
    // run.
    bool mTesting = false;
    bool mWithEnterState = true;
};

class IsBorneByExpressionTest : public LeafNodeTest
{
};

} // namespace

TEST_F(IsBorneByExpressionTest, TheFirstCarrierThatPassesAnswers)
{
    Card* first = addToHand(1);
    Card* second = addToHand(1);
    Card* third = addToHand(1);
    Card* outsider = addToHand(2);
    struct Case {
        const char* name;
        CardList carriers;
        const Card* passing;
        bool succeeds;
        int runs;
    };
    const std::vector<Case> cases = {
        {"NoCarrierRunsNoTest", {}, first, false, 0},
        {"TheSecondOfThreePassesAndTheThirdIsNotTested", {first, second, third}, second, true, 2},
        {"NoCarrierPasses", {first, third}, outsider, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* test = new CarrierTestNode(c.passing);
        IsBorneByExpression expression;
        expression.setLHS(new FilterTestNode(c.carriers));
        expression.setRHS(test);
        // The target starts as outsider, the card that the last case accepts. If the expression
        // ran its test without setting the carrier as target, that case would succeed at once
        // instead of failing after 2 runs.
        mEnvironment.setTarget(outsider);
        ValueData result(stringValue("untouched"));
        // Empties the trace, so the text read below starts with this evaluation.
        trace();
        EXPECT_EQ(expression.evaluate(result, &mEnvironment), c.succeeds);
        EXPECT_EQ(test->mRuns, c.runs);
        EXPECT_TRUE(test->mOnlyTesting);
        EXPECT_TRUE(result.equivalentTo(stringValue("untouched")));
        EXPECT_EQ(mEnvironment.getTarget(), outsider);
        const std::string written = trace();
        EXPECT_EQ(written.rfind("  (IsBorneBy\n", 0), 0u) << written;
        EXPECT_EQ(written.find("Matched Card:") != std::string::npos, c.succeeds) << written;
        EXPECT_NE(written.find(c.succeeds ? "  ) => true\n" : "  ) => false\n"), std::string::npos) << written;
    }
}

TEST_F(IsBorneByExpressionTest, CarriersAreChosenAmongThePlayersCardsWithoutAsking)
{
    Card* carrier = addToHand(1);
    Card* other = addToHand(2);
    auto* carriers = new FlagNotingFilterTestNode(CardList{carrier});
    IsBorneByExpression expression;
    expression.setLHS(carriers);
    expression.setRHS(new CarrierTestNode(carrier));
    // Set to true beforehand, so that both the switch to false for the carriers and the return to
    // true can be seen.
    mEnvironment.setWithEnterState(true);
    ValueData result;
    EXPECT_TRUE(expression.evaluate(result, &mEnvironment));
    EXPECT_NE(std::find(carriers->mOffered.begin(), carriers->mOffered.end(), carrier), carriers->mOffered.end());
    EXPECT_NE(std::find(carriers->mOffered.begin(), carriers->mOffered.end(), other), carriers->mOffered.end());
    EXPECT_TRUE(carriers->mTesting);
    EXPECT_FALSE(carriers->mWithEnterState);
    EXPECT_TRUE(mEnvironment.getWithEnterState());
    EXPECT_FALSE(mEnvironment.getTestingPreconditions());
}
