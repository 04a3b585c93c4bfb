/*
 * Settles, copies and stores the lanes of one gateway. Kind and length may start as expressions;
 * rollDistance replaces both with plain integers in place, so the object itself remembers the
 * outcome and later reads agree with it. The stream methods write and read the same fields in the
 * same order, with the newer ones at the end.
 */
#include "rules/property/mapgateway.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/mtrandom.h"
#include "common/all/streamelements.h"
#include "common/game/game.h"
#include "common/rules/evaluationenvironment.h"

namespace {

// Lane kinds.
constexpr int32_t kTwoWayLane = 1;
constexpr int32_t kTwoWayLaneOfLongDraw = 2;
constexpr int32_t kTwoWayLaneOfShortDraw = 3;
constexpr int32_t kOneWayLane = 4;
constexpr int32_t kOneWayLaneOfLongDraw = 5;

// The value made a plain integer in place: an expression tree replaced by its
// result, anything but an integer by 1.
int32_t settleLaneValue(ValueData& value, EvaluationEnvironment* environment)
{
    // Resolves the member itself, not a copy, so an expression is evaluated once and its result
    // kept.
    value.resolveExpression(environment);
    if (!value.isIntegerValue())
        value.setInteger(1);
    return value.getValueAsInteger();
}

} // namespace

int32_t MapGateway::getLaneType(EvaluationEnvironment* environment)
{
    return settleLaneValue(mLaneType, environment);
}

int32_t MapGateway::rollDistance(EvaluationEnvironment* environment)
{
    const int32_t laneType = settleLaneValue(mLaneType, environment);
    // The length is settled for drawn kinds too, although the draw then overwrites it.
    settleLaneValue(mDistance, environment);
    if (laneType == kTwoWayLaneOfLongDraw || laneType == kOneWayLaneOfLongDraw
        || laneType == kTwoWayLaneOfShortDraw) {
        Game* game = environment ? environment->getGame() : nullptr;
        hv_assert(game);
        const int32_t spread = laneType == kTwoWayLaneOfShortDraw ? 2 : 4;
        // Adds 0 to 3, or 0 to 1 for the short draw, giving 2 to 5 or 2 to 3.
        mDistance.setInteger(2 + MTRandom(game->getRandomSource(), game).nextInt(spread));
        // With the kind now 1 or 4, a second call draws nothing and returns the same length.
        mLaneType.setInteger(laneType == kOneWayLaneOfLongDraw ? kOneWayLane : kTwoWayLane);
    }
    return mDistance.getValueAsInteger();
}

std::unique_ptr<MapGateway> MapGateway::clone() const
{
    auto copy = std::make_unique<MapGateway>();
    copy->mID = mID;
    copy->mPlanetPairs = mPlanetPairs;
    copy->mDistance.copyOwnedFrom(mDistance);
    copy->mLaneType.copyOwnedFrom(mLaneType);
    copy->mHidden = mHidden;
    copy->mChance = mChance;
    return copy;
}

BinaryStream& MapGateway::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    stream.writeInt(mID);
    writeElement(stream, mPlanetPairs);
    mDistance.convertComponentToData(stream);
    mLaneType.convertComponentToData(stream);
    stream.writeFlag(mHidden);
    stream.writeInt(mChance);
    return endWriting(stream);
}

// Version 1 holds neither the hidden flag nor the chance, version 2 no
// chance.
bool MapGateway::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version))
        return false;
    mPlanetPairs.clear();
    hv_require_read(stream.readInt(mID) && readElement(stream, mPlanetPairs)
                    && mDistance.reconstructComponentFromData(stream) && mLaneType.reconstructComponentFromData(stream));
    // For older data the fields it lacks keep the values they had before the read.
    if (version > 1)
        hv_require_read(stream.readFlag(mHidden));
    if (version > 2)
        hv_require_read(stream.readInt(mChance));
    return endReading(stream);
}
