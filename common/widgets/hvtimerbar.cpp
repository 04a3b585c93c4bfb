/*
 * Lays the clock out as a box of fixed width at the left and gives the rest of the widget to a
 * bar. The base class supplies the time, the text and the clock pieces, barRect the bar's place,
 * and the style paints the bar itself.
 */
#include "common/widgets/hvtimerbar.h"

#include "common/kernel/hvstyle.h"
#include "common/widgets/hvwidgetutils.h"

#include <QPainter>

HVTimerBar::HVTimerBar(QWidget* parent, const char* name) : HVTimer(parent, name) {}

void HVTimerBar::applyStyleHeight()
{
    if (HVStyle* style = HVStyle::instance())
        setFixedHeight(style->timerBarHeight(this));
}

QRect HVTimerBar::barRect() const
{
    const ClockPieces pieces = clockPieces();
    // With end pieces 6 wide, the bar starts at 6 + 30 + 6 + 2 = 44, the 2 being the gap after the
    // box.
    const int left = pieces.left.width() + kClockWidth + pieces.right.width() + 2;
    return QRect(left, 0, std::max(width() - left, 0), height());
}

void HVTimerBar::drawBackground(QPainter& painter)
{
    HVWidgetUtils::tileBackground(painter, this, rect());
    const ClockPieces pieces = clockPieces();
    // Centres the clock pieces in the widget's height: 20 high in 24 gives a top of 2.
    const int top = (height() - pieces.left.height()) / 2;
    painter.drawPixmap(0, top, pieces.left);
    if (!pieces.middle.isNull())
        painter.drawTiledPixmap(QRect(pieces.left.width(), top, kClockWidth, pieces.middle.height()), pieces.middle);
    painter.drawPixmap(pieces.left.width() + kClockWidth, top, pieces.right);
    HVStyle* style = HVStyle::instance();
    if (!style)
        return;
    const QRect bar = barRect();
    style->timerBarHook(painter, bar, this, plainClockPixmaps());
    // Without a maximum or with no time left the second hook is not called.
    if (maxTime() > 0 && curTime() > 0)
        style->spareHook(painter, bar, this, plainClockPixmaps(), timeFraction());
}

void HVTimerBar::drawEngineText(QPaintDevice* device)
{
    drawClockText(device, QRect(4, 0, kClockWidth, height()));
}

#include "moc_hvtimerbar.cpp"
