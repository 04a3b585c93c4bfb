/*
 * Divides two integer operands, with the two cases that a plain division cannot handle treated
 * separately.
 */
#include "common/node/divideexpression.h"

#include "common/all/valuedata.h"
#include "common/rules/evaluationenvironment.h"

bool DivideExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(Divide");
    int32_t lhs = 0;
    int32_t rhs = 0;
    if (!evaluateIntegers(lhs, rhs, environment))
        return closeLevel(environment, false);
    if (rhs == 0) {
        environment->trace("PREVENT DIVIDE BY ZERO!");
        // Replaced before the division, so 7 / 0 gives 7 and the trace below shows the divisor as
        // 1.
        rhs = 1;
    }
    // The one quotient beyond 32 bits wraps around like the other operators.
    const int32_t value = rhs == -1 ? static_cast<int32_t>(0u - static_cast<uint32_t>(lhs)) : lhs / rhs;
    result.setInteger(value);
    environment->trace("%d / %d = %d", lhs, rhs, value);
    return closeLevel(environment, true);
}
