#pragma once

#include "common/kernel/hvtextengine.h"
#include "common/kernel/hvtextflags.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtextsprite.h"

#include <QFontMetrics>
#include <QGraphicsItem>
#include <QImage>
#include <QWidget>

#include <string>

// Texts cut off in a dialog or a screen: a one-line text wider than its
// label, button or canvas text, or a canvas text drawn over.

// The width the text takes on one line: the engine's for engine text,
// else the widget's font's.
inline int writtenWidth(const QString& text, bool engine, int size, int face, const QFont& font)
{
    if (engine)
        return HVTextEngine::instance()->boundingRect(text, size, face, 0, QRect(0, 0, 4000, 400)).width();
    return QFontMetrics(font).horizontalAdvance(text);
}

// Each shown label and button whose text is wider than itself; checked
// counts the texts looked at.
inline std::string cutTexts(const QWidget& dialog, int& checked)
{
    std::string cut;
    checked = 0;
    const auto note = [&cut, &checked](const QString& text, int written, int width) {
        ++checked;
        if (written > width)
            cut += text.toStdString() + ": " + std::to_string(written) + " in " + std::to_string(width) + "\n";
    };
    for (const HVLabel* label : dialog.findChildren<HVLabel*>())
        if (label->isVisible() && !label->text().isEmpty() && !label->wordWrap() && label->pixmap().isNull())
            note(label->text(),
                 writtenWidth(label->text(), label->useTextEngine(), label->fontSize(), label->fontFace(),
                              label->font()),
                 label->width());
    for (const HVPushButton* button : dialog.findChildren<HVPushButton*>())
        if (button->isVisible() && !button->text().isEmpty())
            note(button->text(),
                 writtenWidth(button->text(), button->useTextEngine(), button->fontSize(), button->fontFace(),
                              button->font()),
                 button->width());
    return cut;
}

// Where a canvas text's line stands in its scene: laid out by the engine
// and aligned in the text's own box as its flags say.
inline QRectF writtenPlace(const HVTextSprite& text)
{
    const QRect box(0, 0, text.getWidth(), text.getHeight());
    QRect laid = HVTextEngine::instance()->boundingRect(text.text(), text.pointSize(), text.fontId(), 0,
                                                        QRect(0, 0, 4000, 400));
    const int flags = text.textFlags();
    const int x = (flags & kTextAlignHCenter) ? (box.width() - laid.width()) / 2
                  : (flags & kTextAlignRight) ? box.width() - laid.width()
                                              : 0;
    const int y = (flags & kTextAlignVCenter) ? (box.height() - laid.height()) / 2
                  : (flags & kTextAlignBottom) ? box.height() - laid.height()
                                               : 0;
    laid.moveTo(laid.x() + x, laid.y() + y);
    return QRectF(laid & box).translated(text.scenePos());
}

// Whether a picture of the canvas draws an opaque pixel on the place.
inline bool drawsOver(const QGraphicsItem& picture, const QRectF& place)
{
    const auto* item = dynamic_cast<const HVCanvasItem*>(&picture);
    const QImage image = item ? item->getPixmap().toImage() : QImage();
    const QRectF bounds = picture.boundingRect();
    if (image.isNull() || bounds.isEmpty())
        return picture.sceneBoundingRect().intersects(place);
    const QRectF local = picture.mapFromScene(place).boundingRect() & bounds;
    const double sx = image.width() / bounds.width();
    const double sy = image.height() / bounds.height();
    const QRect pixels = QRectF((local.x() - bounds.x()) * sx, (local.y() - bounds.y()) * sy, local.width() * sx,
                                local.height() * sy)
                             .toAlignedRect() &
                         image.rect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                return true;
    return false;
}

inline std::string describe(const HVTextSprite& text)
{
    return "\"" + text.text().toStdString() + "\" at " + std::to_string(qRound(text.scenePos().x())) + "," +
           std::to_string(qRound(text.scenePos().y()));
}

// The item as a shown canvas text of one line, or null.
inline const HVTextSprite* shownOneLineText(const QGraphicsItem* item)
{
    const auto* text = dynamic_cast<const HVTextSprite*>(item);
    if (!text || !text->isVisible() || text->text().isEmpty() || (text->textFlags() & kTextWordBreak))
        return nullptr;
    return text;
}

// Each shown one-line text of the widget's canvases that is wider than its
// box, or that another shown text or the opaque pixels of a picture above
// it cover; checked counts the texts looked at.
inline std::string cutCanvasTexts(const QWidget& screen, int& checked)
{
    std::string cut;
    checked = 0;
    for (const HVCanvasContainer* container : screen.findChildren<HVCanvasContainer*>()) {
        if (!container->isVisible() || !container->getCanvas())
            continue;
        const QList<QGraphicsItem*> items = container->getCanvas()->items();
        for (qsizetype index = 0; index < items.size(); ++index) {
            const HVTextSprite* text = shownOneLineText(items[index]);
            if (!text)
                continue;
            ++checked;
            const int written = writtenWidth(text->text(), true, text->pointSize(), text->fontId(), QFont());
            if (written > text->getWidth())
                cut += describe(*text) + ": " + std::to_string(written) + " in " + std::to_string(text->getWidth()) +
                       "\n";
            const QRectF place = writtenPlace(*text);
            for (qsizetype otherIndex = 0; otherIndex < items.size(); ++otherIndex) {
                const QGraphicsItem* other = items[otherIndex];
                if (otherIndex == index || !other->isVisible())
                    continue;
                // Each pair of texts is looked at once.
                if (const auto* otherText = dynamic_cast<const HVTextSprite*>(other)) {
                    if (otherIndex > index && shownOneLineText(other) && writtenPlace(*otherText).intersects(place))
                        cut += describe(*text) + " and " + describe(*otherText) + " overlap\n";
                } else if (other->zValue() > text->zValue() && other->sceneBoundingRect().intersects(place) &&
                           drawsOver(*other, place)) {
                    const auto* picture = dynamic_cast<const HVCanvasItem*>(other);
                    cut += describe(*text) + " is covered by a picture" +
                           (picture ? " of kind " + std::to_string(picture->rtti()) + " of element " +
                                          std::to_string(picture->getElementIndex())
                                    : std::string()) +
                           " at " + std::to_string(qRound(other->sceneBoundingRect().x())) + "," +
                           std::to_string(qRound(other->sceneBoundingRect().y())) + "\n";
                }
            }
        }
    }
    return cut;
}
