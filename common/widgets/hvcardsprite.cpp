#include "common/widgets/hvcardsprite.h"

#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hvcardpixmapfactory.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvcmcarddatasource.h"
#include "common/kernel/hvtradecarddatasource.h"
#include "common/widgets/hvbinderinfoboxsprite.h"

#include <QPainter>

HVCardSprite::HVCardSprite(HVCanvasContainer* container, HVCardDataSource* dataSource, int elementId)
    : HVCanvasItem(container, dataSource, elementId), mCardSource(dataSource)
{
}

HVCardSprite::~HVCardSprite() = default;

HVCardRep* HVCardSprite::cardRep() const
{
    return mCardSource ? mCardSource->getRepForElement(getElementIndex()) : nullptr;
}

QSize HVCardSprite::baseSize() const
{
    HVCardRep* rep = cardRep();
    return rep ? mCardSource->getCardSize(rep) : QSize(0, 0);
}

void HVCardSprite::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!isRendered() || !hasCache())
        renderGuarded();
    if (hasCache() && isDrawable())
        painter->drawPixmap(QPointF(getX() - pos().x(), getY() - pos().y()), cache());
}

void HVCardSprite::render()
{
    HVCardPixmapFactory* factory = mCardSource ? mCardSource->getCardPixmapFactory() : nullptr;
    if (!factory || !cardRep())
        return;
    const float scale = getScale();
    const QSize base = baseSize();
    QPixmap picture;
    QList<HVLinkArea> links;
    factory->drawCard(0, mCardSource, getElementIndex(), this, picture,
                      QSize(static_cast<int>(base.width() * scale), static_cast<int>(base.height() * scale)),
                      getRotation(), scale, false, links);
    setCache(picture);
    setLinkAreas(links);
}

void HVCardSprite::updateQuantity(bool repaintNow)
{
    invalidate();
    if (repaintNow)
        repaint();
}

void HVCardSprite::updateHighlight()
{
    invalidate();
}

void HVCardSprite::updateTokens()
{
    invalidate();
}

void HVCardSprite::updateMask()
{
    invalidate();
}

void HVCardSprite::updateRotation()
{
    HVCardRep* rep = cardRep();
    if (!rep)
        return;
    setRotation(rep->isReady() ? 0 : 90);
    const float scale = getScale();
    const QSize base = baseSize();
    const int width = static_cast<int>(base.width() * scale);
    const int height = static_cast<int>(base.height() * scale);
    if (rep->isReady())
        setItemSize(width, height);
    else
        setItemSize(height, width);
    invalidate();
}

void HVCardSprite::setShowInfoBox(bool on)
{
    mInfoBoxShown = on;
    if (!on) {
        mInfoBox.reset();
        return;
    }
    if (!mInfoBox)
        mInfoBox = std::make_unique<HVBinderInfoBoxSprite>(getContainer(), mCardSource, getElementIndex());
    if (auto* binderSource = qobject_cast<HVCMCardDataSource*>(mCardSource)) {
        mInfoBox->setOwnedButtonsHidden(binderSource->ownedCountsLocked());
        mInfoBox->setButtonsVisible(binderSource->countsEditable());
    }
    if (qobject_cast<HVTradeCardDataSource*>(mCardSource))
        mInfoBox->setTradeBox(true);
}

void HVCardSprite::refreshInfoBox()
{
    if (!mInfoBox)
        return;
    mInfoBox->invalidate();
    mInfoBox->repaint();
}

void HVCardSprite::placeAt(int layoutIndex, int x, int y, int z)
{
    if (!hasBinderBox(layoutIndex)) {
        HVCanvasItem::placeAt(layoutIndex, x, y, z);
        return;
    }
    const int cardWidth = HVCanvasItem::getWidth(layoutIndex);
    const int boxWidth = mInfoBox->getWidth();
    const int boxTop = y + HVCanvasItem::getHeight(layoutIndex) + mInfoBoxGap;
    if (boxWidth < cardWidth) {
        HVCanvasItem::placeAt(layoutIndex, x, y, z);
        mInfoBox->placeAt(0, x + (cardWidth - boxWidth) / 2, boxTop, z);
    } else {
        HVCanvasItem::placeAt(layoutIndex, x + (boxWidth - cardWidth) / 2, y, z);
        mInfoBox->placeAt(0, x, boxTop, z);
    }
    mInfoBox->show();
}

void HVCardSprite::afterRescale()
{
    if (mInfoBox)
        mInfoBox->updateScale();
}

int HVCardSprite::getHeight(int layoutIndex) const
{
    const int card = HVCanvasItem::getHeight(layoutIndex);
    return hasBinderBox(layoutIndex) ? card + mInfoBox->getHeight() + mInfoBoxGap : card;
}

int HVCardSprite::getWidth(int layoutIndex) const
{
    const int card = HVCanvasItem::getWidth(layoutIndex);
    return hasBinderBox(layoutIndex) ? std::max(card, mInfoBox->getWidth()) : card;
}
