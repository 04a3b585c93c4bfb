/*
 * Paints one card into a pixmap by walking a layout, a list of typed entries with boxes, and
 * asking overridable methods for the picture, icon, text or number of each. drawCard settles the
 * hidden and whole-card cases first, then paints the entries in order through a scaled and
 * possibly turned painter, and applies the card's mask last. Text is written by the text engine
 * straight to the pixmap, so its boxes are converted to pixmap pixels separately. On request, text
 * and numbers become overlays on the card sprite instead of painted pixels.
 */
#include "common/kernel/hvcardpixmapfactory.h"

#include "common/all/hverror.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/hvtextflags.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvcardsprite.h"
#include "common/widgets/hvnumbersprite.h"
#include "common/widgets/hvtextsprite.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTransform>

#include <memory>

namespace {

// The painter's device paints nothing while the text engine writes to it.
class PainterPause
{
public:
    // Device and transform are saved before end(), after which the painter no longer knows its
    // device.
    explicit PainterPause(QPainter& painter)
        : mPainter(painter), mDevice(painter.device()), mTransform(painter.transform())
    {
        mPainter.end();
    }
    ~PainterPause()
    {
        // A fresh begin() resets the painter, and only the transform is put back. A pen, font or
        // clip set before the pause would be lost.
        mPainter.begin(mDevice);
        mPainter.setTransform(mTransform);
    }
    QPaintDevice* device() const { return mDevice; }

private:
    QPainter& mPainter;
    QPaintDevice* mDevice;
    QTransform mTransform;
};

// The point size at which a text that does not wrap fits the width of its
// box. A name longer than its card stays whole, only smaller.
int fittedPointSize(const HVCardTextElement& text)
{
    // Text that can take several lines keeps its size, because its whole length does not have to
    // fit on one line.
    if (text.textFlags & kTextWordBreak || text.text.contains('\n') || text.text.contains("<br>"))
        return text.pointSize;
    return HVTextEngine::instance()->fittedPointSize(text.text, text.pointSize, text.fontId, text.textFlags,
                                                     text.layoutRect);
}

} // namespace

HVCardPixmapFactory::Layout HVCardPixmapFactory::getLayout(int displayContext, HVCardDataSource* dataSource,
                                                           HVCardRep* rep, QString& name)
{
    qDebug("HVCardPixmapFactory::getLayout() called. Override this!");
    // A single default entry has type kEnd, so the card comes out fully transparent.
    return Layout{HVCardLayoutElement{}};
}

bool HVCardPixmapFactory::getElementText(const HVCardDrawContext& context, HVCardTextElement& text)
{
    text.text = context.dataSource->getElementText(context.elementIndex, text.elementId);
    // True even for an empty text, which drawTextElement sorts out itself.
    return true;
}

void HVCardPixmapFactory::adjustTextElement(const HVCardDrawContext& context, HVCardTextElement& text)
{
    const double scale = context.scale;
    // The cast drops the fraction: size 15 at scale 0.5 and factor 1.0 becomes 7.
    text.pointSize = static_cast<int>(scale * text.pointSize * text.sizeFactor);
    if (context.rotation == 0)
        return;
    // The box is in the card's own pixels, the height handed in scaled
    // already: the card's height in its own pixels is height / scale, and
    // the box's distance from the card's foot is what gets scaled.
    const QRect& box = text.elementRect;
    const double cardHeight = context.height;
    const int width = box.width();
    const int height = box.height();
    const QSize size(static_cast<int>(width * scale), static_cast<int>(height * scale));
    // Text that ran sideways on the upright card reads level once the card is turned. Its box
    // width runs along the text, hence down the card. With height 200, scale 0.5 and a box at 10,
    // 20 of 100 by 30, the left edge is 200 - (20 + 100) * 0.5 = 140 and the top is 5, with a size
    // of 50 by 15.
    if (text.rotation == 90) {
        text.rotation = 0;
        text.layoutRect = QRect(QPoint(static_cast<int>(cardHeight - (box.top() + width) * scale),
                                       static_cast<int>(box.left() * scale)),
                                size);
    } else {
        text.rotation = -90;
        // QRect's bottom is top + height - 1, so the 1 restores the true lower edge. The same box
        // gives 200 - 50 * 0.5 = 175, moved to 177 by the shift, and top 5. The size is not
        // swapped; width still runs along the text.
        text.layoutRect = QRect(QPoint(static_cast<int>(cardHeight - (box.bottom() + 1) * scale),
                                       static_cast<int>(box.left() * scale)),
                                size)
                              .translated(2, 0);
    }
}

void HVCardPixmapFactory::appendLinkAreas(QList<HVLinkArea>& links, const QList<HVLinkArea>& added)
{
    links.append(added);
}

void HVCardPixmapFactory::drawCard(int displayContext, HVCardDataSource* dataSource, int elementIndex,
                                   HVCanvasItem* cardSprite, QPixmap& target, const QSize& size, int rotation,
                                   double scale, bool spriteFlag, QList<HVLinkArea>& links)
{
    // Cleared before any early return, so links of an earlier drawing never survive.
    links.clear();
    HVCardRep* rep = dataSource ? dataSource->getRepForElement(elementIndex) : nullptr;
    if (!rep)
        return;
    QString layoutName;
    const Layout layout = getLayout(displayContext, dataSource, rep, layoutName);
    // An empty layout is treated like one that starts with the end entry.
    const int firstType = layout.empty() ? HVCardLayoutElement::kEnd : layout.front().type;
    if (firstType == HVCardLayoutElement::kHiddenCard) {
        // A hidden card leaves the target as it was and only switches its sprite off; the next
        // drawing with another layout switches it on again.
        if (cardSprite)
            cardSprite->setDrawable(false);
        return;
    }
    if (cardSprite)
        cardSprite->setDrawable(true);
    const int width = size.width();
    const int height = size.height();
    // The size is that of the upright card in scaled pixels, so a turned card needs width and
    // height exchanged.
    target = QPixmap(rotation != 0 ? QSize(height, width) : size);
    target.fill(Qt::transparent);
    const HVCardDrawContext context{displayContext, dataSource, elementIndex, cardSprite, &target,
                                    width,          height,     rotation,     scale,      spriteFlag};
    QString name;
    int kind = 0;
    if (firstType == HVCardLayoutElement::kWholeCard) {
        // One image stands for the whole card, so the mask and the remaining entries are skipped.
        // Without an image name the target stays transparent.
        if (getImageName(context, layout.front().elementId, name, kind))
            HVPaintUtils::getScaledPixmap(name, width, height, scale, kind, target);
        return;
    }

    QPixmap mask;
    bool masked = false;
    if (getCardMaskName(context, name))
        masked = HVPaintUtils::getScaledMask(name, width, height, scale, 0, mask);
    // The mask is fetched for the upright card and has to be turned with it to match the exchanged
    // size of the target.
    if (masked && rotation != 0)
        mask = mask.transformed(QTransform().rotate(rotation));

    QPainter painter(&target);
    painter.scale(scale, scale);
    if (rotation != 0) {
        // Turning by 90 degrees alone would put the card to the left of the pixmap, so it is first
        // moved right by its height. The scale is already set, hence the division: height 200 at
        // scale 0.5 is a move of 400 card pixels, or 200 in the pixmap.
        painter.translate(height / scale, 0);
        painter.rotate(rotation);
    }
    // Where the last painted text ended up, handed to the next text entry so that its placing can
    // depend on it. Only kText entries update it.
    QRect previous;
    for (const HVCardLayoutElement& element : layout) {
        if (element.type == HVCardLayoutElement::kEnd)
            break;
        const bool cached = element.mode == HVCardLayoutElement::kCachedPixmapMode;
        switch (element.type) {
        case HVCardLayoutElement::kPicture: {
            if (!getImageName(context, element.elementId, name, kind))
                break;
            // Width and height both 0 mean the picture's natural size; otherwise it is stretched
            // to the box. A picture that cannot be loaded is left out and the drawing goes on.
            const bool sized = element.width != 0 || element.height != 0;
            const QRect box(element.x, element.y, element.width, element.height);
            QPixmap pixmap;
            QImage image;
            if (sized && cached && HVPaintUtils::getPixmap(name, kind, pixmap))
                painter.drawPixmap(box, pixmap);
            else if (sized && !cached && HVPaintUtils::getImage(name, kind, image))
                painter.drawImage(box, image);
            else if (!sized && (cached ? HVPaintUtils::getPixmap(name, kind, pixmap)
                                       : HVPaintUtils::loadPixmap(name, kind, pixmap)))
                painter.drawPixmap(element.x, element.y, pixmap);
            break;
        }
        case HVCardLayoutElement::kIcon: {
            QPixmap pixmap;
            // Icons keep their natural size; the entry's width and height are not used.
            if (getIconName(context, element.elementId, name, kind) && HVPaintUtils::getPixmap(name, kind, pixmap))
                painter.drawPixmap(element.x, element.y, pixmap);
            break;
        }
        case HVCardLayoutElement::kText:
            // Passes false whatever spriteFlag says, so this type is painted into the pixmap even
            // when the others become sprites.
            previous = drawTextElement(context, element, false, painter, previous, links);
            break;
        case HVCardLayoutElement::kTextSprite:
            drawTextElement(context, element, spriteFlag, painter, previous, links);
            break;
        case HVCardLayoutElement::kNumber:
            drawNumberElement(context, element, spriteFlag, painter);
            break;
        default:
            break;
        }
    }
    // Qt leaves setMask undefined while a painter is active on the pixmap, so the painter has to
    // end first.
    painter.end();
    if (masked)
        target.setMask(QBitmap::fromImage(mask.toImage().createAlphaMask()));
}

QRect HVCardPixmapFactory::drawTextElement(const HVCardDrawContext& context, const HVCardLayoutElement& element,
                                           bool sprites, QPainter& painter, const QRect& previous,
                                           QList<HVLinkArea>& links)
{
    hv_assert_quoted(context.dataSource->getRepForElement(context.elementIndex), "cardRep");
    const double scale = context.scale;
    HVCardTextElement text;
    text.elementId = element.elementId;
    text.rotation = element.rotation;
    text.textFlags = element.textFlags;
    text.previousRect = previous;
    // Preset to the element's box: the base adjustment of a turned card lays
    // the text out in this rectangle, and left null it would leave a layout
    // rectangle of 0 by 0, where the text vanishes.
    text.elementRect = QRect(element.x, element.y, element.width, element.height);
    text.layoutRect = QRect(static_cast<int>(element.x * scale), static_cast<int>(element.y * scale),
                            static_cast<int>(element.width * scale), static_cast<int>(element.height * scale));
    const bool hasText = getElementText(context, text);
    // Runs even without a text, so that the empty rectangle returned below still carries the
    // adjusted position.
    adjustTextElement(context, text);
    if (!hasText || text.text.isEmpty())
        return QRect(text.layoutRect.topLeft(), QSize(0, 0));
    // Fitting needs the final box and the scaled point size, so it has to follow the adjustment.
    text.pointSize = fittedPointSize(text);
    if (sprites) {
        // Sprites were asked for but the card has no sprite that can hold them: nothing is drawn,
        // and the text is not painted instead.
        auto* card = dynamic_cast<HVCardSprite*>(context.cardSprite);
        if (!card)
            return QRect(text.layoutRect.topLeft(), QSize(0, 0));
        auto sprite = std::make_unique<HVTextSprite>(card->getContainer(), context.dataSource, context.elementIndex);
        sprite->setText(text.text);
        sprite->setTextFlags(text.textFlags);
        sprite->setTextRotation(text.rotation);
        sprite->setColor(text.colour);
        sprite->setFontId(text.fontId);
        sprite->setPointSize(text.pointSize);
        sprite->setItemSize(text.layoutRect.width(), text.layoutRect.height());
        sprite->setTag(text.elementId);
        // The card sprite takes ownership. Sprite text adds no link areas and reports a size of 0
        // by 0.
        card->addTextOverlay(std::move(sprite), text.layoutRect.x(), text.layoutRect.y());
        return QRect(text.layoutRect.topLeft(), QSize(0, 0));
    }
    QRect result;
    {
        // The inner block ends the pause before the function returns, so the caller's loop goes on
        // with a working painter.
        PainterPause pause(painter);
        const QRect deviceRect(QPoint(0, 0), context.target->size());
        HVTextEngine* engine = HVTextEngine::instance();
        engine->drawText(text.text, text.pointSize, text.fontId, pause.device(), deviceRect, text.layoutRect,
                         text.colour.rgba(), text.textFlags, text.rotation, &result, false);
        appendLinkAreas(links, engine->linkAreas());
    }
    // The engine's rectangle is relative to the layout box and is moved to pixmap coordinates
    // here.
    return result.translated(text.layoutRect.topLeft());
}

void HVCardPixmapFactory::drawNumberElement(const HVCardDrawContext& context, const HVCardLayoutElement& element,
                                            bool sprites, QPainter& painter)
{
    int value = 0;
    QString prefix;
    QString suffix;
    if (!getNumberElement(context, element.elementId, value, prefix, suffix))
        return;
    const QRect box(element.x, element.y, element.width, element.height);
    if (!sprites) {
        // The painter carries the scale and the turn, so the centre is given in card pixels. A box
        // at x 10 with width 20 has its right edge at 29 and its centre at 19.
        HVPaintUtils::drawNumber(value, prefix, suffix, painter,
                                 QPoint((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2));
        return;
    }
    auto* card = dynamic_cast<HVCardSprite*>(context.cardSprite);
    if (!card)
        return;
    const double scale = context.scale;
    auto sprite =
        std::make_unique<HVNumberSprite>(card->getContainer(), context.dataSource, context.elementIndex, prefix);
    sprite->setNumber(value, suffix, false);
    sprite->setTag(element.elementId);
    // The painter's scale does not reach a sprite, so size and position are scaled by hand: a box
    // at 10, 20 goes to 5, 10 at scale 0.5.
    sprite->setItemSize(static_cast<int>(box.width() * scale), static_cast<int>(box.height() * scale));
    card->addNumberOverlay(std::move(sprite), static_cast<int>(box.x() * scale), static_cast<int>(box.y() * scale));
}
