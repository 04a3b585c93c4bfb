#include "common/widgets/hvcardsprite.h"

#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hvcardpixmapfactory.h"
#include "common/kernel/hvcardrep.h"

#include <QPainter>

HVCardSprite::HVCardSprite(HVCanvasContainer* container, HVCardDataSource* dataSource, int elementId)
    : HVCanvasItem(container, dataSource, elementId), mCardSource(dataSource)
{
}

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
