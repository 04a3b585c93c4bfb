#pragma once

#include "common/node/expression.h"

// The smaller of two integers; a non-integer LHS fails before the RHS runs.
class MinExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 127;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "MinExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
};
