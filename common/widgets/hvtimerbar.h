#pragma once

#include "common/widgets/hvtimer.h"

// A clock with a bar beside it whose fill the style draws in proportion to
// the time left.
class HVTimerBar : public HVTimer
{
    Q_OBJECT

public:
    // The width of the clock box's middle.
    static constexpr int kClockWidth = 30;

    HVTimerBar(QWidget* parent, const char* name);

    // Fixed to the style's timer-bar height.
    void applyStyleHeight();
    // The bar's rectangle beside the clock box.
    QRect barRect() const;

protected:
    void drawBackground(QPainter& painter) override;
    void drawEngineText(QPaintDevice* device) override;
};
