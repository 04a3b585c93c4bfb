#pragma once

#include <QBitmap>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

class QPaintDevice;
class QPainter;
class QWidget;

// The drawing toolbox of the skinned user interface: named pictures through
// the pixmap factory and Qt's process-wide pixmap cache, frames and bars made
// of pieces, fills, scaled pictures and masks, and numbers made of digits.
class HVPaintUtils
{
public:
    HVPaintUtils() = delete;

    // The named picture of the kind (skin pictures for the widget's skin),
    // from the cache or else loaded and cached; false, leaving the output
    // empty, when no store has it.
    static bool getPixmap(const QString& name, int kind, QPixmap& pixmap, const QWidget* widget = nullptr);
    // The same cache, loaded on a miss through the factory's pixmap path with
    // its file fallback; a picture from the file is returned but reported as
    // not found, and not cached. The name is passed unchanged.
    static bool getPixmapOrFile(const QString& name, int kind, QPixmap& pixmap, const QWidget* widget = nullptr);

    // Uncached loaders.
    static bool loadPixmap(const QString& name, int kind, QPixmap& pixmap, const QWidget* widget = nullptr);
    static bool loadPixmapForSkin(const QString& name, int kind, QPixmap& pixmap, const QString& skinName);
    static bool getImage(const QString& name, int kind, QImage& image, const QWidget* widget = nullptr);
    static bool getImageForSkin(const QString& name, int kind, QImage& image, const QString& skinName);
    static bool loadPixmapOrFile(const QString& name, int kind, QPixmap& pixmap, const QString& skinName);

    // Whether some store would supply the name.
    static bool hasPixmap(const QString& name, int kind);

    // The cache key of a named picture.
    static QString cacheKey(const QString& name, int kind, const QString& skinName);

    // A frame of the nine pieces "<base>_ul" .. "<base>_fill" around the
    // rectangle; the centre only with the fill flag, never for "trim".
    static void drawFrame(const QString& baseName, int kind, QPainter& painter, const QRect& rect,
                          const QWidget* widget = nullptr, bool fill = true);
    static void drawFrame(const QString& baseName, int kind, QPaintDevice* device, const QRect& rect,
                          const QWidget* widget = nullptr, bool fill = true);
    // The same from masks; the edges take the corners' widths.
    static void drawFrameMask(const QString& baseName, int kind, QPainter& painter, const QRect& rect,
                              const QWidget* widget = nullptr, bool fill = true);
    static void drawFrameMask(const QString& baseName, int kind, QPaintDevice* device, const QRect& rect,
                              const QWidget* widget = nullptr, bool fill = true);

    // Bars of an end piece, a filled centre and the other end piece.
    static void drawHorizontalBar(const QString& left, const QString& centre, const QString& right, int kind,
                                  QPainter& painter, const QRect& rect, const QWidget* widget = nullptr);
    static void drawHorizontalBar(const QPixmap& left, const QPixmap& centre, const QPixmap& right,
                                  QPainter& painter, const QRect& rect);
    static void drawVerticalBar(const QString& top, const QString& centre, const QString& bottom, int kind,
                                QPainter& painter, const QRect& rect, const QWidget* widget = nullptr);
    static void drawVerticalBar(const QPixmap& top, const QPixmap& centre, const QPixmap& bottom,
                                QPainter& painter, const QRect& rect);

    // A pixmap 1 pixel wide or high is stretched over the rectangle, any
    // other is tiled from its top-left corner.
    static void fillWithPixmap(QPainter& painter, const QRect& rect, const QPixmap& pixmap);
    static void fillWithPixmap(QPainter& painter, int x, int y, int width, int height, const QPixmap& pixmap);
    // Makes the target width by height, filled from the source by that rule.
    static void tilePixmap(const QPixmap& source, QPixmap& target, int width, int height);

    // The named picture scaled by the factor, cached under the name and the
    // target size (the factor is not part of the key).
    static bool getScaledPixmap(const QString& name, int width, int height, double scale, int kind,
                                QPixmap& pixmap, const QWidget* widget = nullptr);
    // The named mask painted scaled into a width by height picture, cached
    // the same way; a mask only the file supplies is not used.
    static bool getScaledMask(const QString& name, int width, int height, double scale, int kind,
                              QPixmap& mask, const QWidget* widget = nullptr);

    // "<prefix>_%1_<suffix>", each part with its "_" only when not empty.
    static QString digitNamePattern(const QString& prefix, const QString& suffix);
    // The number's digits centred on the point.
    static void drawNumber(int value, const QString& prefix, const QString& suffix, QPainter& painter,
                           const QPoint& centre);
    // A digit's own picture, or for larger values 12 pixels per digit by 17,
    // cached under the pattern filled with the number.
    static void numberPixmap(int value, QPixmap& pixmap, const QString& prefix, const QString& suffix);

    static constexpr int kDigitCellWidth = 12;
    static constexpr int kNumberHeight = 17;
    static constexpr int kDrawnDigitStep = 8;
};
