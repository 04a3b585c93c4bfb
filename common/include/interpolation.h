#pragma once

#include "common/include/rgbcolor.h"

#include <QPoint>

// The linear blend of a and b at the fraction f (0 gives a, 1 gives b). Integer
// coordinates and channels move by (b - a) * f truncated towards zero.
void interpolate(float& out, float a, float b, float f);
void interpolate(QPoint& out, const QPoint& a, const QPoint& b, float f);
void interpolate(RgbColor& out, const RgbColor& a, const RgbColor& b, float f);
