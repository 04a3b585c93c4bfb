#pragma once

#include "common/node/expression.h"

// Whether two values of one type are equivalent. Values of two types, and
// expression trees, property sets, messages and instance-id lists, which have
// no equality, fail the comparison.
class EqualToExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 31;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "EqualToExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
};
