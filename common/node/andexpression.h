#pragma once

#include "common/node/expression.h"

// Evaluates the RHS only when the LHS succeeded; the result holds what the
// last evaluated operand wrote. As a target filter the RHS narrows what the
// LHS kept.
class AndExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 26;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "AndExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;
};
