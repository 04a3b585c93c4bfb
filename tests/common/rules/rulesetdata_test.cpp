/*
 * Runs a rule set's expression tree once for a value and once as a filter over cards, and checks
 * the trace that both leave in the game's general log. Either call opens a trace level, lets the
 * tree decide if there is one, and closes the level with the outcome. The environment links the
 * rule set to the game and carries the switch for tracing. The archive is covered with a tree,
 * without one, and cut short at each possible length.
 */
#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/node/addexpression.h"
#include "common/node/greaterthanexpression.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/rulesetdata.h"
#include "testsupport/logdirectory.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"
#include "testsupport/testnodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class RuleSetDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestFactories();
        mEnvironment.setGame(&mGame);
    }

    // The environment is given the game's address, so the game is declared first and is destroyed
    // after it.
    RulesTestGame mGame;
    EvaluationEnvironment mEnvironment;
    TemporaryLogDirectory mLogs;
};

} // namespace

TEST_F(RuleSetDataTest, EvaluatesItsTreeInALevelOfItsOwn)
{
    // The rule set takes over the tree, so the test must not delete it.
    auto* add = new AddExpression;
    add->setLHS(ConstantTestNode::integer(2));
    add->setRHS(ConstantTestNode::integer(3));
    RuleSetData ruleSet;
    ruleSet.setExpressionTree(add);
    ValueData result;

    EXPECT_TRUE(ruleSet.evaluate(result, &mEnvironment));
    EXPECT_EQ(result.getValueAsInteger(), 5);
    EXPECT_EQ(mGame.generalLog(), "  (RuleSetData\n      (add\n        2 + 3 = 5\n      ) => true\n  ) => true\n");
}

TEST_F(RuleSetDataTest, NarrowsTargetsThroughItsTree)
{
    Card* low = mGame.addCard(1);
    Card* high = mGame.addCard(1);
    auto* above = new GreaterThanExpression;
    above->setLHS(new TargetIDTestNode);
    // The comparison is strict, so low fails against its own ID, while high passes because the
    // card added later has the greater one.
    above->setRHS(ConstantTestNode::integer(low->getElementID()));
    RuleSetData ruleSet;
    ruleSet.setExpressionTree(above);
    CardList targets = {low, high};

    EXPECT_TRUE(ruleSet.getValidTargets(targets, &mEnvironment));
    EXPECT_EQ(targets, (CardList{high}));
}

TEST_F(RuleSetDataTest, WithoutATreeNothingEvaluatesOrMatches)
{
    RuleSetData ruleSet;
    ValueData result;
    CardList targets = {mGame.addCard(1)};
    mGame.generalLog(true);
    EXPECT_FALSE(ruleSet.evaluate(result, &mEnvironment));
    EXPECT_FALSE(ruleSet.getValidTargets(targets, &mEnvironment));
    EXPECT_FALSE(ruleSet.defaultQuery(result, &mEnvironment));
    // Two levels for three calls: defaultQuery answers false without writing a line.
    EXPECT_EQ(mGame.generalLog(), "  (RuleSetData\n  ) => false\n  (gvt:RuleSetData\n  ) => false\n");
}

TEST_F(RuleSetDataTest, ATargetQuerySwitchesTheRuleTraceOn)
{
    // A stored environment may carry its trace switched off: the flag is the
    // third byte from the end of one with no keyed values.
    BinaryStream written;
    mEnvironment.convertComponentToData(written);
    std::vector<uint8_t> bytes = bytesOf(written);
    // Stops the test if the archive's layout has moved, before a different byte is overwritten.
    ASSERT_EQ(bytes[bytes.size() - 3], 0x01);
    bytes[bytes.size() - 3] = 0x00;
    BinaryStream quietBytes;
    quietBytes.setData(bytes.data(), static_cast<int32_t>(bytes.size()));
    EvaluationEnvironment quiet;
    ASSERT_TRUE(quiet.reconstructComponentFromData(quietBytes));
    mGame.generalLog(true);
    // Shows that the flag really is off. Without this check the lines expected later would not
    // prove that the query turned it on.
    quiet.trace("unwritten");
    ASSERT_EQ(mGame.generalLog(), "");

    RuleSetData ruleSet;
    CardList targets;
    EXPECT_FALSE(ruleSet.getValidTargets(targets, &quiet));
    // The query switches tracing on before its own first line and leaves it on. Its level is
    // closed again by now, so this line starts at column 0.
    quiet.trace("written");
    EXPECT_EQ(mGame.generalLog(), "  (gvt:RuleSetData\n  ) => false\nwritten\n");
}

TEST_F(RuleSetDataTest, ArchiveWithAndWithoutATree)
{
    RuleSetData empty;
    empty.setRuleSetID(3);
    BinaryStream emptyStream;
    empty.convertComponentToData(emptyStream);
    EXPECT_EQ(bytesOf(emptyStream), (std::vector<uint8_t>{0x05, 0x02, 0x03, 0x01}));
    std::unique_ptr<RuleSetData> readEmpty;
    ASSERT_TRUE(readComponent(emptyStream, readEmpty));
    EXPECT_EQ(readEmpty->getRuleSetID(), 3);
    EXPECT_EQ(readEmpty->getExpressionTree(), nullptr);

    RuleSetData ruleSet;
    ruleSet.setRuleSetID(10001);
    ruleSet.setExpressionTree(new AddExpression);
    // A second tree replaces the first, which is deleted.
    ruleSet.setExpressionTree(new AddExpression);
    BinaryStream stream;
    ruleSet.convertComponentToData(stream);
    std::unique_ptr<RuleSetData> read;
    ASSERT_TRUE(readComponent(stream, read));
    EXPECT_EQ(read->getRuleSetID(), 10001);
    ASSERT_NE(dynamic_cast<AddExpression*>(read->getExpressionTree()), nullptr);

    const std::vector<uint8_t> whole = bytesOf(stream);
    // Runs from an empty stream up to one byte short of the whole archive, so each incomplete
    // prefix must be refused. A new rule set per cut keeps one failed read from influencing the
    // next.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        BinaryStream truncated;
        truncated.setData(whole.data(), static_cast<int32_t>(cut));
        RuleSetData partial;
        EXPECT_FALSE(partial.reconstructComponentFromData(truncated)) << "cut at " << cut;
    }
}
