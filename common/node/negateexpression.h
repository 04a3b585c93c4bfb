#pragma once

#include "common/node/expression.h"

// The negation of the integer LHS; the RHS is not used.
class NegateExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 50;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "NegateExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
};
