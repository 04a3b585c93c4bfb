/*
 * Finds pictures by name and paints frames, bars, fills and numbers from them. Most lookups go
 * through cachedPixmap, which asks Qt's application-wide pixmap cache first and runs a loader on a
 * miss; the loaders end in HVPixmapFactory with the skin name of the widget. The drawing methods
 * fetch their pieces this way and leave the stretching or tiling to fillWithPixmap. A missing
 * piece is a null pixmap of size zero, so it takes no room and paints nothing.
 */
#include "common/kernel/hvpaintutils.h"

#include "common/kernel/hvpixmapfactory.h"

#include <QPainter>
#include <QPixmapCache>

#include <cstdlib>

namespace {

constexpr const char* kTrimFrame = "trim";

// The nine pieces of a frame; a missing piece is empty.
struct FramePieces
{
    QPixmap ul, ur, ll, lr, top, left, bottom, right, fill;
};

using PieceLoader = bool (*)(const QString&, int, QPixmap&, const QWidget*);

// The loader decides between frame and mask lookup. Its result is ignored on purpose: a piece that
// is not found stays null, and paintFrame copes with that.
FramePieces loadFramePieces(const QString& baseName, int kind, const QWidget* widget, PieceLoader load)
{
    const QString pattern = baseName + "_%1";
    FramePieces pieces;
    load(pattern.arg("ul"), kind, pieces.ul, widget);
    load(pattern.arg("ur"), kind, pieces.ur, widget);
    load(pattern.arg("ll"), kind, pieces.ll, widget);
    load(pattern.arg("lr"), kind, pieces.lr, widget);
    load(pattern.arg("top"), kind, pieces.top, widget);
    load(pattern.arg("left"), kind, pieces.left, widget);
    load(pattern.arg("bottom"), kind, pieces.bottom, widget);
    load(pattern.arg("right"), kind, pieces.right, widget);
    load(pattern.arg("fill"), kind, pieces.fill, widget);
    return pieces;
}

// Masks have no edge widths of their own: the left edge is as wide as the
// upper-left corner, the right edge as the upper-right one.
void paintFrame(QPainter& painter, const QRect& rect, const FramePieces& p, bool drawFill, bool edgesFromCorners)
{
    // With 10 by 8 corners, a rectangle of 100 by 60 leaves a middle of 80 by 44. In a rectangle
    // smaller than its corners these turn negative, and fillWithPixmap then draws nothing.
    const int middleWidth = rect.width() - p.ul.width() - p.ur.width();
    const int middleHeight = rect.height() - p.ul.height() - p.ll.height();
    if (drawFill)
        HVPaintUtils::fillWithPixmap(painter, rect.left() + p.ul.width(), rect.top() + p.ul.height(), middleWidth,
                                     middleHeight, p.fill);
    const int leftWidth = edgesFromCorners ? p.ul.width() : p.left.width();
    const int rightWidth = edgesFromCorners ? p.ur.width() : p.right.width();
    HVPaintUtils::fillWithPixmap(painter, rect.left() + p.ul.width(), rect.top(), middleWidth, p.ul.height(), p.top);
    HVPaintUtils::fillWithPixmap(painter, rect.left(), rect.top() + p.ul.height(), leftWidth, middleHeight, p.left);
    // A rectangle lower than the right and left corners together puts the
    // bottom row right under the upper-right corner.
    int bottomY = rect.bottom() + 1 - p.ll.height();
    // With corners 8 high in a rectangle 12 high, the bottom row starts at top + 8 instead of top
    // + 4. The corners then do not overlap, but the lower ones reach down to top + 16, past the
    // rectangle.
    if (rect.height() - p.ur.height() < p.ll.height())
        bottomY = rect.top() + p.ur.height();
    // The bottom strip and the right edge reuse the middle sizes taken from the other corners, so
    // they meet their neighbours exactly when the corners are of equal size.
    HVPaintUtils::fillWithPixmap(painter, rect.left() + p.ll.width(), bottomY, middleWidth, p.ll.height(), p.bottom);
    HVPaintUtils::fillWithPixmap(painter, rect.right() + 1 - rightWidth, rect.top() + p.ur.height(), rightWidth,
                                 middleHeight, p.right);
    // The corners come last and so lie over the ends of the edges.
    painter.drawPixmap(rect.left(), rect.top(), p.ul);
    painter.drawPixmap(rect.right() + 1 - p.ur.width(), rect.top(), p.ur);
    painter.drawPixmap(rect.left(), bottomY, p.ll);
    painter.drawPixmap(rect.right() + 1 - p.lr.width(), bottomY, p.lr);
}

// The cached picture under the key, else loaded and cached when found.
template <class Loader>
bool cachedPixmap(const QString& key, QPixmap& pixmap, Loader load)
{
    if (QPixmapCache::find(key, &pixmap))
        return true;
    // A failed load is not cached, so the next call tries again.
    if (!load(pixmap))
        return false;
    QPixmapCache::insert(key, pixmap);
    return true;
}

// Filled in one call: chained, a "%2" in the name would take the width.
QString scaledKey(const QString& name, int width, int height)
{
    return QString("%1_%2_%3").arg(name.toLower(), QString::number(width), QString::number(height));
}

// The sign is dropped: -42 gives "42", as the number pictures have no minus.
QString digitsOf(int value)
{
    return QString::number(std::abs(value));
}

} // namespace

// Skin images get the skin's name appended, so that the same picture of two skins has two entries:
// "Button" in skin "Dark" gives "buttonDark". Card images get a fixed suffix, and the other kinds
// share the bare lower-case name.
QString HVPaintUtils::cacheKey(const QString& name, int kind, const QString& skinName)
{
    QString key = name.toLower();
    if (kind == HVPixmapFactory::kSkinImage)
        key += skinName;
    else if (kind == HVPixmapFactory::kCardImage)
        key += "_cardImage";
    return key;
}

// The skin name is resolved once, so that the cache key and the load agree on it. On failure the
// pixmap is emptied, which matters to callers such as drawNumber that reuse one variable for
// several pictures.
bool HVPaintUtils::getPixmap(const QString& name, int kind, QPixmap& pixmap, const QWidget* widget)
{
    const QString skinName = skinNameForWidget(widget);
    const bool found = cachedPixmap(cacheKey(name, kind, skinName), pixmap, [&](QPixmap& loaded) {
        return loadPixmapForSkin(name, kind, loaded, skinName);
    });
    if (!found)
        pixmap = QPixmap();
    return found;
}

// Uses the same cache key as getPixmap, so a picture loaded by either one serves both.
bool HVPaintUtils::getPixmapOrFile(const QString& name, int kind, QPixmap& pixmap, const QWidget* widget)
{
    const QString skinName = skinNameForWidget(widget);
    return cachedPixmap(cacheKey(name, kind, skinName), pixmap, [&](QPixmap& loaded) {
        return loadPixmapOrFile(name, kind, loaded, skinName);
    });
}

// Bypasses the pixmap cache; getScaledPixmap uses it so that just the scaled result is cached, not
// the original.
bool HVPaintUtils::loadPixmap(const QString& name, int kind, QPixmap& pixmap, const QWidget* widget)
{
    return loadPixmapForSkin(name, kind, pixmap, skinNameForWidget(widget));
}

bool HVPaintUtils::loadPixmapForSkin(const QString& name, int kind, QPixmap& pixmap, const QString& skinName)
{
    QImage image;
    if (!getImageForSkin(name, kind, image, skinName)) {
        pixmap = QPixmap();
        return false;
    }
    pixmap = QPixmap::fromImage(image);
    return true;
}

bool HVPaintUtils::getImage(const QString& name, int kind, QImage& image, const QWidget* widget)
{
    return getImageForSkin(name, kind, image, skinNameForWidget(widget));
}

bool HVPaintUtils::getImageForSkin(const QString& name, int kind, QImage& image, const QString& skinName)
{
    return HVPixmapFactory::instance()->loadImage(name.toLower(), kind, image, skinName);
}

// The name keeps its case here, while getImageForSkin passes it on in lower case.
bool HVPaintUtils::loadPixmapOrFile(const QString& name, int kind, QPixmap& pixmap, const QString& skinName)
{
    return HVPixmapFactory::instance()->loadPixmap(name, kind, pixmap, skinName);
}

bool HVPaintUtils::hasPixmap(const QString& name, int kind)
{
    return HVPixmapFactory::instance()->hasImage(name.toLower(), kind);
}

void HVPaintUtils::drawFrame(const QString& baseName, int kind, QPainter& painter, const QRect& rect,
                             const QWidget* widget, bool fill)
{
    const FramePieces pieces = loadFramePieces(baseName, kind, widget, &HVPaintUtils::getPixmap);
    // The "trim" frame never gets its middle filled, whatever the caller asks; drawFrameMask makes
    // no such exception.
    paintFrame(painter, rect, pieces, fill && baseName != kTrimFrame, false);
}

void HVPaintUtils::drawFrame(const QString& baseName, int kind, QPaintDevice* device, const QRect& rect,
                             const QWidget* widget, bool fill)
{
    // Opens a painter of its own, so no other painter may be active on the device; inside a
    // running paint, use the overload that takes the painter.
    QPainter painter(device);
    drawFrame(baseName, kind, painter, rect, widget, fill);
}

void HVPaintUtils::drawFrameMask(const QString& baseName, int kind, QPainter& painter, const QRect& rect,
                                 const QWidget* widget, bool fill)
{
    const FramePieces pieces = loadFramePieces(baseName, kind, widget, &HVPaintUtils::getPixmapOrFile);
    paintFrame(painter, rect, pieces, fill, true);
}

void HVPaintUtils::drawFrameMask(const QString& baseName, int kind, QPaintDevice* device, const QRect& rect,
                                 const QWidget* widget, bool fill)
{
    QPainter painter(device);
    drawFrameMask(baseName, kind, painter, rect, widget, fill);
}

void HVPaintUtils::drawHorizontalBar(const QString& left, const QString& centre, const QString& right, int kind,
                                     QPainter& painter, const QRect& rect, const QWidget* widget)
{
    QPixmap leftPiece, centrePiece, rightPiece;
    getPixmap(left, kind, leftPiece, widget);
    getPixmap(centre, kind, centrePiece, widget);
    getPixmap(right, kind, rightPiece, widget);
    drawHorizontalBar(leftPiece, centrePiece, rightPiece, painter, rect);
}

void HVPaintUtils::drawHorizontalBar(const QPixmap& left, const QPixmap& centre, const QPixmap& right,
                                     QPainter& painter, const QRect& rect)
{
    // In a width of 200 with ends of 12 and 15, the centre gets 173 and the right piece starts at
    // 185. In a width of 20 the centre would be -7 and is skipped, and the right piece starts at
    // 5, over the left one but still flush with the right side. The bar is as high as its left
    // piece; the rectangle's height is not used.
    const int centreWidth = rect.width() - left.width() - right.width();
    painter.drawPixmap(rect.topLeft(), left);
    fillWithPixmap(painter, rect.left() + left.width(), rect.top(), centreWidth, left.height(), centre);
    painter.drawPixmap(rect.left() + left.width() + centreWidth, rect.top(), right);
}

void HVPaintUtils::drawVerticalBar(const QString& top, const QString& centre, const QString& bottom, int kind,
                                   QPainter& painter, const QRect& rect, const QWidget* widget)
{
    QPixmap topPiece, centrePiece, bottomPiece;
    getPixmap(top, kind, topPiece, widget);
    getPixmap(centre, kind, centrePiece, widget);
    getPixmap(bottom, kind, bottomPiece, widget);
    drawVerticalBar(topPiece, centrePiece, bottomPiece, painter, rect);
}

void HVPaintUtils::drawVerticalBar(const QPixmap& top, const QPixmap& centre, const QPixmap& bottom,
                                   QPainter& painter, const QRect& rect)
{
    // Works as the horizontal bar does, turned by a quarter: the top piece sets the width of the
    // centre, and the rectangle's width is not used.
    const int centreHeight = rect.height() - top.height() - bottom.height();
    painter.drawPixmap(rect.topLeft(), top);
    fillWithPixmap(painter, rect.left(), rect.top() + top.height(), top.width(), centreHeight, centre);
    painter.drawPixmap(rect.left(), rect.top() + top.height() + centreHeight, bottom);
}

void HVPaintUtils::fillWithPixmap(QPainter& painter, const QRect& rect, const QPixmap& pixmap)
{
    // Frames and bars rely on this check, since their middle sizes can be zero or negative in a
    // small rectangle.
    if (pixmap.isNull() || rect.width() <= 0 || rect.height() <= 0)
        return;
    // A strip one pixel wide or high is stretched over the whole rectangle, in both directions;
    // anything larger is repeated at its own size.
    if (pixmap.width() == 1 || pixmap.height() == 1)
        painter.drawPixmap(rect, pixmap);
    else
        painter.drawTiledPixmap(rect, pixmap);
}

void HVPaintUtils::fillWithPixmap(QPainter& painter, int x, int y, int width, int height, const QPixmap& pixmap)
{
    fillWithPixmap(painter, QRect(x, y, width, height), pixmap);
}

void HVPaintUtils::tilePixmap(const QPixmap& source, QPixmap& target, int width, int height)
{
    // The target is replaced before the source is read, so the two must be different pixmaps. A
    // new pixmap has undefined contents, hence the transparent fill, which is also all that
    // remains for a null source.
    target = QPixmap(width, height);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    fillWithPixmap(painter, target.rect(), source);
}

// The width and height serve only as part of the cache key; the real size comes from the scale.
// Callers must keep them in step: a 400 by 200 picture at scale 0.5 belongs with 200 and 100.
bool HVPaintUtils::getScaledPixmap(const QString& name, int width, int height, double scale, int kind,
                                   QPixmap& pixmap, const QWidget* widget)
{
    return cachedPixmap(scaledKey(name, width, height), pixmap, [&](QPixmap& scaled) {
        QPixmap original;
        if (!loadPixmap(name, kind, original, widget))
            return false;
        scaled = original.transformed(QTransform::fromScale(scale, scale), Qt::SmoothTransformation);
        return true;
    });
}

bool HVPaintUtils::getScaledMask(const QString& name, int width, int height, double scale, int kind, QPixmap& mask,
                                 const QWidget* widget)
{
    return cachedPixmap(scaledKey(name, width, height), mask, [&](QPixmap& scaled) {
        QPixmap original;
        if (!loadPixmapOrFile(name, kind, original, skinNameForWidget(widget)))
            return false;
        // Unlike getScaledPixmap, the result has exactly the given size: what the scaled picture
        // does not cover stays transparent, and what reaches beyond is cut off.
        scaled = QPixmap(width, height);
        scaled.fill(Qt::transparent);
        QPainter painter(&scaled);
        painter.scale(scale, scale);
        painter.drawPixmap(0, 0, original);
        return true;
    });
}

// Joins the non-empty parts with underscores around the digit's place: "a" and "b" give "a_%1_b",
// and two empty texts give "%1".
QString HVPaintUtils::digitNamePattern(const QString& prefix, const QString& suffix)
{
    QString pattern;
    if (!prefix.isEmpty())
        pattern = prefix + "_";
    pattern += "%1";
    if (!suffix.isEmpty())
        pattern += "_" + suffix;
    return pattern;
}

void HVPaintUtils::drawNumber(int value, const QString& prefix, const QString& suffix, QPainter& painter,
                              const QPoint& centre)
{
    const QString pattern = digitNamePattern(prefix, suffix);
    QPixmap digit;
    // The picture of the digit 0 sets the size for the whole number, so the digits of a set should
    // be equally large.
    getPixmap(pattern.arg(0), HVPixmapFactory::kGeneralImage, digit);
    const QString digits = digitsOf(value);
    const int count = static_cast<int>(digits.size());
    const int left = centre.x() - count * digit.width() / 2;
    const int top = centre.y() - digit.height() / 2;
    // Starts at the last digit and moves left. Three digits 20 wide centred on 100 give left = 70
    // and a first x of 109. The step is a constant independent of the picture's width, so it must
    // suit the digit set in use.
    int x = left + count * digit.width() - digit.width() - 1;
    for (int i = count - 1; i >= 0; --i, x -= kDrawnDigitStep) {
        getPixmap(pattern.arg(digits[i]), HVPixmapFactory::kGeneralImage, digit);
        painter.drawPixmap(x, top, digit);
    }
}

void HVPaintUtils::numberPixmap(int value, QPixmap& pixmap, const QString& prefix, const QString& suffix)
{
    const QString pattern = digitNamePattern(prefix, suffix);
    // A single digit is returned as its own picture, in its own size; other values are composed in
    // fixed cells below.
    if (value >= 0 && value <= 9) {
        getPixmap(pattern.arg(value), HVPixmapFactory::kGeneralImage, pixmap);
        return;
    }
    const QString digits = digitsOf(value);
    cachedPixmap(pattern.arg(digits), pixmap, [&](QPixmap& number) {
        const int count = static_cast<int>(digits.size());
        number = QPixmap(count * kDigitCellWidth, kNumberHeight);
        number.fill(Qt::transparent);
        QPainter painter(&number);
        QPixmap digit;
        for (int i = 0; i < count; ++i) {
            // Fills the cells from the right: for 123, the 3 goes into the third cell first and
            // the 1 ends at x = 0. A digit without a picture leaves its cell transparent.
            getPixmap(pattern.arg(digits[count - 1 - i]), HVPixmapFactory::kGeneralImage, digit);
            painter.drawPixmap(number.width() - (i + 1) * kDigitCellWidth, 0, digit);
        }
        return true;
    });
}
