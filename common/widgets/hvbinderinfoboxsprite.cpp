/*
 * Draws the count box of one card and keeps four button sprites in step with it. updateScale takes
 * the card scale from the binder container and sizes the box, afterPlace puts the buttons at
 * scaled offsets, and render writes the lines from rows() into the cached picture. The buttons are
 * separate sprites in the same container, so the box has to move, show, hide and delete them
 * itself.
 */
#include "common/widgets/hvbinderinfoboxsprite.h"

#include "common/kernel/hvcmcarddatasource.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/hvtradecarddatasource.h"
#include "common/property/collectionitem.h"
#include "common/widgets/hvbindercanvascontainer.h"
#include "common/widgets/hvbuttonsprite.h"

#include <QCoreApplication>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kAlignLeftVCentre = 0x41;
constexpr int kAlignRightVCentre = 0x42;
constexpr int kLabelFont = 1;
constexpr int kValueFont = 2;

// Looks the text up in the translation context of HVCMCardDataSource, not of this class; a label
// without an entry there appears as written in the code.
QString boxTr(const char* text)
{
    return QCoreApplication::translate("HVCMCardDataSource", text);
}

} // namespace

HVBinderInfoBoxSprite::HVBinderInfoBoxSprite(HVCanvasContainer* container, HVDataSource* dataSource, int elementID)
    : HVPixmapSprite(container, dataSource, elementID)
{
    setPixmapName("binder_infobox", HVPixmapFactory::kSkinImage, false);
    // Odd ids are the minus buttons and even ids the plus buttons, each stored at id - 1: id 3
    // gets the "decrease" picture and slot 2. New ids have to keep this pattern, as button()
    // relies on it.
    for (int id = kOwnedMinus; id <= kWantPlus; ++id) {
        auto* button = new HVButtonSprite(container, dataSource, elementID);
        button->loadPixmaps(id % 2 ? "decrease" : "increase", HVPixmapFactory::kSkinImage);
        button->setButtonID(id);
        button->show();
        mButtons[id - 1] = button;
    }
}

HVBinderInfoBoxSprite::~HVBinderInfoBoxSprite()
{
    for (HVButtonSprite* button : mButtons)
        delete button;
}

void HVBinderInfoBoxSprite::setOwnedButtonsHidden(bool hidden)
{
    mOwnedButtonsHidden = hidden;
    applyButtonVisibility();
}

void HVBinderInfoBoxSprite::setButtonsVisible(bool visible)
{
    mButtonsVisible = visible;
    applyButtonVisibility();
}

// Hiding the owned buttons also hides the wanted ones when the account id is 0; with another
// account those stay. The account is read only here, so a change of login shows after the next
// call of one of the two setters.
void HVBinderInfoBoxSprite::applyButtonVisibility()
{
    const bool owned = mButtonsVisible && !mOwnedButtonsHidden;
    const bool wanted = mButtonsVisible && !(mOwnedButtonsHidden && HVSettings::getAccountID() == 0);
    for (const int id : {kOwnedMinus, kOwnedPlus})
        button(id)->setVisible(owned);
    for (const int id : {kWantMinus, kWantPlus})
        button(id)->setVisible(wanted);
}

void HVBinderInfoBoxSprite::updateScale()
{
    const auto* binder = qobject_cast<HVBinderCanvasContainer*>(getContainer());
    const double scale = binder ? binder->cardScale() : 1.0;
    // The labels are written at the scale: a new one renders again, also
    // where the box keeps its width.
    if (scale != mScale)
        setRendered(false);
    mScale = scale;
    const QSize natural = naturalSize();
    setScaledSize(static_cast<int>(natural.width() * mScale), natural.height(), mScale);
}

// Offsets are cut to whole pixels after scaling. For a box at 100, 200 and scale 0.5, the minus
// buttons land at x 120, the plus buttons at 128, and the wanted pair at y 208.
void HVBinderInfoBoxSprite::afterPlace()
{
    const int x = getX();
    const int y = getY();
    const int z = static_cast<int>(zValue());
    const auto at = [this](double offset) { return static_cast<int>(offset * mScale); };
    button(kOwnedMinus)->placeAt(0, x + at(41), y + 2, z + 1);
    button(kOwnedPlus)->placeAt(0, x + at(57), y + 2, z + 2);
    button(kWantMinus)->placeAt(0, x + at(41), y + at(17), z + 1);
    button(kWantPlus)->placeAt(0, x + at(57), y + at(17), z + 2);
}

QList<HVBinderInfoBoxSprite::Row> HVBinderInfoBoxSprite::rows() const
{
    QList<Row> lines{{boxTr("Qty"), 0}, {boxTr("Want"), 0}, {boxTr("Trade"), 0}};
    auto* source = qobject_cast<HVCMCardDataSource*>(getDataSource());
    // Without a card source the three lines are still returned, with zeros, so render always has
    // its rows.
    if (!source)
        return lines;
    const int element = getElementIndex();
    lines[0].value = source->ownedQuantity(element);
    if (const CollectionItem* item = source->getCollectionItem(element)) {
        lines[1].value = item->getQuantityDesired();
        lines[2].value = item->getSurplus();
        // A negative surplus turns the third line from "Trade" into "Need", with the shortfall as
        // its count.
        if (item->getSurplus() < 0)
            lines[2] = {boxTr("Need"), item->getShortfall()};
    }
    auto* trade = qobject_cast<HVTradeCardDataSource*>(source);
    // In compare mode the source's owned count is what the other trader has, and the partner
    // counts are the player's. The old first value is read before the list is replaced; the other
    // two lines are dropped.
    if (trade && trade->isCompareMode())
        lines = {{boxTr("They Have"), lines[0].value},
                 {boxTr("You Have"), trade->partnerCount(element)},
                 {boxTr("You Want"), std::max(0, trade->partnerWanted(element))}};
    return lines;
}

void HVBinderInfoBoxSprite::render()
{
    QPixmap box;
    // A scale within 0.01 of 1 uses the picture as it is, without scaling.
    if (std::fabs(mScale - 1.0) > 0.01)
        HVPaintUtils::getScaledPixmap(pixmapName(), getWidth(), getHeight(), mScale, imageKind(), box);
    else
        HVPaintUtils::getPixmap(pixmapName(), imageKind(), box);
    // The text needs a pixmap to be drawn on, so a missing picture is replaced by a transparent
    // one of at least 1 by 1.
    if (box.isNull()) {
        box = QPixmap(std::max(getWidth(), 1), std::max(getHeight(), 1));
        box.fill(Qt::transparent);
    }
    HVTextEngine* engine = HVTextEngine::instance();
    const int labelSize = static_cast<int>(10 * mScale);
    const int right = static_cast<int>(102 * mScale);
    const int lineHeight = static_cast<int>(12 * mScale);
    const int tops[] = {1, static_cast<int>(16 * mScale), static_cast<int>(30 * mScale)};
    const QList<Row> lines = rows();
    const QRect device = box.rect();
    for (int index = 0; index < lines.size(); ++index) {
        // Both corners belong to the rectangle, hence the - 1. At scale 0.5 the second line starts
        // at 8, is 6 high and ends at 13.
        const QRect line(QPoint(1, tops[index]), QPoint(right, tops[index] + lineHeight - 1));
        engine->drawText(lines[index].label, labelSize, kLabelFont, &box, device, line, qRgb(0, 0, 0),
                         kAlignLeftVCentre);
        engine->drawText(QString::number(lines[index].value), index < 2 ? 9 : labelSize, kValueFont, &box, device,
                         line, qRgb(0, 0, 0), kAlignRightVCentre);
    }
    setCache(box);
    setRendered(true);
}
