#pragma once

#include "common/node/expression.h"

// The remainder of the truncating division, signed like the LHS. A zero
// divisor is taken as 1, as in the division nodes.
class ModulusExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 381;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "ModulusExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
};
