/*
 * Renders the box's look ahead of painting: a move, a resize or a direct call refreshes the frame
 * rectangle, draws the background and then the frame into one pixmap, and paint events only copy
 * that pixmap. The setters for the fill picture, margins and junctions change data without
 * rendering, so a change shows only after the next paintFrame.
 */
#include "common/widgets/hvframebox.h"

#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvstyle.h"
#include "common/widgets/hvwidgetutils.h"

#include <QPainter>

HVFrameBox::HVFrameBox(QWidget* parent, const char* name, const QString& pixmapName)
    : QWidget(parent), mPixmapName(pixmapName)
{
    if (name)
        setObjectName(name);
    updateFrameRect();
}

void HVFrameBox::updateFrameRect()
{
    // With the deltas 0, 0, -1, -1 a box of 100 by 50 gets a frame rectangle of 99 by 49.
    mFrameRect = rect().adjusted(mFrameDeltas.left(), mFrameDeltas.top(), mFrameDeltas.right(),
                                 mFrameDeltas.bottom());
}

void HVFrameBox::drawBackground(QPainter& painter)
{
    HVWidgetUtils::tileParentBackground(painter, this, rect());
    if (HVStyle* style = HVStyle::instance())
        style->drawFrameBoxBackground(painter, this);
}

void HVFrameBox::drawFrame(QPainter& painter)
{
    if (HVStyle* style = HVStyle::instance())
        style->drawTJunction(painter, this);
}

void HVFrameBox::paintFrame(bool repaint)
{
    updateFrameRect();
    if (width() <= 0 || height() <= 0)
        return;
    mRendered = QPixmap(size());
    mRendered.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the finished pixmap is handed on.
        QPainter painter(&mRendered);
        drawBackground(painter);
        drawFrame(painter);
    }
    HVWidgetUtils::setBackgroundPixmap(this, mRendered);
    if (repaint)
        update();
}

void HVFrameBox::handleResize()
{
    paintFrame(true);
}

void HVFrameBox::paintEvent(QPaintEvent* event)
{
    if (!mRendered.isNull())
        QPainter(this).drawPixmap(0, 0, mRendered);
}

void HVFrameBox::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // A move changes which part of the parent's background lies behind the box, so the old
    // rendering no longer fits.
    paintFrame(true);
}

void HVFrameBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    paintFrame(true);
    emit resized();
}

bool HVFrameBox::loadPixmap(const QString& name, int kind)
{
    return HVPaintUtils::getPixmap(name, kind, mFillPixmap, this);
}

void HVFrameBox::setContentMargins(int left, int top, int right, int bottom)
{
    mContentMargins = QMargins(left, top, right, bottom);
    updateFrameRect();
}

void HVFrameBox::addJunction(QWidget* upper, QWidget* lower)
{
    // The pointers are guarded: a deleted child leaves null in its pair.
    mJunctions.append(Junction(upper, lower));
}

#include "moc_hvframebox.cpp"
