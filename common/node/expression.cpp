/*
 * Holds two owned operands and gives concrete expressions helpers to evaluate them, filter cards
 * through them and read them as integers. Through these helpers a missing operand simply counts as
 * false. The archive nests the base block inside the expression's own header, followed by LHS and
 * RHS, and the reader depends on that order.
 */
#include "common/node/expression.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/all/valuedata.h"
#include "common/rules/evaluationenvironment.h"

bool Expression::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    hv_assert(false);
    return false;
}

void Expression::setLHS(ExpressionTreeNode* lhs)
{
    // Setting the operand already held must do nothing: unique_ptr::reset with its own pointer
    // would delete the node and keep a dangling pointer to it.
    if (lhs != mLHS.get())
        mLHS.reset(lhs);
}

void Expression::setRHS(ExpressionTreeNode* rhs)
{
    if (rhs != mRHS.get())
        mRHS.reset(rhs);
}

bool Expression::evaluateLHS(ValueData& value, EvaluationEnvironment* environment) const
{
    return mLHS && mLHS->evaluate(value, environment);
}

bool Expression::evaluateRHS(ValueData& value, EvaluationEnvironment* environment) const
{
    return mRHS && mRHS->evaluate(value, environment);
}

bool Expression::lhsValidTargets(CardList& targets, EvaluationEnvironment* environment) const
{
    return mLHS && mLHS->getValidTargets(targets, environment);
}

bool Expression::rhsValidTargets(CardList& targets, EvaluationEnvironment* environment) const
{
    return mRHS && mRHS->getValidTargets(targets, environment);
}

bool Expression::evaluateIntegers(int32_t& lhs, int32_t& rhs, EvaluationEnvironment* environment,
                                  bool lhsTypeFirst) const
{
    ValueData lhsValue;
    // Without lhsTypeFirst a text LHS still lets the RHS run, along with its trace and any
    // effects, before the type test below fails.
    if (!evaluateLHS(lhsValue, environment) || (lhsTypeFirst && !lhsValue.isIntegerValue()))
        return false;
    ValueData rhsValue;
    if (!evaluateRHS(rhsValue, environment) || !lhsValue.isIntegerValue() || !rhsValue.isIntegerValue())
        return false;
    // Written only when both operands are integers, so on failure the caller's variables keep
    // their earlier values.
    lhs = lhsValue.getValueAsInteger();
    rhs = rhsValue.getValueAsInteger();
    return true;
}

BinaryStream& Expression::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    QueryNode::convertComponentToData(stream);
    writeOwnedPointer(stream, mLHS.get());
    writeOwnedPointer(stream, mRHS.get());
    return endWriting(stream);
}

bool Expression::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !QueryNode::reconstructComponentFromData(stream))
        return false;
    if (!readOwnedPointer(stream, mLHS) || !readOwnedPointer(stream, mRHS))
        return false;
    return endReading(stream);
}
