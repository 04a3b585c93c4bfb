#pragma once

#include "client/kernel/vxplaymatbase.h"
#include "common/include/hvipolkeyarray.h"

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>

class HVTextSprite;

// A piece of text on a canvas that can move along a timed path and change
// its colour and point size over time, and delete itself when that is over:
// the floating texts over the galaxy map and the figures of the battle view.
class VXPlaymatText : public VXPlaymatBase
{
    Q_OBJECT

public:
    static constexpr int kFontId = 1;
    static constexpr int kZ = 100;

    VXPlaymatText(QObject* parent, const char* name);
    ~VXPlaymatText() override;

    void layoutSprites() override;
    QPoint getPosition() const override;
    void advance() override;

    void setText(const QString& text);
    void setColor(const QColor& colour) { mColor = colour; }
    void setPointSize(int pointSize) { mPointSize = pointSize; }
    void setFlags(int flags) { mFlags = flags; }
    void setSize(const QSize& size) { mSize = size; }
    void setPosition(const QPoint& position) { mPosition = position; }
    void setClampMode(int mode) { mClampMode = mode; }
    void setDeleteWhenDone(bool deleteWhenDone) { mDeleteWhenDone = deleteWhenDone; }
    void setWrapWidth(int width) { mWrapWidth = width; }
    QSize measureText() const;
    void addPathPoint(float seconds, const QPoint& target);
    void clearPath() { mPath.clear(); }
    void addColorKey(float seconds, const QColor& colour);
    void addPointSizeKey(float seconds, float size);
    bool isAnimating() const { return mAnimating; }
    HVTextSprite* getTextSprite() const { return mTextSprite; }

private:
    void startTracks();

    HVTextSprite* mTextSprite = nullptr;
    QString mText;
    QColor mColor = Qt::white;
    int mPointSize = 12;
    int mFlags = 0x44;
    QSize mSize{-1, -1};
    QPoint mPosition;
    int mClampMode = 1;
    int mWrapWidth = 150;
    double mTime = 0.0;
    bool mAnimating = false;
    bool mDeleteWhenDone = false;
    HVIPolKeyArray<float> mPointSizeKeys;
    HVIPolKeyArray<QColor> mColorKeys;
    HVIPolKeyArray<QPoint> mPath;
};
