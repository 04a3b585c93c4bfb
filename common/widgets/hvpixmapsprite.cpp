/*
 * Shows one picture on a canvas through a cache: the setters record the source and the size,
 * render() builds the cached pixmap from them, and paint() draws it. Changing the name or the
 * target size clears the rendered flag, and the next paint then rebuilds the cache first. A
 * picture handed in directly goes into the cache at once.
 */
#include "common/widgets/hvpixmapsprite.h"

#include "common/kernel/hvpaintutils.h"

#include <QPainter>
#include <QTransform>

HVPixmapSprite::HVPixmapSprite(HVCanvasContainer* container, HVDataSource* dataSource, int elementIndex)
    : HVCanvasItem(container, dataSource, elementIndex)
{
}

void HVPixmapSprite::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!isRendered() || !hasCache())
        renderGuarded();
    // Painting uses item coordinates, whose origin is pos(), so the picture is shifted by the
    // difference: with getX() 110 and pos().x() 100 it lands at 10. Without a cache even after
    // rendering, nothing is drawn.
    if (hasCache())
        painter->drawPixmap(QPointF(getX() - pos().x(), getY() - pos().y()), cache());
}

QSize HVPixmapSprite::baseSize() const
{
    if (hasCache())
        return getPixmap().size();
    // Not rendered yet: the size it will render at, so that a rescale before
    // the first render does not shrink it to nothing.
    if (mTargetWidth != 0)
        return QSize(mTargetWidth, mTargetHeight);
    // The natural size is -1 until a picture is known, which counts as 0 here.
    return QSize(std::max(mNaturalWidth, 0), std::max(mNaturalHeight, 0));
}

void HVPixmapSprite::takeSize(int width, int height)
{
    if (!mTiled)
        setItemSize(width, height);
}

void HVPixmapSprite::setPixmapName(const QString& name, int kind, bool render)
{
    mPixmapName = name;
    mImageKind = kind;
    setRendered(false);
    clearWrittenTexts();
    QPixmap picture;
    HVPaintUtils::getPixmap(name, kind, picture);
    mNaturalWidth = picture.width();
    mNaturalHeight = picture.height();
    if (mTargetWidth != 0)
        takeSize(mTargetWidth, mTargetHeight);
    else
        takeSize(mNaturalWidth, mNaturalHeight);
    if (render)
        repaint();
}

void HVPixmapSprite::setPixmap(const QPixmap& pixmap, bool render)
{
    clearWrittenTexts();
    takePixmap(pixmap, render);
}

void HVPixmapSprite::setWrittenPixmap(const QPixmap& pixmap, const WrittenText& line, QRgb colour, bool render)
{
    clearWrittenTexts();
    // The line is written on a copy, so the caller's picture stays as it was.
    QPixmap picture = pixmap.copy();
    if (!picture.isNull())
        writeText(picture, line, colour);
    takePixmap(picture, render);
}

void HVPixmapSprite::takePixmap(const QPixmap& pixmap, bool render)
{
    // Kept beside the cache, because render() replaces the cache with a turned picture and must
    // start from the unturned one.
    mGivenPixmap = pixmap;
    setCache(pixmap);
    mNaturalWidth = pixmap.width();
    mNaturalHeight = pixmap.height();
    takeSize(mNaturalWidth, mNaturalHeight);
    if (render)
        repaint();
}

void HVPixmapSprite::setScaledSize(int width, int height, double factor)
{
    // The scaled picture is found by its target size alone: the same size
    // shows the same picture whatever the factor.
    if (width != mTargetWidth || height != mTargetHeight)
        setRendered(false);
    mTargetWidth = width;
    mTargetHeight = height;
    mScaleFactor = factor;
    setItemSize(width, height);
}

void HVPixmapSprite::setScaleFactor(double factor)
{
    // The cast cuts off fractions: a natural width of 25 at factor 0.5 gives a target of 12. A
    // target width of 0 means no target to render().
    setScaledSize(static_cast<int>(mNaturalWidth * factor), static_cast<int>(mNaturalHeight * factor), factor);
}

void HVPixmapSprite::setSize(int width, int height)
{
    if (mTiled && QSize(width, height) != QSize(getWidth(), getHeight())) {
        setRendered(false);
        setItemSize(width, height);
        repaint();
        return;
    }
    // Without tiling only the item's size changes; the next render() sets it back to the picture's
    // size.
    setItemSize(width, height);
}

void HVPixmapSprite::render()
{
    if (mTiled) {
        // At least 1 by 1, so that there is a pixmap to paint on. If the picture cannot be loaded,
        // the cache stays transparent.
        QPixmap tiled(std::max(getWidth(), 1), std::max(getHeight(), 1));
        tiled.fill(Qt::transparent);
        QPixmap picture;
        if (HVPaintUtils::getPixmap(mPixmapName, mImageKind, picture)) {
            QPainter painter(&tiled);
            painter.drawTiledPixmap(tiled.rect(), picture);
        }
        setCache(tiled);
        setRendered(true);
        return;
    }
    // The given picture itself, so that a turn is never applied twice.
    QPixmap picture = mGivenPixmap;
    // A target size goes first, then the name; the given picture is shown only when neither is
    // set.
    if (mTargetWidth != 0)
        HVPaintUtils::getScaledPixmap(mPixmapName, mTargetWidth, mTargetHeight, mScaleFactor, mImageKind, picture);
    else if (!mPixmapName.isEmpty())
        HVPaintUtils::getPixmap(mPixmapName, mImageKind, picture);
    // Turning changes the bounding size, which the item then takes: 40 by 20 turned by 90 degrees
    // becomes 20 by 40.
    if (rotation() != 0)
        picture = picture.transformed(QTransform().rotate(rotation()));
    setCache(picture);
    setItemSize(picture.width(), picture.height());
    setRendered(true);
}
