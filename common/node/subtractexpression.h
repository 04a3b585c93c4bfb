#pragma once

#include "common/node/expression.h"

// The difference of two integers; overflow wraps around.
class SubtractExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 37;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "SubtractExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
};
