/*
 * Times the evaluation of one balanced expression tree, with the game's logging off and then on,
 * so that the two results show what the logging costs. Both benchmarks go through evaluateTree,
 * which sets up a game, an environment and the tree before the timed loop starts. The loop then
 * evaluates that same tree again and again from its root.
 */
#include "common/all/datadirectory.h"
#include "common/all/valuedata.h"
#include "common/game/game.h"
#include "common/node/addexpression.h"
#include "common/node/negateexpression.h"
#include "common/rules/evaluationenvironment.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A leaf holding one integer, standing for the value nodes of card rules.
class IntegerLeaf : public ExpressionTreeNode
{
public:
    explicit IntegerLeaf(int32_t number) : mNumber(number) {}

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        result.setInteger(mNumber);
        return true;
    }

private:
    int32_t mNumber;
};

// A balanced sum over the leaves first to first + count - 1.
ExpressionTreeNode* sumOfLeaves(int32_t first, int32_t count)
{
    // Ends the recursion. The count must be at least 1, because halving 0 gives 0 again and would
    // never reach a leaf.
    if (count == 1)
        return new IntegerLeaf(first);
    auto* add = new AddExpression;
    add->setLHS(sumOfLeaves(first, count / 2));
    // The right half takes the remainder, so odd counts lose no leaf: 25 leaves starting at 1
    // split into 1 to 12 and 13 to 25.
    add->setRHS(sumOfLeaves(first + count / 2, count - count / 2));
    return add;
}

// 100 leaves, 99 additions and the negation at the root: 200 nodes.
std::unique_ptr<ExpressionTreeNode> twoHundredNodeTree()
{
    auto* negate = new NegateExpression;
    negate->setLHS(sumOfLeaves(1, 100));
    return std::unique_ptr<ExpressionTreeNode>(negate);
}

void evaluateTree(benchmark::State& state, bool tracing)
{
    // Declared before the game so that it is destroyed after it, and the directory exists for the
    // game's whole life.
    QTemporaryDir directory;
    setDataDirectory(directory.path().toStdString() + "/");
    Game game;
    game.setLoggingEnabled(tracing);
    game.setGeneralLogEnabled(tracing);
    EvaluationEnvironment environment;
    environment.setGame(&game);
    const std::unique_ptr<ExpressionTreeNode> tree = twoHundredNodeTree();
    for (auto _ : state) {
        // A new result for each pass, so its construction is measured along with the evaluation.
        ValueData result;
        benchmark::DoNotOptimize(tree->evaluate(result, &environment));
        benchmark::DoNotOptimize(result.getValueAsInteger());
    }
    // Counts nodes, not trees, so the reported rate is nodes per second.
    state.SetItemsProcessed(state.iterations() * 200);
}

void BM_EvaluateTreeTracingOff(benchmark::State& state)
{
    evaluateTree(state, false);
}

void BM_EvaluateTreeTracingOn(benchmark::State& state)
{
    evaluateTree(state, true);
}

} // namespace

BENCHMARK(BM_EvaluateTreeTracingOff);
BENCHMARK(BM_EvaluateTreeTracingOn);
