/*
 * Compares two operands of one type and reports the answer both as a boolean result and as the
 * return value.
 */
#include "common/node/equaltoexpression.h"

#include "common/all/valuedata.h"
#include "common/rules/evaluationenvironment.h"

namespace {

// A type not listed here falls to the default and fails the comparison.
bool equalToHasEquality(const ValueData& value)
{
    switch (value.getType()) {
    case kBooleanTypeID:
    case kIntegerTypeID:
    case kStringTypeID:
    case kIntegerListTypeID:
    case kStringListTypeID:
    case kValueDataListTypeID:
    case kInstanceIDTypeID:
    case kIntIntMapTypeID:
    case kIntValueMapTypeID:
        return true;
    default:
        return false;
    }
}

} // namespace

bool EqualToExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(equals ");
    ValueData lhs;
    ValueData rhs;
    // Testing the LHS type alone is enough, because both types are known to match by then.
    if (!evaluateLHS(lhs, environment) || !evaluateRHS(rhs, environment) || lhs.getType() != rhs.getType()
        || !equalToHasEquality(lhs))
        return closeLevel(environment, false);
    const bool equal = lhs.equivalentTo(rhs);
    result.setBoolean(equal);
    // Unequal values return false just as a failed operand does, but here the result has been set
    // to a false boolean.
    return closeLevel(environment, equal);
}
