/*
 * Turns a number of seconds into clock text and paints it over a skinned background. setCurTime
 * stores the time and hands the formatted text to the label; painting then draws the three clock
 * pieces in drawBackground and the text in drawEngineText. The maximum matters only for
 * timeFraction and for the immediate repaint.
 */
#include "common/widgets/hvtimer.h"

#include "common/kernel/hvpaintutils.h"
#include "common/widgets/hvwidgetutils.h"

#include <QPainter>

HVTimer::HVTimer(QWidget* parent, const char* name) : HVLabel(parent, name)
{
    setMargin(5);
    setFontSize(9);
    setUseTextEngine(true);
}

double HVTimer::timeFraction() const
{
    // The cast keeps the fraction, 30 of 120 seconds being 0.25 and not 0. The result is not
    // clamped: a time above the maximum gives more than 1.
    return mMaxTime > 0 ? double(mCurTime) / mMaxTime : 0.0;
}

QString HVTimer::formatTime(int seconds) const
{
    // A time that ran out or was passed below zero shows as an empty clock:
    // the arithmetic below would put a minus sign among the digits.
    if (seconds <= 0)
        return "00:00";
    int minutes = seconds > 59 ? seconds / 60 : 0;
    int hours = 0;
    if (minutes > 59) {
        hours = minutes / 60;
        minutes %= 60;
    }
    // For 3725 seconds, 62 minutes become 1 hour and 2 minutes, which leaves 5 seconds and gives
    // "1:02:05"; 75 seconds give "01:15".
    const int rest = seconds - 60 * minutes - 3600 * hours;
    const QString clock = QString("%1:%2").arg(minutes, 2, 10, QChar('0')).arg(rest, 2, 10, QChar('0'));
    return hours > 0 ? QString("%1:%2").arg(hours).arg(clock) : clock;
}

void HVTimer::setMaxTime(int seconds)
{
    mMaxTime = seconds;
    update();
}

void HVTimer::setCurTime(int seconds)
{
    mCurTime = seconds;
    setText(formatTime(seconds));
    // With a maximum set, the widget is painted at once instead of at the next pass of the event
    // loop.
    if (mMaxTime > 0)
        repaint();
}

HVTimer::ClockPieces HVTimer::clockPieces() const
{
    const QString pattern = mPlainClockPixmaps ? "clock_%1" : "clock_21_%1";
    ClockPieces pieces;
    HVPaintUtils::getPixmap(pattern.arg("left"), 0, pieces.left, this);
    HVPaintUtils::getPixmap(pattern.arg("middle"), 0, pieces.middle, this);
    HVPaintUtils::getPixmap(pattern.arg("right"), 0, pieces.right, this);
    return pieces;
}

void HVTimer::drawBackground(QPainter& painter)
{
    HVWidgetUtils::tileBackground(painter, this, rect());
    const ClockPieces pieces = clockPieces();
    painter.drawPixmap(0, 0, pieces.left);
    // The middle fills what the end pieces leave; on a widget too narrow for both it drops out,
    // and the right piece follows the left one directly.
    const int middleWidth = width() - pieces.left.width() - pieces.right.width();
    if (!pieces.middle.isNull() && middleWidth > 0)
        painter.drawTiledPixmap(QRect(pieces.left.width(), 0, middleWidth, pieces.middle.height()), pieces.middle);
    painter.drawPixmap(pieces.left.width() + std::max(middleWidth, 0), 0, pieces.right);
}

void HVTimer::drawClockText(QPaintDevice* device, const QRect& area)
{
    if (!text().isEmpty())
        drawTextWithEngine(device, area, Qt::black);
}

void HVTimer::drawEngineText(QPaintDevice* device)
{
    drawClockText(device, rect().adjusted(6, 0, -4, 0));
}

#include "moc_hvtimer.cpp"
