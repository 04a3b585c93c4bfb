#include "client/widgets/vxelementdisplay.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatbase.h"

#include <QLabel>
#include <QVBoxLayout>

VXElementDisplay::VXElementDisplay(QWidget* parent, const char* name, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    setObjectName(QString::fromLatin1(name ? name : ""));
}

void VXElementDisplay::setElement(int elementID)
{
    mElementID = elementID;
    if (!mNameLabel) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        mNameLabel = new QLabel(this);
        mNameLabel->setObjectName("elementName");
        // Names come from the match and from other players: never markup.
        mNameLabel->setTextFormat(Qt::PlainText);
        layout->addWidget(mNameLabel);
        layout->addStretch(1);
    }
    mNameLabel->setText(elementName());
}

QString VXElementDisplay::elementName() const
{
    if (mElementID == 0)
        return tr("Galaxy");
    const VXPlaymatBase* element = mDataSource ? mDataSource->getPlaymatElement(mElementID) : nullptr;
    return element ? element->getDisplayName() : tr("Element %1").arg(mElementID);
}
