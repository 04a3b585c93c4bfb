#pragma once

#include "common/kernel/hvstyle.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/hvtextflags.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvcategorylabel.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtabbar.h"
#include "common/widgets/hvtextsprite.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QFontMetrics>
#include <QGraphicsItem>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

// Texts cut off in a dialog or a screen: a one-line text wider than its
// label, its button or the button's face, a label's engine text, one line
// or broken into lines, higher than the label, labels of one parent that
// overlap, a label beyond the edge of a widget it stands in, a label that
// a widget standing above it draws over, a tab's label wider than its tab,
// a panel's title wider than its place in the header or than the part of
// that place the panel shows, a list tile's title wider than its line, a
// text shortened with an ellipsis, a text's widget reaching beyond its
// window, or a canvas text wider than its box or drawn over. Texts the
// widgets write smaller to fit are measured at the size they are written.

// The width the text takes on one line: the engine's for engine text,
// else the widget's font's.
inline int writtenWidth(const QString& text, bool engine, int size, int face, const QFont& font)
{
    if (engine)
        return HVTextEngine::instance()->boundingRect(text, size, face, 0, QRect(0, 0, 4000, 400)).width();
    return QFontMetrics(font).horizontalAdvance(text);
}

// The rows the engine's text takes, broken into lines within the width.
inline int writtenHeight(const QString& text, int size, int face, int width)
{
    return HVTextEngine::instance()
        ->boundingRect(text, size, face, kTextAlignLeft | kTextWordBreak, QRect(0, 0, width, 4000))
        .height();
}

// The first column and the one past the last that a line of that width
// covers, aligned with the flags in the rectangle.
inline std::pair<int, int> writtenColumns(const QRect& rect, int flags, int written)
{
    int left = rect.left() + (rect.width() - written) / 2;
    if (flags & kTextAlignLeft)
        left = rect.left();
    else if (flags & kTextAlignRight)
        left = rect.right() + 1 - written;
    return {left, left + written};
}

// The column of the widget past which the scroll area it stands in hides
// it, where the area shows no horizontal scroll bar to reach the rest (a
// text under the area's vertical scroll bar is cut); none outside one.
inline int shownEnd(const QWidget& widget)
{
    for (const QWidget* up = widget.parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(up);
        if (!area)
            continue;
        if (area->horizontalScrollBar()->isVisible() || !area->viewport()->isAncestorOf(&widget))
            return std::numeric_limits<int>::max();
        return area->viewport()->width() - widget.mapTo(area->viewport(), QPoint(0, 0)).x();
    }
    return std::numeric_limits<int>::max();
}

// The widget's nearest ancestor that cuts part of it off, standing
// beyond the ancestor's edge, or null: a scroll area's view shows only
// the part of it inside the view (the area scrolls to the rest), and that
// part stands whole in the view's own ancestors.
inline const QWidget* clippingAncestor(const QWidget& widget)
{
    QRect place = widget.geometry();
    for (const QWidget* up = widget.parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(up->parentWidget()))
            place &= up->rect();
        if (place.isEmpty())
            return nullptr;
        if (!up->rect().contains(place))
            return up;
        place.translate(up->pos());
    }
    return nullptr;
}

// Whether the widget reaches beyond its window, where nothing of it shows;
// a widget in a scroll area is the area's to show.
inline bool beyondWindow(const QWidget& widget)
{
    for (const QWidget* up = widget.parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(up))
            return false;
    const QRect place(widget.isWindow() ? QPoint(0, 0) : widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
    return !widget.window()->rect().contains(place);
}

// The shown widget that stands above the widget and draws over it, or
// null: a later child of its parent or of one of its ancestors within the
// root (Qt draws later children over earlier ones), over the part of it
// that its ancestors show; a text label of its own parent is the overlap
// that the check of overlapping labels reports.
inline const QWidget* coveringWidget(const QWidget& widget, const QWidget& root)
{
    QRect place = widget.rect();
    for (const QWidget* self = &widget; self != &root && !self->isWindow(); self = self->parentWidget()) {
        const QWidget* up = self->parentWidget();
        if (!up)
            break;
        place = place.translated(self->pos()) & up->rect();
        if (place.isEmpty())
            return nullptr;
        const QObjectList& children = up->children();
        for (qsizetype index = children.indexOf(self) + 1; index < children.size(); ++index) {
            const auto* sibling = qobject_cast<const QWidget*>(children[index]);
            if (!sibling || !sibling->isVisible() || sibling->isWindow() || !sibling->geometry().intersects(place))
                continue;
            const auto* label = qobject_cast<const HVLabel*>(sibling);
            if (self == &widget && label && !label->text().isEmpty())
                continue;
            return sibling;
        }
    }
    return nullptr;
}

// The shown widgets of the class: the widget itself and its children.
template <class Widget>
std::vector<const Widget*> shownWidgets(const QWidget& root)
{
    std::vector<const Widget*> shown;
    if (const auto* self = qobject_cast<const Widget*>(&root); self && self->isVisible())
        shown.push_back(self);
    for (const Widget* child : root.findChildren<Widget*>())
        if (child->isVisible())
            shown.push_back(child);
    return shown;
}

// The columns of a button's face that its rim takes at the left and the
// right end, along its middle row: up to the first three equal opaque
// pixels, where its fill begins (a rim's own line is narrower); none at
// an end without such a fill. A label written over the rim reads as cut
// there.
inline std::pair<int, int> faceRim(const QPixmap& face)
{
    const QImage image = face.toImage();
    const int row = image.height() / 2;
    const auto rim = [&image, row](int first, int step) {
        for (int taken = 0; taken + 2 < image.width(); ++taken) {
            const QRgb pixel = image.pixel(first + step * taken, row);
            if (qAlpha(pixel) == 255 && pixel == image.pixel(first + step * (taken + 1), row) &&
                pixel == image.pixel(first + step * (taken + 2), row))
                return taken;
        }
        return 0;
    };
    return {rim(0, 1), rim(image.width() - 1, -1)};
}

// The widget's name in a report: its object name, else its class.
inline std::string nameOf(const QWidget& widget)
{
    return widget.objectName().isEmpty() ? std::string(widget.metaObject()->className())
                                         : widget.objectName().toStdString();
}

// Each shown text of the widget and its children that is cut off, one a
// line; checked counts the texts looked at.
inline std::string cutTexts(const QWidget& dialog, int& checked)
{
    std::string cut;
    checked = 0;
    // The text of the widget covers its columns first to end, where from
    // to to is its room.
    const auto noteColumns = [&cut, &checked](const QWidget& widget, const QString& text, int first, int end,
                                              int from, int to) {
        ++checked;
        to = std::min(to, shownEnd(widget));
        if (beyondWindow(widget))
            cut += text.toStdString() + ": beyond its window\n";
        else if (first < from || end > to)
            cut += text.toStdString() + ": " + std::to_string(first) + " to " + std::to_string(end) + " in " +
                   std::to_string(from) + " to " + std::to_string(to) + "\n";
        else if (text.contains(QChar(0x2026)))
            cut += text.toStdString() + ": shortened\n";
    };
    const auto note = [&noteColumns](const QWidget& widget, const QString& text, int written, int width) {
        noteColumns(widget, text, 0, written, 0, width);
    };
    const auto engineWidth = [](const QString& text, int size, int face) {
        return writtenWidth(text, true, size, face, QFont());
    };
    for (const HVLabel* label : shownWidgets<HVLabel>(dialog)) {
        if (label->text().isEmpty())
            continue;
        const bool breaks = label->useTextEngine() && (label->textAlignment() & kTextWordBreak);
        if (!breaks && !label->wordWrap() && label->pixmap().isNull()) {
            const int written = writtenWidth(label->text(), label->useTextEngine(), label->fontSize(),
                                             label->fontFace(), label->font());
            const auto [first, end] = label->useTextEngine()
                                          ? writtenColumns(label->rect(), label->textAlignment(), written)
                                          : std::pair<int, int>(0, written);
            noteColumns(*label, label->text(), first, end, 0, label->width());
        }
        if (const QWidget* clip = clippingAncestor(*label))
            cut += label->text().toStdString() + ": beyond the edge of " + nameOf(*clip) + "\n";
        if (const QWidget* cover = coveringWidget(*label, dialog))
            cut += label->text().toStdString() + ": drawn over by " + nameOf(*cover) + "\n";
        // The engine's lines, one or broken within the label's width, and
        // their descenders stand inside the label's height.
        if (label->useTextEngine()) {
            ++checked;
            const int high = writtenHeight(label->text(), label->fontSize(), label->fontFace(),
                                           breaks ? label->width() : 4000);
            if (high > label->height())
                cut += label->text().toStdString() + ": " + std::to_string(high) + " rows in " +
                       std::to_string(label->height()) + "\n";
        }
    }
    // Neighbouring labels of one parent that overlap draw the later over
    // the earlier's text.
    const std::vector<const HVLabel*> labels = shownWidgets<HVLabel>(dialog);
    for (size_t index = 0; index < labels.size(); ++index)
        for (size_t other = index + 1; other < labels.size(); ++other)
            if (labels[index]->parentWidget() == labels[other]->parentWidget() &&
                !labels[index]->text().isEmpty() && !labels[other]->text().isEmpty() &&
                labels[index]->geometry().intersects(labels[other]->geometry()))
                cut += labels[index]->text().toStdString() + " and " + labels[other]->text().toStdString() +
                       " overlap\n";
    // A button's label is written on its face inside the face's rim; the
    // face may be narrower than the button: Qt's label across the button,
    // the engine's in its rectangle.
    for (const HVPushButton* button : shownWidgets<HVPushButton>(dialog)) {
        if (button->text().isEmpty())
            continue;
        const int written = writtenWidth(button->text(), button->useTextEngine(), button->labelPointSize(),
                                         button->fontFace(), button->font());
        const auto [first, end] = writtenColumns(button->useTextEngine() ? button->labelRect() : button->rect(),
                                                 button->textAlignment(), written);
        int from = 0;
        int to = button->width();
        if (!button->facePixmap().isNull()) {
            const auto [left, right] = faceRim(button->facePixmap());
            from = std::max(from, button->pixmapOffset().x() + left);
            to = std::min(to, button->pixmapOffset().x() + button->facePixmap().width() - right);
        }
        noteColumns(*button, button->text(), first, end, from, to);
    }
    for (const HVTabBar* tabs : shownWidgets<HVTabBar>(dialog))
        for (int index = 0; index < tabs->count(); ++index)
            note(*tabs, tabs->labelText(index),
                 engineWidth(tabs->labelText(index), tabs->fontSize(), tabs->fontFace()),
                 tabs->labelRect(index).width());
    for (const HVContainerBG* panel : HVStyle::instance() ? shownWidgets<HVContainerBG>(dialog)
                                                           : std::vector<const HVContainerBG*>()) {
        // The title is centred in its place, of which the panel shows the
        // part inside its own edges.
        const HVStyle::TitleLine title = HVStyle::instance()->panelTitleLine(panel);
        if (title.room.isEmpty())
            continue;
        const auto [first, end] = writtenColumns(
            title.room, kTextAlignHCenter, engineWidth(panel->panelTitle(), title.pointSize, title.fontId));
        const QRect shown = title.room & panel->rect();
        noteColumns(*panel, panel->panelTitle(), first, end, shown.left(), shown.right() + 1);
    }
    for (const HVCategoryLabel* tile : shownWidgets<HVCategoryLabel>(dialog))
        if (!tile->title().isEmpty())
            note(*tile, tile->title(),
                 engineWidth(tile->title(), HVCategoryLabel::kTitlePointSize, HVCategoryLabel::kTitleFontId),
                 tile->titleRect().width());
    return cut;
}

// The rectangle of the text's line, laid out by the engine on one line.
inline QRect laidLine(const QString& text, int pointSize, int fontId)
{
    return HVTextEngine::instance()->boundingRect(text, pointSize, fontId, 0, QRect(0, 0, 4000, 400));
}

// Where a canvas text's line stands in its scene: laid out by the engine
// and aligned in the text's own box as its flags say.
inline QRectF writtenPlace(const HVTextSprite& text)
{
    const QRect box(0, 0, text.getWidth(), text.getHeight());
    const QRect laid =
        HVTextEngine::alignRect(laidLine(text.text(), text.pointSize(), text.fontId()), box, text.textFlags());
    return QRectF(laid & box).translated(text.scenePos());
}

// How many pixels of the place a picture of the canvas draws opaque, and
// how many pixels the place covers of the picture's grid, inside the
// picture or not; a picture without pixels draws over its whole box.
inline std::pair<int, int> opaquePixels(const QGraphicsItem& picture, const QRectF& place)
{
    const auto* item = dynamic_cast<const HVCanvasItem*>(&picture);
    const QImage image = item ? item->getPixmap().toImage() : QImage();
    const QRectF bounds = picture.boundingRect();
    const QRectF local = picture.mapFromScene(place).boundingRect();
    if (image.isNull() || bounds.isEmpty()) {
        const int all = std::max(1, qRound(local.width() * local.height()));
        return {picture.sceneBoundingRect().intersects(place) ? all : 0, all};
    }
    const double sx = image.width() / bounds.width();
    const double sy = image.height() / bounds.height();
    const QRect grid =
        QRectF((local.x() - bounds.x()) * sx, (local.y() - bounds.y()) * sy, local.width() * sx, local.height() * sy)
            .toAlignedRect();
    const QRect pixels = grid & image.rect();
    int opaque = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 128;
    return {opaque, grid.width() * grid.height()};
}

// Whether a picture of the canvas draws an opaque pixel on the place.
inline bool drawsOver(const QGraphicsItem& picture, const QRectF& place)
{
    return opaquePixels(picture, place).first > 0;
}

inline std::string describe(const QString& text, const QPointF& at)
{
    return "\"" + text.toStdString() + "\" at " + std::to_string(qRound(at.x())) + "," + std::to_string(qRound(at.y()));
}

inline std::string describe(const QGraphicsItem& picture)
{
    const auto* item = dynamic_cast<const HVCanvasItem*>(&picture);
    return "a picture" +
           (item ? " of kind " + std::to_string(item->rtti()) + " of element " + std::to_string(item->getElementIndex())
                 : std::string()) +
           " at " + std::to_string(qRound(picture.sceneBoundingRect().x())) + "," +
           std::to_string(qRound(picture.sceneBoundingRect().y()));
}

// The item as a shown canvas text of one line, or null.
inline const HVTextSprite* shownOneLineText(const QGraphicsItem* item)
{
    const auto* text = dynamic_cast<const HVTextSprite*>(item);
    if (!text || !text->isVisible() || text->text().isEmpty() || (text->textFlags() & kTextWordBreak))
        return nullptr;
    return text;
}

// A line of text on a canvas: a canvas text's, or one that an item wrote
// on its own picture, which is then the line's field.
struct CanvasLine
{
    const QGraphicsItem* item = nullptr;
    std::string name;
    // Where the engine writes it in the scene.
    QRectF place;
    // How it is cut by the edges of its room, "" when it stands whole.
    std::string cut;
    bool onOwnPicture = false;
};

// The shown canvas texts of one line among the items and the lines the
// shown items wrote on their pictures: the canvas texts no wider than
// their boxes, the written ones from end to end inside the place they were
// written in and inside their picture (along the line only: the engine's
// line is higher than its glyphs, and a place lends the picture below it
// to the line's descent).
inline std::vector<CanvasLine> canvasLines(const QList<QGraphicsItem*>& items)
{
    std::vector<CanvasLine> lines;
    for (const QGraphicsItem* each : items) {
        if (const HVTextSprite* text = shownOneLineText(each)) {
            const int written = writtenWidth(text->text(), true, text->pointSize(), text->fontId(), QFont());
            lines.push_back({text, describe(text->text(), text->scenePos()), writtenPlace(*text),
                             written > text->getWidth()
                                 ? std::to_string(written) + " in " + std::to_string(text->getWidth())
                                 : std::string()});
            continue;
        }
        const auto* item = dynamic_cast<const HVCanvasItem*>(each);
        if (!item || !item->isVisible())
            continue;
        // The picture is drawn over the item's box.
        const QSize picture = item->getPixmap().size();
        const QRectF bounds = item->boundingRect();
        const auto onScene = [&](const QRect& rect) {
            const double sx = picture.isEmpty() ? 1.0 : bounds.width() / picture.width();
            const double sy = picture.isEmpty() ? 1.0 : bounds.height() / picture.height();
            return item->mapRectToScene(
                QRectF(bounds.x() + rect.x() * sx, bounds.y() + rect.y() * sy, rect.width() * sx, rect.height() * sy));
        };
        for (const HVCanvasItem::WrittenText& line : item->writtenTexts()) {
            const QRect room = line.place & QRect(QPoint(0, 0), picture);
            const QRect laid =
                HVTextEngine::alignRect(laidLine(line.text, line.pointSize, line.fontId), line.place, line.flags);
            const auto span = [](int from, int to) { return std::to_string(from) + " to " + std::to_string(to); };
            const bool whole = laid.left() >= room.left() && laid.right() <= room.right();
            lines.push_back({item, describe(line.text, onScene(line.place).topLeft()), onScene(laid & room),
                             whole ? std::string()
                                   : span(laid.left(), laid.right() + 1) + " in " + span(room.left(), room.right() + 1),
                             true});
        }
    }
    return lines;
}

// The topmost picture below the line's own item that draws on the line's
// place, or null: the field the line is read on.
inline const QGraphicsItem* fieldBeneath(const QList<QGraphicsItem*>& items, const CanvasLine& line)
{
    const QGraphicsItem* field = nullptr;
    for (const QGraphicsItem* other : items) {
        if (other == line.item || !other->isVisible() || dynamic_cast<const HVTextSprite*>(other) ||
            !dynamic_cast<const HVCanvasItem*>(other) || other->zValue() >= line.item->zValue() ||
            (field && other->zValue() <= field->zValue()) || !other->sceneBoundingRect().intersects(line.place))
            continue;
        if (drawsOver(*other, line.place))
            field = other;
    }
    return field;
}

// Each shown line of the widget's canvases (canvas texts and texts written
// on pictures) that is cut by its room, that another line or the opaque
// pixels of a picture above it cover, or that stands partly on the field
// beneath it and partly off it; checked counts the lines looked at.
inline std::string cutCanvasTexts(const QWidget& screen, int& checked)
{
    std::string cut;
    checked = 0;
    for (const HVCanvasContainer* container : screen.findChildren<HVCanvasContainer*>()) {
        if (!container->isVisible() || !container->getCanvas())
            continue;
        const QList<QGraphicsItem*> items = container->getCanvas()->items();
        const std::vector<CanvasLine> lines = canvasLines(items);
        for (size_t index = 0; index < lines.size(); ++index) {
            const CanvasLine& line = lines[index];
            ++checked;
            if (!line.cut.empty())
                cut += line.name + ": " + line.cut + "\n";
            // Each pair of lines is looked at once.
            for (size_t other = index + 1; other < lines.size(); ++other)
                if (lines[other].item != line.item && lines[other].place.intersects(line.place))
                    cut += line.name + " and " + lines[other].name + " overlap\n";
            for (const QGraphicsItem* other : items)
                if (other != line.item && other->isVisible() && !dynamic_cast<const HVTextSprite*>(other) &&
                    other->zValue() > line.item->zValue() && other->sceneBoundingRect().intersects(line.place) &&
                    drawsOver(*other, line.place))
                    cut += line.name + " is covered by " + describe(*other) + "\n";
            if (line.onOwnPicture)
                continue;
            if (const QGraphicsItem* field = fieldBeneath(items, line)) {
                const auto [opaque, all] = opaquePixels(*field, line.place);
                if (opaque < all)
                    cut += line.name + " stands partly on " + describe(*field) + "\n";
            }
        }
    }
    return cut;
}

// Both checks over the screen: its widgets' texts and its canvases'; how
// many texts both checked.
inline std::string allCutTexts(const QWidget& screen, int& checked)
{
    int widgetTexts = 0;
    int canvasTexts = 0;
    std::string cut = cutTexts(screen, widgetTexts) + cutCanvasTexts(screen, canvasTexts);
    checked = widgetTexts + canvasTexts;
    return cut;
}

inline std::string allCutTexts(const QWidget& screen)
{
    int checked = 0;
    return allCutTexts(screen, checked);
}
