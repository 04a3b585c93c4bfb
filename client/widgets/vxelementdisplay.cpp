/*
 * Builds an element's side panel as one column and paints its background. setDataSource has to
 * come before setElement, which hands the source on to the modification list.
 */
#include "client/widgets/vxelementdisplay.h"

#include "client/widgets/vxmodificationlist.h"
#include "common/widgets/hvwidgetutils.h"

#include <QPainter>
#include <QVBoxLayout>

VXElementDisplay::VXElementDisplay(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : HVLabel(parent, name, flags)
{
}

void VXElementDisplay::setElement(int elementID)
{
    mElementID = elementID;
    mLayout = new QVBoxLayout(this);
    mLayout->setContentsMargins(0, 0, 0, 0);
    buildContents();
    // The stretch takes up the spare height and keeps the list at the bottom.
    mLayout->addStretch(1);
    mModificationList = new VXModificationList(this, "relatedElementList");
    mModificationList->setDataSource(mDataSource);
    mModificationList->setElementID(elementID);
    mModificationList->setFixedHeight(kModificationListHeight);
    mLayout->addWidget(mModificationList);
    updateBackground();
}

void VXElementDisplay::refreshModifications()
{
    // Does nothing until setElement has made the list.
    if (mModificationList)
        mModificationList->populate();
}

void VXElementDisplay::updateBackground()
{
    QPixmap pixmap;
    if (getBackgroundPixmap(pixmap))
        HVWidgetUtils::setBackgroundPixmap(this, pixmap);
}

void VXElementDisplay::drawBackground(QPainter& painter)
{
    // Black goes first, as the picture is drawn unscaled and may leave part of the panel
    // uncovered.
    painter.fillRect(rect(), Qt::black);
    const QPixmap picture = HVWidgetUtils::backgroundPixmap(this);
    if (!picture.isNull())
        painter.drawPixmap(0, 0, picture);
}

#include "moc_vxelementdisplay.cpp"
