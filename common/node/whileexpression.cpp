/*
 * Repeats the right-hand side for as long as the left-hand side succeeds and then reports success;
 * a failing body is traced but does not end the loop.
 */
#include "common/node/whileexpression.h"

#include "common/all/valuedata.h"
#include "common/node/loopbudget.h"
#include "common/rules/evaluationenvironment.h"

bool WhileExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(While");
    ValueData value;
    LoopBudget budget;
    // The condition is tested before the cap, so it is evaluated once more after the thousandth
    // run.
    for (int32_t runs = 0; evaluateLHS(value, environment) && runs < kMaxRuns; ++runs) {
        budget.spendRun();
        environment->trace("While loop returned true (%d)", runs);
        const bool bodySucceeded = evaluateRHS(value, environment);
        environment->trace("While loop evaluation return %d => %s", bodySucceeded ? 1 : 0,
                           value.toString().c_str());
    }
    return closeLevel(environment, true);
}

bool WhileExpression::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt: while");
    return closeLevel(environment, false);
}
