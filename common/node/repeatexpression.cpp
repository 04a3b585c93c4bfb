/*
 * Evaluates the left side once, before the loop, so a body that changes what the count reads
 * cannot change the number of runs.
 */
#include "common/node/repeatexpression.h"

#include "common/all/valuedata.h"
#include "common/node/loopbudget.h"
#include "common/rules/evaluationenvironment.h"

bool RepeatExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(Repeat");
    ValueData count;
    evaluateLHS(count, environment);
    count.ensureInteger(0);
    const int32_t runs = count.getValueAsInteger();
    environment->trace("doing action %d", runs);
    // A count of 0 or below runs nothing and still succeeds; one failed run of three fails the
    // whole, though all three take place.
    bool succeeded = true;
    LoopBudget budget;
    for (int32_t run = 0; run < runs; ++run) {
        budget.spendRun();
        ValueData value;
        if (!evaluateRHS(value, environment)) {
            environment->trace("Action Evaluation Failed!!");
            succeeded = false;
        }
    }
    return closeLevel(environment, succeeded);
}

bool RepeatExpression::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt: repeat");
    return closeLevel(environment, false);
}
