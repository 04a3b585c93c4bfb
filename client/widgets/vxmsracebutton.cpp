/*
 * Draws a race button in layers: the background, a base picture for the button's state, the race's
 * picture and the label text on top.
 */
#include "client/widgets/vxmsracebutton.h"

#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"

#include <QPainter>

VXMSRaceButton::VXMSRaceButton(QWidget* parent, const char* name) : HVPushButton(parent, name) {}

void VXMSRaceButton::setRacePixmapName(const QString& name)
{
    mRacePixmapName = name;
    update();
}

QString VXMSRaceButton::baseName() const
{
    // Tested before the mouse, so a pressed or checked button keeps its down picture while
    // hovered.
    if (isDown() || isChecked())
        return "button_race_base_down";
    if (underMouse())
        return "button_race_base_over";
    return "button_race_base";
}

void VXMSRaceButton::drawButton(QPainter& painter)
{
    drawBackground(painter);
    QPixmap picture;
    if (HVPaintUtils::getPixmap(baseName(), HVPixmapFactory::kGeneralImage, picture, this))
        painter.drawPixmap(0, 0, picture);
    // The picture variable is reused, so it is drawn again only if the race's own picture was
    // loaded.
    if (!mRacePixmapName.isEmpty() &&
        HVPaintUtils::getPixmap(mRacePixmapName, HVPixmapFactory::kGeneralImage, picture, this))
        painter.drawPixmap(0, 0, picture);
    drawLabelText(painter);
}

#include "moc_vxmsracebutton.cpp"
