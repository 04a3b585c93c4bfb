/*
 * Draws one row of a popup menu as a label and reports clicks on it. The row keeps its id, index
 * and parameter, but asks the menu for the enabled and checked state whenever it needs them, so a
 * change there shows at the next paint. A click closes the menu, emits a signal and, on the
 * ordinary path, lets the menu activate the item at the row's index. Painting gathers the fill,
 * text and check box in a pixmap before putting them on the widget.
 */
#include "common/widgets/hvcustommenuitem.h"

#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvstyle.h"
#include "common/kernel/hvtextengine.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvwidgetutils.h"

#include <QPainter>
#include <QPointer>

namespace {

constexpr int kRowTextMargin = 18;
constexpr int kRowMinimumWidth = 45;
constexpr int kCheckBoxRoom = 21;

} // namespace

HVCustomMenuItem::HVCustomMenuItem(HVPopupMenu* menu) : HVLabel(menu, "customMenuItem"), mMenu(menu)
{
    QPixmap fill;
    // The background is set only when the skin has the picture; otherwise the label keeps the one
    // it had.
    if (HVPaintUtils::getPixmap("dd_fill", HVPixmapFactory::kSkinImage, fill, this)) {
        QPixmap tiled;
        HVPaintUtils::tilePixmap(fill, tiled, 64, 64);
        HVWidgetUtils::setBackgroundPixmap(this, tiled);
    }
    connect(this, &HVLabel::clickedWithButtonState, this, &HVCustomMenuItem::handleClickedWithButtonState);
}

// Plain text 40 pixels wide gives 40 + 18 = 58, and 79 with a check box; text of 20 gives 38,
// raised to 45. Rich text skips that minimum. A row without text starts at 3 and ends at least as
// wide as the row is high, which is 20 when there is no style.
void HVCustomMenuItem::updateSize()
{
    const int height = HVStyle::instance() ? HVStyle::instance()->menuItemMetric() : 20;
    int width = 3;
    if (useTextEngine() && !text().isEmpty()) {
        const QRect bounds = HVTextEngine::instance()->boundingRect(text(), fontSize(), fontFace(), textAlignment(),
                                                                    QRect(0, 0, 32767, 32767));
        width = std::max(bounds.width() + 17, kRowMinimumWidth);
    } else if (hasRichText()) {
        width = layoutText(-1).width() + kRowTextMargin;
    } else if (!text().isEmpty()) {
        const QRect bounds =
            QFontMetrics(font()).boundingRect(QRect(0, 0, 1000, 100), Qt::AlignLeft | Qt::AlignVCenter, text());
        width = std::max(bounds.width() + kRowTextMargin, kRowMinimumWidth);
    }
    if (mCheckable)
        width += kCheckBoxRoom;
    const int minimum = HVStyle::instance() ? HVStyle::instance()->menuItemMetric() : 20;
    mSizeHint = QSize(std::max(width, minimum), height);
    updateGeometry();
}

bool HVCustomMenuItem::isItemEnabled() const
{
    return mMenu->isItemEnabled(mMenuId);
}

void HVCustomMenuItem::handleClickedWithButtonState(int state)
{
    if (!isItemEnabled())
        return;
    // Closing comes before the signals, so their receivers run with the menu already closed.
    if (isVisible())
        if (auto* menu = qobject_cast<QMenu*>(parentWidget()))
            menu->close();
    // Bit 0x2 takes the separate signal only in a menu that checks items, and then skips
    // activateItemAt; in other menus such a click activates the row normally.
    if ((state & 0x2) && mMenu->checkItems()) {
        emit activatedWithRight(mMenuId);
        return;
    }
    // A receiver of the signal may delete the menu and this row with it. The guarded pointer and
    // the copied index let the last step run without touching a member of the row.
    QPointer<HVPopupMenu> menu(mMenu);
    const int index = mIndex;
    emit activatedWithParameter(mMenuId, mParameter);
    if (menu)
        menu->activateItemAt(index);
}

void HVCustomMenuItem::drawBackground(QPainter& painter)
{
    if (HVStyle* style = HVStyle::instance())
        style->drawDropDownFill(painter, this, underMouse() && isItemEnabled(), mCheckable);
}

void HVCustomMenuItem::drawContents(QPainter& painter)
{
    QColor normal = Qt::black, disabled(128, 128, 128);
    if (HVStyle* style = HVStyle::instance())
        style->menuItemColors(this, normal, disabled);
    const QColor colour = isItemEnabled() ? normal : disabled;
    // This runs inside a paint, so the label's stored colour is written only when the enabled
    // state or the style has changed it.
    if (textColor() != colour)
        setTextColor(colour);
    drawText(painter, colour);
    if (!mCheckable)
        return;
    QPixmap box;
    HVPaintUtils::getPixmap(mMenu->isItemChecked(mMenuId) ? "checkbox_on" : "checkbox_off",
                            HVPixmapFactory::kSkinImage, box, this);
    // Lies within the 21 pixels updateSize adds: in a row 79 wide the box starts at 64, past the
    // 58 kept for the text.
    painter.drawPixmap(width() - 15, 4, box);
}

void HVCustomMenuItem::paintEvent(QPaintEvent* event)
{
    // An empty size would give a null pixmap, on which no painter can begin.
    if (width() <= 0 || height() <= 0)
        return;
    QPixmap look(size());
    look.fill(Qt::transparent);
    {
        // The block ends this painter before drawEngineText receives the pixmap, since Qt allows
        // one active painter on a device at a time.
        QPainter painter(&look);
        painter.setFont(font());
        drawBackground(painter);
        drawContents(painter);
    }
    drawEngineText(&look);
    QPainter(this).drawPixmap(0, 0, look);
}

void HVCustomMenuItem::enterEvent(QEnterEvent* event)
{
    HVLabel::enterEvent(event);
    // The fill depends on underMouse, so entering must repaint the row to show the highlight, and
    // leaving must repaint it to remove it.
    update();
}

void HVCustomMenuItem::leaveEvent(QEvent* event)
{
    HVLabel::leaveEvent(event);
    update();
}

#include "moc_hvcustommenuitem.cpp"
