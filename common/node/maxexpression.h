#pragma once

#include "common/node/expression.h"

// The larger of two integers; a non-integer LHS fails before the RHS runs.
class MaxExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 145;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "MaxExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
};
