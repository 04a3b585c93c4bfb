#pragma once

#include "common/widgets/hvcanvasitem.h"

#include <QPixmap>
#include <QString>

// A canvas item showing a named or given picture, optionally scaled to a
// target size, tiled across the item or turned. Invisible to the view's hit
// test unless its owner makes it hittable.
class HVPixmapSprite : public HVCanvasItem
{
public:
    static constexpr int kRtti = 1004;

    HVPixmapSprite(HVCanvasContainer* container, HVDataSource* dataSource, int elementIndex);

    int rtti() const override { return kRtti; }
    // Renders whenever not rendered or without a cache, then draws the cache.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    bool isHittable() const override { return mHittable; }
    void render() override;
    // The cache's size; before the first render the target size, else the
    // natural size.
    QSize baseSize() const override;

    // Stores the name and learns the picture's natural size; unless tiled
    // the item takes the target size when one is set, else that size.
    void setPixmapName(const QString& name, int kind, bool render);
    // The picture itself, into the cache; the rendered flag stays.
    void setPixmap(const QPixmap& pixmap, bool render);
    // A copy of the picture with the line written on it in the colour.
    void setWrittenPixmap(const QPixmap& pixmap, const WrittenText& line, QRgb colour, bool render);
    // A new target size renders again.
    void setScaledSize(int width, int height, double factor);
    void setScaleFactor(double factor);
    // A tiled sprite renders again when its size changes.
    void setSize(int width, int height);
    void setTiled(bool tiled) { mTiled = tiled; }
    void setHittable(bool hittable) { mHittable = hittable; }
    const QString& pixmapName() const { return mPixmapName; }
    QSize naturalSize() const { return QSize(mNaturalWidth, mNaturalHeight); }

protected:
    // Resizes the item to the picture unless tiled.
    void takeSize(int width, int height);
    void takePixmap(const QPixmap& pixmap, bool render);
    int imageKind() const { return mImageKind; }

private:
    QString mPixmapName;
    int mImageKind = 0;
    int mTargetWidth = 0;
    int mTargetHeight = 0;
    double mScaleFactor = 0;
    int mNaturalWidth = -1;
    int mNaturalHeight = -1;
    bool mTiled = false;
    bool mHittable = false;
    QPixmap mGivenPixmap;
};
