/*
 * Makes a widget black through the Window role of its own palette; auto-fill is switched on
 * because a child widget otherwise does not paint that role itself.
 */
#include "client/widgets/blackbackground.h"

#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"

#include <QPalette>
#include <QPixmap>
#include <QWidget>

void setBlackBackground(QWidget* widget)
{
    QPixmap black;
    HVPaintUtils::getPixmap(QStringLiteral("black"), HVPixmapFactory::kGeneralImage, black);
    QPalette colours = widget->palette();
    if (black.isNull())
        colours.setColor(QPalette::Window, Qt::black);
    else
        colours.setBrush(QPalette::Window, QBrush(black));
    widget->setPalette(colours);
    widget->setAutoFillBackground(true);
}
