#pragma once

#include "common/node/expression.h"

// Whether any card that the LHS accepts as a carrier passes the RHS with
// that card as the target. Both run in child environments that only test
// preconditions; the result is never written.
class IsBorneByExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 135;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "IsBorneByExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
};
