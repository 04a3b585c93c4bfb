/*
 * Runs a stored rule by passing the call on to the root of its expression tree, and saves and
 * loads the rule. Both tree calls sit between a trace begin and a trace end that records the
 * outcome. The stream holds a header, the id and then the tree, and reading follows that same
 * order.
 */
#include "common/rules/rulesetdata.h"

#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/all/valuedata.h"
#include "common/node/expressiontreenode.h"
#include "common/node/loopbudget.h"
#include "common/rules/evaluationenvironment.h"

RuleSetData::RuleSetData() = default;

RuleSetData::~RuleSetData() = default;

bool RuleSetData::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(RuleSetData");
    // The object is named so that it lives until the method returns; an unnamed temporary would be
    // gone before the tree is evaluated.
    const LoopBudget evaluation;
    const bool evaluated = mExpressionTree && mExpressionTree->evaluate(result, environment);
    environment->traceEnd(") => %s", evaluated ? "true" : "false");
    return evaluated;
}

bool RuleSetData::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->enableDebugging();
    environment->traceBegin("(gvt:RuleSetData");
    const LoopBudget evaluation;
    const bool found = mExpressionTree && mExpressionTree->getValidTargets(targets, environment);
    environment->traceEnd(") => %s", found ? "true" : "false");
    return found;
}

bool RuleSetData::defaultQuery(ValueData& result, EvaluationEnvironment* environment)
{
    return false;
}

int32_t RuleSetData::getRuleSetID() const
{
    return mRuleSetID;
}

void RuleSetData::setRuleSetID(int32_t ruleSetID)
{
    mRuleSetID = ruleSetID;
}

void RuleSetData::setExpressionTree(ExpressionTreeNode* expressionTree)
{
    // Setting the tree that is already held must change nothing: resetting the pointer to itself
    // would delete the tree and keep a dangling pointer.
    if (expressionTree != mExpressionTree.get())
        mExpressionTree.reset(expressionTree);
}

ExpressionTreeNode* RuleSetData::getExpressionTree() const
{
    return mExpressionTree.get();
}

BinaryStream& RuleSetData::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    stream.writeInt(mRuleSetID);
    writeOwnedPointer(stream, mExpressionTree.get());
    return endWriting(stream);
}

bool RuleSetData::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !stream.readInt(mRuleSetID))
        return false;
    if (!readOwnedPointer(stream, mExpressionTree))
        return false;
    return endReading(stream);
}
