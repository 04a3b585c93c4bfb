#pragma once

#include "common/node/expression.h"

// Whether the LHS is at most the RHS. The outcome is the result value alone:
// the node answers true whenever both operands gave integers.
class LessEqualExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 33;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "LessEqualExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
};
