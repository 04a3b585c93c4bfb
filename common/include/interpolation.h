#pragma once

#include "common/include/rgbcolor.h"

#include <QPoint>
#include <QString>

// The linear blend of a and b at the fraction f (0 gives a, 1 gives b). Integer
// coordinates and channels are a + (b - a) * f truncated towards zero.
void interpolate(float& out, float a, float b, float f);
void interpolate(QPoint& out, const QPoint& a, const QPoint& b, float f);
void interpolate(RgbColor& out, const RgbColor& a, const RgbColor& b, float f);

// Values that cannot be blended, such as pictures and texts, switch from a
// to b once 99 % of the way is reached.
template <typename T>
void interpolateStep(T& out, const T& a, const T& b, float f)
{
    constexpr float kSwitchFraction = 0.99f;
    out = f >= kSwitchFraction ? b : a;
}

void interpolate(QString& out, const QString& a, const QString& b, float f);
