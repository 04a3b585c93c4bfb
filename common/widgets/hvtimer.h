#pragma once

#include "common/widgets/hvlabel.h"

// A small skinned clock: a number of seconds as clock text ("mm:ss", or
// "h:mm:ss" from an hour on) on the three-piece clock picture. It never
// counts down itself: its owner sets the maximum and the current time.
class HVTimer : public HVLabel
{
    Q_OBJECT

public:
    HVTimer(QWidget* parent, const char* name);

    int maxTime() const { return mMaxTime; }
    int curTime() const { return mCurTime; }
    // The current time over the maximum; 0 without a maximum.
    double timeFraction() const;
    // "clock_left" and its siblings instead of "clock_21_left".
    void setPlainClockPixmaps(bool plain) { mPlainClockPixmaps = plain; }
    bool plainClockPixmaps() const { return mPlainClockPixmaps; }
    // The clock text of the seconds; no time left (0 or less) is "00:00".
    virtual QString formatTime(int seconds) const;

public slots:
    void setMaxTime(int seconds);
    void setCurTime(int seconds);

protected:
    void drawBackground(QPainter& painter) override;
    void drawEngineText(QPaintDevice* device) override;

    // The left, middle and right clock pieces.
    struct ClockPieces
    {
        QPixmap left;
        QPixmap middle;
        QPixmap right;
    };
    ClockPieces clockPieces() const;
    // The clock text in black inside the rectangle.
    void drawClockText(QPaintDevice* device, const QRect& area);

private:
    int mMaxTime = 0;
    int mCurTime = 0;
    bool mPlainClockPixmaps = false;
};
