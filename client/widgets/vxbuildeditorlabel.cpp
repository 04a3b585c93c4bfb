#include "client/widgets/vxbuildeditorlabel.h"

#include "common/kernel/hvpaintutils.h"
#include "common/widgets/hvwidgetutils.h"

#include <QPainter>

VXBuildEditorLabel::VXBuildEditorLabel(QWidget* parent, const char* name) : HVLabel(parent, name)
{
}

void VXBuildEditorLabel::drawBackground(QPainter& painter)
{
    // The labels sit in several levels of the editor; each continues the
    // panel's picture from where it lies in the panel.
    bool continued = false;
    for (const QWidget* ancestor = parentWidget(); ancestor && !continued; ancestor = ancestor->parentWidget()) {
        const QPixmap picture = HVWidgetUtils::backgroundPixmap(ancestor);
        if (picture.isNull())
            continue;
        painter.drawTiledPixmap(rect(), picture, mapTo(ancestor, QPoint(0, 0)));
        continued = true;
    }
    if (!continued)
        HVLabel::drawBackground(painter);
    QPixmap mask;
    if (HVPaintUtils::getPixmap(QStringLiteral("mask_50"), 0, mask, this))
        painter.drawTiledPixmap(rect(), mask);
}

#include "moc_vxbuildeditorlabel.cpp"
