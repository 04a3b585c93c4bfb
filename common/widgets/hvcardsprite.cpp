#include "common/widgets/hvcardsprite.h"

#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hvcardpixmapfactory.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvcmcarddatasource.h"
#include "common/kernel/hvtradecarddatasource.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvsettings.h"
#include "common/widgets/hvbinderinfoboxsprite.h"
#include "common/widgets/hvnumbersprite.h"
#include "common/widgets/hvpixmapsprite.h"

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
    if (mMasked) {
        QPixmap mask;
        if (HVPaintUtils::getPixmap(zeroQuantityMaskName(), 0, mask) && !picture.isNull()) {
            QPainter painter(&picture);
            if (getRotation() != 0) {
                painter.translate(getWidth(), 0);
                painter.rotate(getRotation());
            }
            painter.scale(scale, scale);
            painter.drawPixmap(0, 0, mask);
        }
    }
    setCache(picture);
    setLinkAreas(links);
}

void HVCardSprite::rescale()
{
    HVCanvasItem::rescale();
    mQuantity.reset();
    updateQuantity(false);
    updateHighlight();
    updateTokens();
    updateRotation();
    updateMask();
}

void HVCardSprite::updateQuantity(bool repaintNow)
{
    if (!mCardSource || (!mCardSource->getShowQuantity() && !mCardSource->getMaskZeroQuantity()))
        return;
    HVCardRep* rep = cardRep();
    const int count = rep ? rep->getCount() : 0;
    if (mQuantity && count == mLastQuantity)
        return;
    mLastQuantity = count;
    if (mCardSource->getShowQuantity()) {
        if (!mQuantity)
            mQuantity = std::make_unique<HVNumberSprite>(getContainer(), mCardSource, getElementIndex());
        mQuantity->setNumber(count, false, repaintNow);
        mQuantity->show();
    }
    setMasked(count == 0 && mCardSource->getMaskZeroQuantity());
}

void HVCardSprite::setMasked(bool masked)
{
    if (masked == mMasked)
        return;
    mMasked = masked;
    invalidate();
    repaint();
}

void HVCardSprite::updateHighlight()
{
    HVCardRep* rep = cardRep();
    const int mark = rep ? rep->getMark() : 0;
    if (mark == 0) {
        if (mHighlight) {
            mHighlight->hide();
            mHighlight->repaint();
        }
        return;
    }
    const int width = getWidth();
    const int height = getHeight();
    // A card without width has nothing to frame.
    if (width <= 0)
        return;
    if (!mHighlight)
        mHighlight = std::make_unique<HVPixmapSprite>(getContainer(), mCardSource, getElementIndex());
    mHighlight->setRotation(getRotation());
    const int margin = 2 * kHighlightMargin;
    mHighlight->setScaledSize(width + margin, height + margin, double(width + margin) / width * getScale());
    mHighlight->setPixmapName(highlightPixmapName(), 0, true);
    mHighlight->placeAt(0, getX() - kHighlightMargin, getY() - kHighlightMargin, int(zValue()) - 1);
    mHighlight->show();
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

void HVCardSprite::afterPlace()
{
    const int x = getX();
    const int y = getY();
    const int z = int(zValue());
    if (mQuantity)
        mQuantity->placeAt(0, x + getWidth() - mQuantity->getWidth() / 2, y - mQuantity->getHeight() / 2, z + 1);
    if (mHighlight)
        mHighlight->placeAt(0, x - kHighlightMargin, y - kHighlightMargin, z - 1);
}

void HVCardSprite::afterRescale()
{
    if (mHighlight)
        mHighlight->setScaleFactor(getScale());
    if (mInfoBox)
        mInfoBox->updateScale();
}

void HVCardSprite::aboutToBeRemoved()
{
    mQuantity.reset();
    mHighlight.reset();
    if (mInfoBox)
        mInfoBox->aboutToBeRemoved();
    mInfoBox.reset();
}

bool HVCardSprite::toolTipsEnabled() const
{
    const int element = getElementIndex();
    if (element == kBlankCardID || element == kPlaceholderID)
        return false;
    HVCardRep* rep = cardRep();
    if (!rep || rep->getArchetypeID() == kBlankCardID)
        return false;
    return HVSettings::instance()->readAccountBoolEntry("/prefs/toolTipsShow", true);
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
