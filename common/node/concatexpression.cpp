/*
 * Joins two string operands into one text, leaving the result untouched when either fails or holds
 * another type.
 */
#include "common/node/concatexpression.h"

#include "common/all/valuedata.h"
#include "common/rules/evaluationenvironment.h"

bool ConcatExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(Concat");
    // Separate locals keep the LHS text while the RHS is evaluated; the types are checked only
    // once both have run.
    ValueData lhs;
    ValueData rhs;
    if (!evaluateLHS(lhs, environment) || !evaluateRHS(rhs, environment) || !lhs.isStringValue()
        || !rhs.isStringValue())
        return closeLevel(environment, false);
    result.setString(lhs.getValueAsString() + rhs.getValueAsString());
    environment->trace("%s & %s = %s", lhs.getValueAsString().c_str(), rhs.getValueAsString().c_str(),
                       result.getValueAsString().c_str());
    return closeLevel(environment, true);
}
