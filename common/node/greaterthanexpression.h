#pragma once

#include "common/node/expression.h"

// Whether the LHS is greater than the RHS. Whatever the operands answer, a
// value that is no integer counts as 0. As a target filter it keeps the
// candidates for which the comparison holds.
class GreaterThanExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 30;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "GreaterThanExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;
};
