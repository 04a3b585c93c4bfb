#pragma once

#include "common/node/expression.h"

// The quotient of two integers, truncated toward zero. A zero divisor is
// taken as 1.
class DivideExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 274;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "DivideExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
};
