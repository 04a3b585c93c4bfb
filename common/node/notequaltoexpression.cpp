/*
 * Compares two integer operands and reports whether they differ.
 */
#include "common/node/notequaltoexpression.h"

#include "common/all/valuedata.h"
#include "common/rules/evaluationenvironment.h"

bool NotEqualToExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(not equal");
    int32_t lhs = 0;
    int32_t rhs = 0;
    if (!evaluateIntegers(lhs, rhs, environment))
        return closeLevel(environment, false);
    result.setBoolean(lhs != rhs);
    // Equal operands return false just as a failed operand does; only the former also writes the
    // result.
    return closeLevel(environment, lhs != rhs);
}
