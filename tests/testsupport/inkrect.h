#pragma once

#include <QImage>
#include <QRect>

// The rectangle of the image's pixels that differ from its top-left corner,
// the background a widget's text is drawn on.
inline QRect inkAgainstCorner(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                ink |= QRect(x, y, 1, 1);
    return ink;
}
