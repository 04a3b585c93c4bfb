/*
 * Evaluates the LHS alone and stores its negation, so 7 gives -7.
 */
#include "common/node/negateexpression.h"

#include "common/all/valuedata.h"
#include "common/rules/evaluationenvironment.h"

bool NegateExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(Negate");
    ValueData operand;
    if (!evaluateLHS(operand, environment) || !operand.isIntegerValue())
        return closeLevel(environment, false);
    const int32_t lhs = operand.getValueAsInteger();
    // Unsigned subtraction wraps where signed negation would overflow: -2147483648 stays
    // -2147483648, and other values change sign as usual.
    const auto value = static_cast<int32_t>(0u - static_cast<uint32_t>(lhs));
    result.setInteger(value);
    environment->trace("%d * -1 = %d", lhs, value);
    return closeLevel(environment, true);
}
