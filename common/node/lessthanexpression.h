#pragma once

#include "common/node/expression.h"

// Whether the LHS is less than the RHS. The LHS must evaluate; a boolean,
// also one that a failed RHS left unwritten, counts as 0. As a target filter
// it evaluates the LHS once and the RHS for each candidate.
class LessThanExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 29;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "LessThanExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;
};
