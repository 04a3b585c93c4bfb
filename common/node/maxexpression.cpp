/*
 * Writes the larger of two integer operands, so 3 and 7 give 7 and equal operands give that value;
 * if the operands fail, result is not written here.
 */
#include "common/node/maxexpression.h"

#include "common/all/valuedata.h"
#include "common/rules/evaluationenvironment.h"

bool MaxExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(Max");
    int32_t lhs = 0;
    int32_t rhs = 0;
    if (!evaluateIntegers(lhs, rhs, environment, true))
        return closeLevel(environment, false);
    const int32_t value = rhs < lhs ? lhs : rhs;
    result.setInteger(value);
    environment->trace("max (%d, %d) = %d", lhs, rhs, value);
    return closeLevel(environment, true);
}
