#pragma once

#include "common/node/expression.h"

// A counted loop: the LHS gives the number of runs of the RHS body, a count
// that is no integer counting as 0. Every run takes place even when one
// fails, up to kMaxRuns runs and within the evaluation's LoopBudget.
class RepeatExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 367;
    // Rule data asking for more runs than this gets this many.
    static constexpr int32_t kMaxRuns = 1000;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "RepeatExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;
};
