/*
 * Subtracts the right integer from the left, failing with the result untouched when
 * evaluateIntegers does not supply both.
 */
#include "common/node/subtractexpression.h"

#include "common/all/valuedata.h"
#include "common/rules/evaluationenvironment.h"

bool SubtractExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(Subtract");
    int32_t lhs = 0;
    int32_t rhs = 0;
    if (!evaluateIntegers(lhs, rhs, environment))
        return closeLevel(environment, false);
    // Unsigned subtraction keeps overflow defined: -2147483648 minus 1 gives 2147483647.
    const auto value = static_cast<int32_t>(static_cast<uint32_t>(lhs) - static_cast<uint32_t>(rhs));
    result.setInteger(value);
    environment->trace("%d - %d = %d", lhs, rhs, value);
    return closeLevel(environment, true);
}
