/*
 * Puts the picture into the palette's Window brush, which tiles it, and turns on automatic
 * filling, without which a child widget would not paint that brush.
 */
#include "client/ui/skinnedbackground.h"

#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"

#include <QPalette>
#include <QPixmap>
#include <QWidget>

void setSkinnedBackground(QWidget* widget, const char* name)
{
    QPixmap pixmap;
    HVPaintUtils::getPixmap(name, HVPixmapFactory::kSkinImage, pixmap, widget);
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, QBrush(pixmap));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
