/*
 * Supplies what a card sprite shows beyond its base: the tip text, the picture names by card size
 * and the mask of a card with a target. The data source's helper and the card's rep are looked up
 * anew on each call.
 */
#include "client/widgets/vxcardsprite.h"

#include "client/kernel/vxcarddatasourcehelper.h"
#include "client/kernel/vxcardrep.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hvdbcarddatasource.h"

VXCardSprite::VXCardSprite(HVCanvasContainer* container, HVCardDataSource* dataSource, int elementId)
    : HVCardSprite(container, dataSource, elementId)
{
    setInfoBoxGap(kInfoBoxGap);
}

QString VXCardSprite::getText() const
{
    auto* source = dynamic_cast<HVCardDataSource*>(getDataSource());
    auto* helper = source ? dynamic_cast<VXCardDataSourceHelper*>(source->getHelper()) : nullptr;
    // A source without the game's helper gives no text, nor does a sprite whose tips are off.
    if (!helper || !toolTipsEnabled())
        return QString();
    return helper->toolTipText(getElementIndex(), 0);
}

void VXCardSprite::updateMask()
{
    // Sprites over a database source return early, keeping the mask they had.
    if (dynamic_cast<HVDBCardDataSource*>(getDataSource()))
        return;
    auto* rep = dynamic_cast<VXCardRep*>(cardRep());
    setMasked(rep && rep->getTargetID() != 0);
}

bool VXCardSprite::usesBigPictures() const
{
    auto* source = dynamic_cast<HVCardDataSource*>(getDataSource());
    // The factory is tested before the helper: with a factory but no helper the pictures are
    // small.
    if (!source || !source->getCardPixmapFactory())
        return true;
    auto* helper = dynamic_cast<VXCardDataSourceHelper*>(source->getHelper());
    return helper && helper->getCardSizeMode() == 2;
}

QString VXCardSprite::highlightPixmapName() const
{
    return usesBigPictures() ? QStringLiteral("highlight") : QStringLiteral("small_highlight");
}

QString VXCardSprite::zeroQuantityMaskName() const
{
    return usesBigPictures() ? QStringLiteral("cardmask_zero_qty") : QStringLiteral("cardmask_small_zero_qty");
}
