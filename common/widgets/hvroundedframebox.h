#pragma once

#include "common/widgets/hvframebox.h"

#include <QColor>
#include <QString>

// A frame box with a header band, the skin picture "<base>_top", in which the
// style draws a title with the text engine, and an optional parchment fill
// under its fill picture.
class HVRoundedFrameBox : public HVFrameBox
{
    Q_OBJECT

public:
    using HVFrameBox::HVFrameBox;

    void setTitle(const QString& title) { mTitle = title; }
    const QString& title() const { return mTitle; }
    void setTitleColor(const QColor& colour) { mTitleColor = colour; }
    const QColor& titleColor() const { return mTitleColor; }
    void setTitleFace(int fontId) { mTitleFace = fontId; }
    int titleFace() const { return mTitleFace; }
    void setTitleSize(int pointSize) { mTitleSize = pointSize; }
    int titleSize() const { return mTitleSize; }
    // Our alignment numbers; left and vertically centred by default.
    void setTitleAlignment(int flags) { mTitleAlignment = flags; }
    int titleAlignment() const { return mTitleAlignment; }
    void setParchmentFill(bool fill) { mParchmentFill = fill; }
    bool parchmentFill() const { return mParchmentFill; }
    // The height of the header picture.
    int headerHeight() const;

private:
    QString mTitle;
    QColor mTitleColor = Qt::black;
    int mTitleFace = 2;
    int mTitleSize = 16;
    int mTitleAlignment = 65;
    bool mParchmentFill = false;
};
