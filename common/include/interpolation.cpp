#include "common/include/interpolation.h"

namespace {

// The difference is taken in 64 bits so that no pair of integers overflows.
int32_t interpolateInteger(int32_t a, int32_t b, float f)
{
    const float step = static_cast<float>(static_cast<int64_t>(b) - a) * f;
    return static_cast<int32_t>(a + static_cast<int64_t>(step));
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
