/*
 * Stores the smaller of its two integer operands in the result, so -3 and 5 give -3.
 */
#include "common/node/minexpression.h"

#include "common/all/valuedata.h"
#include "common/rules/evaluationenvironment.h"

bool MinExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(Min");
    int32_t lhs = 0;
    int32_t rhs = 0;
    // When either operand fails, this node leaves the result unset.
    if (!evaluateIntegers(lhs, rhs, environment, true))
        return closeLevel(environment, false);
    const int32_t value = lhs < rhs ? lhs : rhs;
    result.setInteger(value);
    environment->trace("min (%d, %d) = %d", lhs, rhs, value);
    return closeLevel(environment, true);
}
