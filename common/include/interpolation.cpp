#include "common/include/interpolation.h"

#include <cmath>

namespace {

// The blend is taken in double, the difference in 64 bits first, so that no
// pair of integers overflows; the blended value is truncated, not the step.
int32_t interpolateInteger(int32_t a, int32_t b, float f)
{
    const double difference = static_cast<double>(static_cast<int64_t>(b) - a);
    return static_cast<int32_t>(std::trunc(static_cast<double>(a) + difference * f));
}

} // namespace

void interpolate(float& out, float a, float b, float f)
{
    out = a + (b - a) * f;
}

void interpolate(QPoint& out, const QPoint& a, const QPoint& b, float f)
{
    out = QPoint(interpolateInteger(a.x(), b.x(), f), interpolateInteger(a.y(), b.y(), f));
}

void interpolate(RgbColor& out, const RgbColor& a, const RgbColor& b, float f)
{
    out = RgbColor{interpolateInteger(a.red, b.red, f), interpolateInteger(a.green, b.green, f),
                   interpolateInteger(a.blue, b.blue, f)};
}

void interpolate(QString& out, const QString& a, const QString& b, float f)
{
    interpolateStep(out, a, b, f);
}
