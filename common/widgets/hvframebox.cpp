#include "common/widgets/hvframebox.h"

#include "common/kernel/hvpaintutils.h"

HVFrameBox::HVFrameBox(QWidget* parent, const QString& pixmapName) : QWidget(parent), mPixmapName(pixmapName)
{
}

bool HVFrameBox::loadPixmap(const QString& name, int kind)
{
    return HVPaintUtils::getPixmap(name, kind, mFillPixmap, this);
}

void HVFrameBox::setContentMargins(int left, int top, int right, int bottom)
{
    mContentMargins = QMargins(left, top, right, bottom);
}

void HVFrameBox::addJunction(QWidget* upper, QWidget* lower)
{
    mJunctions.append(Junction(upper, lower));
}
