#pragma once

#include <QImage>
#include <QRect>

#include <set>

// The distinct colours of the image's rectangle, every second pixel of every
// second row: a picture drawn there has many, an empty area one or two.
// Text drawn antialiased on its field shows a few shades at least, where an
// empty field has one.
constexpr int kTextColours = 6;

inline int distinctColours(const QImage& image, const QRect& area)
{
    std::set<QRgb> colours;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); y += 2)
        for (int x = inside.left(); x <= inside.right(); x += 2)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}
