#pragma once

#include "common/node/expression.h"

// The LHS text followed by the RHS text; both must be strings.
class ConcatExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 370;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "ConcatExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
};
