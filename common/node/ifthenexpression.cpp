/*
 * Chooses between two branches by whether the condition node succeeds, not by the value it writes.
 * Evaluating and target filtering make the same choice, but only evaluating looks at the
 * evaluation state, where the all-effects state replaces the choice with running both branches.
 * The else-branch is owned here and is stored after the base expression's data.
 */
#include "common/node/ifthenexpression.h"

#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/all/valuedata.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/evaluationstate.h"

bool IfThenExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(if");
    // The condition writes into the caller's result, so its value stays there unless a branch
    // overwrites it.
    const bool condition = evaluateLHS(result, environment);
    bool outcome = true;
    if (environment->getCurrentEvaluationState() == kEvaluatingAll) {
        environment->trace("In an ALL evaluation state, evaluating both sides of the if/then.");
        // Both answers are dropped and outcome stays true, so a failing or missing branch does not
        // fail the node in this state. The else-branch runs second and can overwrite what the
        // then-branch wrote.
        evaluateRHS(result, environment);
        evaluateElse(result, environment);
    } else if (condition) {
        environment->trace("then");
        outcome = evaluateRHS(result, environment);
    } else {
        environment->trace("else");
        outcome = evaluateElse(result, environment);
    }
    return closeLevel(environment, outcome);
}

bool IfThenExpression::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt:IfThen");
    ValueData condition;
    bool matched = false;
    if (evaluateLHS(condition, environment)) {
        environment->trace("then");
        matched = rhsValidTargets(targets, environment);
    } else {
        environment->trace("else");
        matched = mElseBranch && mElseBranch->getValidTargets(targets, environment);
    }
    return closeLevel(environment, matched);
}

void IfThenExpression::setElseBranch(ExpressionTreeNode* elseBranch)
{
    // Resetting a unique_ptr to the pointer it already holds would delete the node and leave a
    // dangling pointer, so the same branch is skipped.
    if (elseBranch != mElseBranch.get())
        mElseBranch.reset(elseBranch);
}

bool IfThenExpression::evaluateElse(ValueData& value, EvaluationEnvironment* environment) const
{
    return mElseBranch && mElseBranch->evaluate(value, environment);
}

BinaryStream& IfThenExpression::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    Expression::convertComponentToData(stream);
    writeOwnedPointer(stream, mElseBranch.get());
    return endWriting(stream);
}

bool IfThenExpression::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Reads in the order of writing: header, base expression, else-branch, end. Any failure stops
    // the load.
    if (!readHeader(stream, version) || !Expression::reconstructComponentFromData(stream))
        return false;
    if (!readOwnedPointer(stream, mElseBranch))
        return false;
    return endReading(stream);
}
