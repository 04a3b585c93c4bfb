/*
 * Adds two integer operands inside one trace level and leaves the result untouched when either
 * fails or holds no integer.
 */
#include "common/node/addexpression.h"

#include "common/all/valuedata.h"
#include "common/all/wrappingarithmetic.h"
#include "common/rules/evaluationenvironment.h"

bool AddExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(add");
    int32_t lhs = 0;
    int32_t rhs = 0;
    if (!evaluateIntegers(lhs, rhs, environment))
        return closeLevel(environment, false);
    // Wraps at 32 bits: 2147483647 + 1 gives -2147483648.
    const int32_t value = wrappingAdd(lhs, rhs);
    result.setInteger(value);
    environment->trace("%d + %d = %d", lhs, rhs, value);
    return closeLevel(environment, true);
}
