/*
 * Compares two integer operands and reports only through result: with 3 and 5 it writes false and
 * still returns true, while failed operands leave result unwritten.
 */
#include "common/node/greaterequalexpression.h"

#include "common/all/valuedata.h"
#include "common/rules/evaluationenvironment.h"

bool GreaterEqualExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(greater equal");
    int32_t lhs = 0;
    int32_t rhs = 0;
    if (!evaluateIntegers(lhs, rhs, environment))
        return closeLevel(environment, false);
    result.setBoolean(lhs >= rhs);
    closeLevel(environment, lhs >= rhs);
    return true;
}
