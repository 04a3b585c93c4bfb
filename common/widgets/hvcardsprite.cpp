/*
 * Renders a card through its data source's pixmap factory into the base class's cache and manages
 * the sprites that go with it: quantity, highlight, tokens, face texts and numbers, and the info
 * box. These are canvas items of their own, owned by the card, so afterPlace has to move most of
 * them and the rescale methods have to refresh them. placeAt chooses between a cascade, a fan, a
 * binder place with the info box below, and the plain place of the base class; the size getters
 * take the same layout index. The card's data is looked up again on each use and may be null.
 */
#include "common/widgets/hvcardsprite.h"

#include "common/all/valuedata.h"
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
#include "common/widgets/hvtextsprite.h"
#include "common/widgets/hvtokensprite.h"

#include <QPainter>

#include <algorithm>

namespace {

// Where the tokens stand on an upright card at scale 1, in the order they
// are added.
constexpr QPoint kTokenSpots[HVCardSprite::kMaxTokens] = {
    {25, 48},   {29, 128},  {98, 82},   {86, 149},  {98, 32},   {129, 120}, {36, 197},
    {140, 229}, {133, 181}, {144, 62},  {32, 263},  {67, 234},  {109, 275}, {182, 105},
    {192, 166}, {53, 296},  {165, 287}, {19, 79},   {186, 236}, {192, 43},
};
// Lower limit of the fan step in canvas pixels, so that the cards of a fan stay apart at small
// scales.
constexpr int kMinimumFanStep = 5;
constexpr float kFanStepAtScaleOne = 30;
// Secondary children of a fan start this far inside the card's right edge.
constexpr int kFanOverlap = 5;
// Each card of a group stands this far above the one before.
constexpr int kGroupZStep = 5;
// Tokens have their full size from this card scale up.
constexpr float kTokenFullSizeScale = 0.33f;

// Places the item at the offset from the card's top-left corner, one above
// the card, shows it and hands it to the list.
template <typename Item>
void addOverlay(std::vector<std::unique_ptr<Item>>& overlays, std::unique_ptr<Item> item, const HVCanvasItem& card,
                int x, int y)
{
    // The offset is kept on the item so that afterPlace can put it back at the same spot when the
    // card moves.
    item->setOffset(QPoint(x, y));
    item->placeAt(0, card.getX() + x, card.getY() + y, int(card.zValue()) + 1);
    item->show();
    item->repaint();
    overlays.push_back(std::move(item));
}

template <typename Item>
void clearItems(std::vector<std::unique_ptr<Item>>& items)
{
    for (const std::unique_ptr<Item>& item : items)
        item->hide();
    items.clear();
}

} // namespace

HVCardSprite::HVCardSprite(HVCanvasContainer* container, HVCardDataSource* dataSource, int elementId)
    : HVCanvasItem(container, dataSource, elementId), mCardSource(dataSource)
{
}

HVCardSprite::~HVCardSprite() = default;

HVCardRep* HVCardSprite::cardRep() const
{
    // Null when there is no data source or it has nothing for this element; callers have to test
    // for both through this one result.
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
    // render can return without making a cache, so it is tested again. The painter works in
    // coordinates relative to the item's position, which is why that is subtracted.
    if (hasCache() && isDrawable())
        painter->drawPixmap(QPointF(getX() - pos().x(), getY() - pos().y()), cache());
}

void HVCardSprite::render()
{
    HVCardPixmapFactory* factory = mCardSource ? mCardSource->getCardPixmapFactory() : nullptr;
    if (!factory) {
        qDebug("No pixmap factory?");
        return;
    }
    // Leaving early keeps the item marked as not rendered, so the next paint tries again.
    if (!cardRep())
        return;
    const float scale = getScale();
    const QSize base = baseSize();
    QPixmap picture;
    QList<HVLinkArea> links;
    // The size passed is that of the upright card, with the rotation given separately: a base of
    // 200 by 300 at scale 0.5 is passed as 100 by 150 even for a turned card.
    factory->drawCard(0, mCardSource, getElementIndex(), this, picture,
                      QSize(static_cast<int>(base.width() * scale), static_cast<int>(base.height() * scale)),
                      getRotation(), scale, mCardSource->drawsGameCards(), links);
    if (mMasked) {
        QPixmap mask;
        if (HVPaintUtils::getPixmap(zeroQuantityMaskName(), 0, mask) && !picture.isNull()) {
            QPainter painter(&picture);
            if (getRotation() != 0) {
                // A quarter turn about the corner would swing the mask out to the left, so it is
                // first moved right by the turned width. For a base of 200 by 300 at scale 1 that
                // is 300: mask point (0, 0) lands on (300, 0) and (0, 300) on (0, 0).
                painter.translate(getWidth(), 0);
                painter.rotate(getRotation());
            }
            painter.scale(scale, scale);
            painter.drawPixmap(0, 0, mask);
        }
    }
    setCache(picture);
    setLinkAreas(links);
    setRendered(true);
}

void HVCardSprite::invalidate()
{
    // The next render hands over the texts and numbers of the face afresh;
    // the items go now, outside the paint pass that renders.
    clearTextOverlays();
    clearNumberOverlays();
    HVCanvasItem::invalidate();
}

void HVCardSprite::rescale()
{
    HVCanvasItem::rescale();
    // updateQuantity skips an unchanged count while the number sprite exists, so the old sprite
    // must go for a new one to be made at the new scale.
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
    // With masking alone there is no number sprite and this never returns early; setMasked then
    // ignores a repeated state.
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
    // This test matters because invalidate also drops the text and number overlays and forces a
    // new render.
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
        // The frame is hidden but kept, ready for the next mark.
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
    // The frame is enlarged by the margin on both sides, and its scale grows in proportion to the
    // width: were margin 10, a card 100 wide at scale 0.5 would give 1.1 times 0.5, or 0.55. The
    // cast to double prevents an integer division.
    mHighlight->setScaledSize(width + margin, height + margin, double(width + margin) / width * getScale());
    mHighlight->setPixmapName(highlightPixmapName(), 0, true);
    // One below the card, so that only the part beyond the card's edges shows.
    mHighlight->placeAt(0, getX() - kHighlightMargin, getY() - kHighlightMargin, int(zValue()) - 1);
    mHighlight->show();
}

void HVCardSprite::updateRotation()
{
    HVCardRep* rep = cardRep();
    if (!rep)
        return;
    // A card that is not ready lies on its side, and its item size is swapped below: 100 by 150
    // becomes 150 by 100.
    const int rotation = rep->isReady() ? 0 : 90;
    const bool turned = rotation != getRotation();
    setRotation(rotation);
    const float scale = getScale();
    const QSize base = baseSize();
    const int width = static_cast<int>(base.width() * scale);
    const int height = static_cast<int>(base.height() * scale);
    if (rep->isReady())
        setItemSize(width, height);
    else
        setItemSize(height, width);
    // The rotation is part of the cached picture, so a new one is needed only when the card has
    // turned.
    if (turned)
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
    // The casts give null for other kinds of source, which leaves those settings of the box
    // untouched. An existing box is kept and gets the current settings on each call.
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
    // Repainting alone would show the cached picture again.
    mInfoBox->invalidate();
    mInfoBox->repaint();
}

std::vector<HVCardRep*> HVCardSprite::primaryChildren() const
{
    HVCardRep* rep = cardRep();
    return rep ? rep->getPrimaryChildren() : std::vector<HVCardRep*>();
}

std::vector<HVCardRep*> HVCardSprite::secondaryChildren() const
{
    HVCardRep* rep = cardRep();
    return rep ? rep->getSecondaryChildren() : std::vector<HVCardRep*>();
}

int HVCardSprite::fanStep() const
{
    // Scale 0.5 gives a step of 15; scale 0.1 would give 3 and is raised to 5.
    return std::max(kMinimumFanStep, static_cast<int>(getScale() * kFanStepAtScaleOne));
}

void HVCardSprite::placeAt(int layoutIndex, int x, int y, int z)
{
    // A childless card in a cascade or fan layout falls through to the later branches and is
    // placed like a single card.
    const bool hasChildren = !primaryChildren().empty() || !secondaryChildren().empty();
    if (hasChildren && layoutIndex == kCascadeLayout)
        placeCascade(x, y, z);
    else if (hasChildren && isFan(layoutIndex))
        placeFan(x, y, z);
    else if (hasBinderBox(layoutIndex))
        placeBinderCard(x, y, z);
    else
        HVCanvasItem::placeAt(layoutIndex, x, y, z);
}

void HVCardSprite::placeChild(HVCardRep* child, int layoutIndex, int x, int y, int z)
{
    // The data source needs no test here, because the children come from cardRep, which finds none
    // without a source.
    HVCanvasItem* sprite = mCardSource->spriteForElement(child->getElementID());
    if (!sprite)
        return;
    // The call is virtual, so a child that is a card sprite with secondary children of its own
    // lays out its own cascade from this spot.
    sprite->placeAt(layoutIndex, x, y, z);
    sprite->show();
}

void HVCardSprite::placeCascade(int x, int y, int z)
{
    // Children go from the top down and from back to front, and the card itself comes last. With
    // two children starting at z 10, they get 10 and 15 and the card 20, two cascade steps below
    // the start.
    for (HVCardRep* child : secondaryChildren()) {
        placeChild(child, kCascadeLayout, x, y, z);
        y += kCascadeStep;
        z += kGroupZStep;
    }
    HVCanvasItem::placeAt(kCascadeLayout, x, y, z);
}

void HVCardSprite::placeFan(int x, int y, int z)
{
    // At scale 1, from x 0 and z 0, two primary children stand at 0 and 30 and the card at 60 with
    // z 10. If the card is 200 wide and upright, secondary children follow at 60 + 200 - 5 = 255
    // with z 15, then at 285 with z 20.
    const int step = fanStep();
    for (HVCardRep* child : primaryChildren()) {
        placeChild(child, kFanChildLayout, x, y, z);
        x += step;
        z += kGroupZStep;
    }
    HVCanvasItem::placeAt(kFanChildLayout, x, y, z);
    const std::vector<HVCardRep*> secondaries = secondaryChildren();
    if (secondaries.empty())
        return;
    // A turned card has its sides swapped, so its height is the width it has when upright.
    x += (getRotation() != 0 ? HVCanvasItem::getHeight() : HVCanvasItem::getWidth()) - kFanOverlap;
    z += kGroupZStep;
    for (HVCardRep* child : secondaries) {
        placeChild(child, kFanChildLayout, x, y, z);
        x += step;
        z += kGroupZStep;
    }
}

// Needs an info box, which placeAt ensures by asking hasBinderBox first. The narrower of card and
// box is centred on the wider: a card of 100 over a box of 140 moves right by 20, while a box of
// 60 under that card moves right by 20 itself.
void HVCardSprite::placeBinderCard(int x, int y, int z)
{
    const int cardWidth = HVCanvasItem::getWidth(kBinderLayout);
    const int boxWidth = mInfoBox->getWidth();
    const int boxTop = y + HVCanvasItem::getHeight(kBinderLayout) + mInfoBoxGap;
    if (boxWidth < cardWidth) {
        HVCanvasItem::placeAt(kBinderLayout, x, y, z);
        mInfoBox->placeAt(0, x + (cardWidth - boxWidth) / 2, boxTop, z);
    } else {
        HVCanvasItem::placeAt(kBinderLayout, x + (boxWidth - cardWidth) / 2, y, z);
        mInfoBox->placeAt(0, x, boxTop, z);
    }
    mInfoBox->show();
}

void HVCardSprite::afterPlace()
{
    const int x = getX();
    const int y = getY();
    const int z = int(zValue());
    // The number is centred on the card's top right corner: for a card at (10, 10) that is 100
    // wide, a number of 20 by 20 goes to (100, 0).
    if (mQuantity)
        mQuantity->placeAt(0, x + getWidth() - mQuantity->getWidth() / 2, y - mQuantity->getHeight() / 2, z + 1);
    if (mHighlight)
        mHighlight->placeAt(0, x - kHighlightMargin, y - kHighlightMargin, z - 1);
    for (const std::unique_ptr<HVTextSprite>& text : mTextOverlays)
        text->placeAt(0, x + text->getOffset().x(), y + text->getOffset().y(), z + 1);
    for (const std::unique_ptr<HVNumberSprite>& number : mNumberOverlays)
        number->placeAt(0, x + number->getOffset().x(), y + number->getOffset().y(), z + 1);
    placeTokens(x, y, z);
}

void HVCardSprite::placeTokens(int x, int y, int z)
{
    const float scale = getScale();
    const size_t placed = std::min(mTokens.size(), size_t(kMaxTokens));
    for (size_t i = 0; i < placed; ++i) {
        QPoint spot = kTokenSpots[i];
        // Swapping x and y keeps the spot within the turned card: (25, 48) becomes (48, 25), and
        // at scale 0.5 the offset is cut to (24, 12).
        if (getRotation() != 0)
            spot = spot.transposed();
        // Two above the card puts tokens over the texts and numbers, which are one above it.
        mTokens[i]->placeAt(0, x + static_cast<int>(spot.x() * scale), y + static_cast<int>(spot.y() * scale), z + 2);
        mTokens[i]->show();
    }
    // Tokens beyond the table have no spot; they stay in the list but are not shown.
    for (size_t i = placed; i < mTokens.size(); ++i)
        mTokens[i]->hide();
}

float HVCardSprite::tokenScale() const
{
    // At card scale 0.165 a token has half its size; from 0.33 up it stays at 1.
    return std::min(getScale() / kTokenFullSizeScale, 1.0f);
}

void HVCardSprite::addToken(std::unique_ptr<HVTokenSprite> token)
{
    token->setScale(tokenScale());
    token->hide();
    mTokens.push_back(std::move(token));
    // Before the card has a place the token just waits hidden, and afterPlace shows it.
    if (isPlaced())
        placeTokens(getX(), getY(), int(zValue()));
}

void HVCardSprite::clearTokens()
{
    clearItems(mTokens);
}

void HVCardSprite::addTextOverlay(std::unique_ptr<HVTextSprite> item, int x, int y)
{
    addOverlay(mTextOverlays, std::move(item), *this, x, y);
}

void HVCardSprite::addNumberOverlay(std::unique_ptr<HVNumberSprite> item, int x, int y)
{
    addOverlay(mNumberOverlays, std::move(item), *this, x, y);
}

void HVCardSprite::clearTextOverlays()
{
    clearItems(mTextOverlays);
}

void HVCardSprite::clearNumberOverlays()
{
    clearItems(mNumberOverlays);
}

void HVCardSprite::setOverlayNumber(int key)
{
    HVCardRep* rep = cardRep();
    const auto found = std::find_if(mTextOverlays.begin(), mTextOverlays.end(),
                                    [key](const std::unique_ptr<HVTextSprite>& text) { return text->getTag() == key; });
    if (!rep || found == mTextOverlays.end())
        return;
    ValueData value;
    const int number = rep->getPropertyValue(key, value) && value.isIntegerValue() ? value.getValueAsInteger() : 0;
    // A missing or non-integer value counts as 0. An unchanged 0 leaves the text empty, while a
    // property that has changed to 0 still shows its 0, in green.
    const bool changed = rep->isPropertyChanged(key);
    (*found)->setText(number == 0 && !changed ? QString() : QString::number(number));
    (*found)->setColor(changed ? Qt::green : Qt::white);
}

void HVCardSprite::afterRescale()
{
    if (mHighlight)
        mHighlight->setScaleFactor(getScale());
    if (mInfoBox)
        mInfoBox->updateScale();
    // Texts and numbers were positioned for the former scale, so they are dropped, whereas tokens
    // are kept and resized.
    clearTextOverlays();
    clearNumberOverlays();
    for (const std::unique_ptr<HVTokenSprite>& token : mTokens)
        token->setScale(tokenScale());
}

void HVCardSprite::aboutToBeRemoved()
{
    mQuantity.reset();
    mHighlight.reset();
    // The box is told before it is deleted, so that it can let go of what it holds. A second call
    // finds nothing left and does no harm.
    if (mInfoBox)
        mInfoBox->aboutToBeRemoved();
    mInfoBox.reset();
    clearTextOverlays();
    clearNumberOverlays();
    clearTokens();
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
    // Taller by one step for each secondary child, which is how far placeCascade moves the card
    // down.
    if (layoutIndex == kCascadeLayout)
        return card + kCascadeStep * int(secondaryChildren().size());
    if (layoutIndex == kFanLayout && !(primaryChildren().empty() && secondaryChildren().empty()))
        return HVCanvasItem::getWidth(layoutIndex);
    return hasBinderBox(layoutIndex) ? card + mInfoBox->getHeight() + mInfoBoxGap : card;
}

int HVCardSprite::getWidth(int layoutIndex) const
{
    const int card = HVCanvasItem::getWidth(layoutIndex);
    if (isFan(layoutIndex)) {
        const int step = fanStep();
        const int secondaries = int(secondaryChildren().size());
        const int right = secondaries == 0 ? 0
                                           : kFanOverlap + (getRotation() != 0 ? HVCanvasItem::getHeight() : card)
                                                 + (secondaries - 1) * step;
        return card + step * int(primaryChildren().size()) + right;
    }
    // placeBinderCard centres the narrower of the two, so the wider one sets the width.
    return hasBinderBox(layoutIndex) ? std::max(card, mInfoBox->getWidth()) : card;
}

QRect HVCardSprite::getRect(int layoutIndex) const
{
    // In a fan the card stands to the right of its primary children, so the rectangle begins
    // further left: with two of them, a step of 30 and the card at 60, it begins at 0.
    const int left = isFan(layoutIndex) ? getX() - fanStep() * int(primaryChildren().size()) : getX();
    return QRect(left, getY(), getWidth(layoutIndex), getHeight(layoutIndex));
}
