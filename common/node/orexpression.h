#pragma once

#include "common/node/expression.h"

// Evaluates the RHS only when the LHS failed; the result holds what the last
// evaluated operand wrote. As a target filter it keeps the union of the
// candidates each branch keeps, each branch in an environment of its own.
class OrExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 27;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "OrExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;
};
