#pragma once

#include "common/widgets/hvframebox.h"

#include <QColor>
#include <QPixmap>
#include <QString>

class HVLabel;

// A frame box with a header band, the skin picture "<base>_top", in which the
// style draws a title with the text engine, and an optional parchment fill
// under its fill picture. Greyed out, it shows a grey overlay over its look.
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
    // The height of the header picture; screens put a spacer of it at the
    // top of the box's layout.
    int headerHeight() const;
    int topHeight() const { return headerHeight(); }
    // Greying out builds the overlay over the box's current look, again on
    // every resize; switched off, the overlay hides.
    void setGrayedOut(bool grayedOut);
    bool isGrayedOut() const { return mGrayedOut; }
    HVLabel* overlay() const { return mOverlay; }

protected:
    void drawBackground(QPainter& painter) override;
    void drawFrame(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString mTitle;
    QColor mTitleColor = Qt::black;
    int mTitleFace = 2;
    int mTitleSize = 16;
    int mTitleAlignment = 65;
    bool mParchmentFill = false;
    bool mGrayedOut = false;
    HVLabel* mOverlay = nullptr;
    QPixmap mOverlayPixmap;
    // Showing and grabbing the box deliver its pending resize, which must not
    // build the overlay again meanwhile.
    bool mBuildingOverlay = false;

    void buildOverlay();
};
