#pragma once

#include "common/node/expression.h"

// A counted loop: the LHS gives the number of runs of the RHS body, a count
// that is no integer counting as 0. Every run takes place even when one
// fails. The count has no bound of its own: the evaluation's LoopBudget
// stops rule data that would run for hours.
class RepeatExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 367;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "RepeatExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;
};
