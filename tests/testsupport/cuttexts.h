#pragma once

#include "common/kernel/hvtextengine.h"
#include "common/kernel/hvtextflags.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtextsprite.h"

#include <QFontMetrics>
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

// Where a canvas text's lines stand in its scene, as the engine lays them
// out in the text's own box.
inline QRectF writtenPlace(const HVTextSprite& text)
{
    const QRect box(0, 0, text.getWidth(), text.getHeight());
    const QRect laid =
        HVTextEngine::instance()->boundingRect(text.text(), text.pointSize(), text.fontId(), text.textFlags(), box);
    return QRectF(laid & box).translated(text.scenePos());
}

inline std::string describe(const HVTextSprite& text)
{
    return "\"" + text.text().toStdString() + "\"";
}

// Each shown one-line text of the widget's canvases that is wider than its
// box, or that another shown text or a picture above it covers; checked
// counts the texts looked at.
inline std::string cutCanvasTexts(const QWidget& screen, int& checked)
{
    std::string cut;
    checked = 0;
    for (const HVCanvasContainer* container : screen.findChildren<HVCanvasContainer*>()) {
        if (!container->isVisible() || !container->getCanvas())
            continue;
        const QList<QGraphicsItem*> items = container->getCanvas()->items();
        for (const QGraphicsItem* item : items) {
            const auto* text = dynamic_cast<const HVTextSprite*>(item);
            if (!text || !text->isVisible() || text->text().isEmpty() || (text->textFlags() & kTextWordBreak))
                continue;
            ++checked;
            const int written = writtenWidth(text->text(), true, text->pointSize(), text->fontId(), QFont());
            if (written > text->getWidth())
                cut += describe(*text) + ": " + std::to_string(written) + " in " + std::to_string(text->getWidth()) +
                       "\n";
            const QRectF place = writtenPlace(*text);
            for (const QGraphicsItem* other : items) {
                if (other == item || !other->isVisible())
                    continue;
                const auto* otherText = dynamic_cast<const HVTextSprite*>(other);
                if (otherText && !otherText->text().isEmpty() && otherText < text &&
                    writtenPlace(*otherText).intersects(place))
                    cut += describe(*text) + " and " + describe(*otherText) + " overlap\n";
                else if (!otherText && other->zValue() > item->zValue() &&
                         other->sceneBoundingRect().intersects(place))
                    cut += describe(*text) + " is covered by a picture\n";
            }
        }
    }
    return cut;
}
