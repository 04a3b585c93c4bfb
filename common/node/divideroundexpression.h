#pragma once

#include "common/node/expression.h"

// The quotient of two integers rounded up or down. A zero divisor is taken as
// 1. Unlike the other operators it archives a field of its own.
class DivideRoundExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 349;

    int32_t getClassID() const override { return kClassID; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "DivideRoundExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;

    bool isRoundUp() const { return mRoundUp; }
    void setRoundUp(bool roundUp) { mRoundUp = roundUp; }

private:
    bool mRoundUp = true;
};
