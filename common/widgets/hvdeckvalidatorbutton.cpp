/*
 * Makes a picture button keep one face for normal, pressed and hover states, and turns a click
 * into a signal that carries the button's stored text.
 */
#include "common/widgets/hvdeckvalidatorbutton.h"

HVDeckValidatorButton::HVDeckValidatorButton(QWidget* parent, const char* name) : HVPushButton(parent, name)
{
    setTextColor(Qt::black);
    setFontSize(10);
    connect(this, &QAbstractButton::clicked, this, &HVDeckValidatorButton::handleClick);
}

void HVDeckValidatorButton::setPixmapName(const char* name)
{
    HVPushButton::setPixmapName(name);
    setDownPixmap(facePixmap());
    setOverPixmap(facePixmap());
}

void HVDeckValidatorButton::handleClick()
{
    emit changeDisplayText(mDisplayText);
}

#include "moc_hvdeckvalidatorbutton.cpp"
