#pragma once

#include "common/node/expression.h"

// Whether the LHS is at least the RHS. The outcome is the result value
// alone: the node answers true whenever both operands gave integers.
class GreaterEqualExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 32;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "GreaterEqualExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
};
