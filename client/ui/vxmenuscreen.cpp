#include "client/ui/vxmenuscreen.h"

#include "client/kernel/vxstyle.h"

#include <QPalette>

VXMenuScreen::VXMenuScreen(QWidget* parent, const char* name) : HVScreen(parent, name) {}

void VXMenuScreen::setPreloadOnBuild(bool preload)
{
    mPreloadOnBuild = preload;
    mDataReady = false;
}

void VXMenuScreen::buildScreen()
{
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::black);
    setPalette(background);
    setAutoFillBackground(true);
}

QString VXMenuScreen::skinName() const
{
    return VXStyle::kSkin;
}
