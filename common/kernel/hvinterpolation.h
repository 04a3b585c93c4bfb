#pragma once

#include "common/include/interpolation.h"

#include <QColor>
#include <QPixmap>

// The key-frame blends of the user interface's own value types. A colour
// blends its red, green and blue channels as packed RGB values and comes out
// opaque; a picture switches from a to b at 99 % of the way.
void interpolate(QColor& out, const QColor& a, const QColor& b, float f);
void interpolate(QPixmap& out, const QPixmap& a, const QPixmap& b, float f);
