/*
 * A canvas item whose size follows the number it shows: setNumber stores value and suffix and
 * resizes the item, and paint works from them.
 */
#pragma once

#include "common/widgets/hvcanvasitem.h"

#include <QPoint>
#include <QString>

// A number made of digit pictures ("<prefix>_<digit>_<suffix>"): 9 pixels
// per digit by 17.
class HVNumberSprite : public HVCanvasItem
{
public:
    static constexpr int kRtti = 1008;

    HVNumberSprite(HVCanvasContainer* container, HVDataSource* dataSource, int elementIndex,
                   const QString& prefix = QString());

    int rtti() const override { return kRtti; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    bool isHittable() const override { return false; }
    QSize baseSize() const override { return QSize(getWidth(), getHeight()); }

    // Pass a real QString as suffix: a bare string literal converts to bool first and would pick
    // the overload below.
    void setNumber(int value, const QString& suffix, bool render);
    // The "green" digits or the plain ones.
    void setNumber(int value, bool green, bool render);
    int value() const { return mValue; }
    const QPoint& getOffset() const { return mOffset; }
    void setOffset(const QPoint& offset) { mOffset = offset; }
    void setTag(int tag) { mTag = tag; }
    int tag() const { return mTag; }

private:
    // Starts at -1 so that a first setNumber(0) counts as a change.
    int mValue = -1;
    QPoint mOffset;
    int mTag = 0;
    QString mPrefix;
    QString mSuffix;
};
