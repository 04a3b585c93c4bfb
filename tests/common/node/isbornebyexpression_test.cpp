#include "common/all/valuedata.h"
#include "common/node/isbornebyexpression.h"
#include "leafnodefixture.h"
#include "testsupport/testnodes.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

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
        result.setInteger(mRuns);
        return environment->getTargetCard() == mAccepted;
    }

    const Card* mAccepted;
    int mRuns = 0;
    bool mOnlyTesting = true;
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
        mEnvironment.setTarget(outsider);
        ValueData result(stringValue("untouched"));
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
