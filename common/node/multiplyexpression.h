#pragma once

#include "common/node/expression.h"

// The product of two integers; overflow wraps around.
class MultiplyExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 38;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "MultiplyExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
};
