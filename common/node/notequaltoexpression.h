/*
 * Declares the inequality node, whose evaluation returns false for equal operands as well as for
 * operands that fail.
 */
#pragma once

#include "common/node/expression.h"

// Whether two integers differ.
class NotEqualToExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 34;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "NotEqualToExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
};
