/*
 * Renders a label off screen. paintPixmap() clears a buffer, draws background and contents into
 * it, lets the engine add its text and sets the result as the widget's background, so paintEvent()
 * merely copies the buffer. Moves and resizes lead back to paintPixmap() unless switched off.
 */
#include "common/widgets/hvlabeldb.h"

#include "common/widgets/hvwidgetutils.h"

#include <QPainter>

HVLabelDB::HVLabelDB(QWidget* parent, const char* name) : HVLabel(parent, name)
{
}

void HVLabelDB::paintPixmap()
{
    if (width() <= 0 || height() <= 0)
        return;
    // Only a null buffer is allocated here; a new size is taken up by handleResize() or
    // resizeEvent().
    if (mBuffer.isNull())
        mBuffer = QPixmap(size());
    mBuffer.fill(Qt::transparent);
    {
        // The scope ends this painter before drawEngineText() gets the pixmap, as Qt allows one
        // active painter per device.
        QPainter painter(&mBuffer);
        painter.setFont(font());
        drawBackground(painter);
        drawContents(painter);
    }
    drawEngineText(&mBuffer);
    HVWidgetUtils::setBackgroundPixmap(this, mBuffer);
    update();
}

void HVLabelDB::handleResize()
{
    if (mBuffer.size() != size())
        mBuffer = QPixmap(size());
    paintPixmap();
    repaint();
}

void HVLabelDB::drawBackground(QPainter& painter)
{
    if (!HVWidgetUtils::tileParentBackground(painter, this, rect()))
        painter.fillRect(rect(), palette().color(backgroundRole()));
}

void HVLabelDB::paintEvent(QPaintEvent* event)
{
    if (!mBuffer.isNull())
        QPainter(this).drawPixmap(0, 0, mBuffer);
}

void HVLabelDB::moveEvent(QMoveEvent* event)
{
    HVLabel::moveEvent(event);
    // The background continues the parent's, so it depends on where the label stands.
    if (mRepaintOnMove)
        paintPixmap();
}

void HVLabelDB::resizeEvent(QResizeEvent* event)
{
    HVLabel::resizeEvent(event);
    if (mRepaintOnResize) {
        mBuffer = QPixmap(size());
        paintPixmap();
    }
}

#include "moc_hvlabeldb.cpp"
