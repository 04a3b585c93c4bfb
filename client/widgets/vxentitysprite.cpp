#include "client/widgets/vxentitysprite.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatentity.h"

#include <QPainter>

namespace {

struct SizeMode {
    QSize sprite;
    int portrait;
    int portraitY;
    int shipX;
    int personaX;
};

constexpr SizeMode kSizeModes[] = {
    {{68, 64}, 48, 3, 9, 6},
    {{47, 45}, 32, 0, 7, 3},
    {{39, 26}, 24, 0, 7, 3},
};

const SizeMode& sizeModeOf(int mode)
{
    return kSizeModes[mode >= 0 && mode <= 2 ? mode : 0];
}

} // namespace

VXEntitySprite::VXEntitySprite(HVCanvasContainer* container, HVDataSource* dataSource, int elementIndex)
    : HVCanvasItem(container, dataSource, elementIndex)
{
    setItemSize(baseSize().width(), baseSize().height());
}

QSize VXEntitySprite::baseSize() const
{
    return sizeModeOf(mSizeMode).sprite;
}

void VXEntitySprite::setSizeMode(int mode)
{
    if (mode == mSizeMode)
        return;
    mSizeMode = mode;
    setItemSize(baseSize().width(), baseSize().height());
    setRendered(false);
}

void VXEntitySprite::rescale()
{
    HVCanvasItem::rescale();
    mEntity = mGameDataSource ? mGameDataSource->getEntity(getElementIndex()) : nullptr;
    const SizeMode& size = sizeModeOf(mSizeMode);
    mPortraitX = mEntity && mEntity->isPersona() ? size.personaX : size.shipX;
}

void VXEntitySprite::setSelected(bool selected)
{
    if (selected == isSelected())
        return;
    setRendered(false);
    HVCanvasItem::setSelected(selected);
    repaint();
}

void VXEntitySprite::render()
{
    const SizeMode& size = sizeModeOf(mSizeMode);
    QPixmap picture(size.sprite);
    picture.fill(isSelected() ? Qt::yellow : Qt::black);
    if (mEntity && mGameDataSource) {
        const QImage portrait = mGameDataSource->loadSmallImage(mEntity->getIconName());
        if (!portrait.isNull()) {
            QPainter painter(&picture);
            painter.drawImage(QRect(mPortraitX, size.portraitY, size.portrait, size.portrait), portrait);
        }
    }
    setCache(picture);
    setRendered(true);
}

QString VXEntitySprite::toolTipText() const
{
    if (!mEntity)
        return QString();
    const QString extra = mEntity->getExtraText();
    return mEntity->getDisplayName() + (extra.isEmpty() ? QString() : QStringLiteral("<br>") + extra);
}
