#pragma once

#include "common/node/expression.h"

// The sum of two integers; overflow wraps around.
class AddExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 36;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "AddExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
};
