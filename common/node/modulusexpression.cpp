#include "common/node/modulusexpression.h"

#include "common/all/valuedata.h"
#include "common/rules/evaluationenvironment.h"

bool ModulusExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(Modulus");
    int32_t lhs = 0;
    int32_t rhs = 0;
    if (!evaluateIntegers(lhs, rhs, environment))
        return closeLevel(environment, false);
    if (rhs == 0) {
        environment->trace("PREVENT DIVIDE BY ZERO!");
        rhs = 1;
    }
    // Every remainder of a division by -1 is 0, including that of the one
    // quotient beyond 32 bits.
    const int32_t value = rhs == -1 ? 0 : lhs % rhs;
    result.setInteger(value);
    environment->trace("%d %% %d = %d", lhs, rhs, value);
    return closeLevel(environment, true);
}
