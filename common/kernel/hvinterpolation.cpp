/*
 * Takes colours apart into RgbColor channels, has the shared overload blend them and packs the
 * result; pixmaps go straight to interpolateStep().
 */
#include "common/kernel/hvinterpolation.h"

namespace {

RgbColor rgbOf(const QColor& colour)
{
    const QRgb packed = colour.rgb();
    return RgbColor{qRed(packed), qGreen(packed), qBlue(packed)};
}

} // namespace

void interpolate(QColor& out, const QColor& a, const QColor& b, float f)
{
    RgbColor blended;
    interpolate(blended, rgbOf(a), rgbOf(b), f);
    // qRgb() sets alpha to 255, whatever a and b had.
    out = QColor(qRgb(blended.red, blended.green, blended.blue));
}

void interpolate(QPixmap& out, const QPixmap& a, const QPixmap& b, float f)
{
    interpolateStep(out, a, b, f);
}
