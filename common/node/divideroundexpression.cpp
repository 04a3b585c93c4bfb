/*
 * Divides two integers and rounds the quotient up or down by a flag archived with the node. Reader
 * and writer must keep one order: own header, the base expression's block, then the flag.
 */
#include "common/node/divideroundexpression.h"

#include "common/all/binarystream.h"
#include "common/all/valuedata.h"
#include "common/rules/evaluationenvironment.h"

#include <cmath>

bool DivideRoundExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(DivideRound");
    int32_t lhs = 0;
    int32_t rhs = 0;
    if (!evaluateIntegers(lhs, rhs, environment))
        return closeLevel(environment, false);
    if (rhs == 0) {
        environment->trace("PREVENT DIVIDE BY ZERO!");
        rhs = 1;
    }
    // A double holds each 32-bit integer exactly and keeps the fraction for rounding: 7 / 2 is
    // 3.5, giving 4 or 3; -7 / 2 is -3.5, giving -3 or -4.
    const double quotient = static_cast<double>(lhs) / rhs;
    // Needs 64 bits because -2147483648 / -1 is 2147483648, one more than int32_t holds.
    const auto rounded = static_cast<int64_t>(mRoundUp ? std::ceil(quotient) : std::floor(quotient));
    // The one quotient beyond 32 bits wraps around like the other operators.
    const auto value = static_cast<int32_t>(static_cast<uint32_t>(rounded));
    result.setInteger(value);
    environment->trace("(round up: %d) %d / %d = %d", mRoundUp ? 1 : 0, lhs, rhs, value);
    return closeLevel(environment, true);
}

BinaryStream& DivideRoundExpression::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    Expression::convertComponentToData(stream);
    stream.writeFlag(mRoundUp);
    return endWriting(stream);
}

bool DivideRoundExpression::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !Expression::reconstructComponentFromData(stream)
        || !stream.readFlag(mRoundUp))
        return false;
    return endReading(stream);
}
