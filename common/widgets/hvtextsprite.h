#pragma once

#include "common/widgets/hvcanvasitem.h"

#include <QColor>
#include <QPoint>
#include <QString>

// Marked-up text drawn by the text engine into a transparent picture of the
// item's size, which its owner gives it. The link areas of the text become
// the item's.
class HVTextSprite : public HVCanvasItem
{
public:
    static constexpr int kRtti = 1010;

    HVTextSprite(HVCanvasContainer* container, HVDataSource* dataSource, int elementIndex);

    int rtti() const override { return kRtti; }
    void render() override;
    QSize baseSize() const override { return QSize(0, 0); }

    // Each renders again only after a real change.
    void setText(const QString& text);
    void setTextFlags(int flags);
    void setTextRotation(int rotation);
    void setColor(const QColor& colour);
    void setFontId(int fontId);
    void setPointSize(int pointSize);
    const QString& text() const { return mText; }
    const QColor& color() const { return mColor; }
    int fontId() const { return mFontId; }
    int textFlags() const { return mTextFlags; }
    int pointSize() const { return mPointSize; }
    const QPoint& getOffset() const { return mOffset; }
    void setOffset(const QPoint& offset) { mOffset = offset; }
    int getTag() const { return mTag; }
    void setTag(int tag) { mTag = tag; }

private:
    template <typename T>
    void change(T& field, const T& value);

    QString mText;
    int mTextFlags = 0;
    int mTextRotation = 0;
    QColor mColor = Qt::black;
    int mFontId = 0;
    int mPointSize = 0;
    QPoint mOffset;
    int mTag = 0;
};
