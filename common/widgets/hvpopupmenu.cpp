/*
 * Builds a menu from row widgets, wrapping each in a widget action that carries the row's menu id.
 * The methods that take a menu id find the action through actionFor() and then read or change the
 * action or its widget. Resizing cuts the outline anew from mask pieces, while painting draws just
 * the frame. runOnce() shows the menu, waits for it to close and learns the choice from the
 * activated signal.
 */
#include "common/widgets/hvpopupmenu.h"

#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvstyle.h"
#include "common/kernel/textcleaning.h"
#include "common/widgets/hvcustommenuitem.h"

#include <QBitmap>
#include <QPainter>
#include <QPointer>
#include <QWidgetAction>

HVPopupMenu::HVPopupMenu(QWidget* parent, const char* name) : QMenu(parent)
{
    if (name)
        setObjectName(name);
}

int HVPopupMenu::runOnce(HVPopupMenu* menu, const QPoint& position)
{
    int chosen = -1;
    // The lambda writes to a local variable by reference. That holds because the connection ends
    // with the menu, which is gone before this function returns.
    connect(menu, &HVPopupMenu::activated, menu, [&chosen](int menuId) { chosen = menuId; });
    // exec() runs an event loop in which the menu can be destroyed. The guarded pointer is then
    // null and the delete does nothing.
    const QPointer<HVPopupMenu> running(menu);
    menu->exec(position);
    delete running.data();
    return chosen;
}

void HVPopupMenu::insertItem(const QString& text, int menuId, bool checkable, int parameter)
{
    auto* row = new HVCustomMenuItem(this);
    // Polishing comes first, so that a style which changes the row's text engine setting is heeded
    // when the text is prepared below.
    if (HVStyle* style = HVStyle::instance())
        style->polishPopupMenuItem(row);
    QString shown = text;
    fixCp1252Characters(shown);
    if (row->useTextEngine())
        shown.remove("<nobr>").remove("</nobr>");
    else
        convertSymbolMarkup(shown);
    row->setText(shown);
    row->setMenuId(menuId);
    row->setCheckable(checkable);
    row->setParameter(parameter);
    row->updateSize();
    auto* action = new QWidgetAction(this);
    action->setDefaultWidget(row);
    action->setData(menuId);
    addAction(action);
    // The index exists only once the action has been added; before that indexOf() would give -1.
    row->setIndex(indexOf(menuId));
    connect(row, &HVCustomMenuItem::activatedWithRight, this, &HVPopupMenu::activatedViaRightClick);
    connect(row, &HVCustomMenuItem::activatedWithParameter, this, &HVPopupMenu::activatedWithParameter);
}

QWidgetAction* HVPopupMenu::actionFor(int menuId) const
{
    // Separators are plain actions, fail the cast and are skipped. When two rows share a menu id,
    // the first one is found.
    for (QAction* action : actions())
        if (auto* row = qobject_cast<QWidgetAction*>(action); row && row->data().toInt() == menuId)
            return row;
    return nullptr;
}

void HVPopupMenu::setItemEnabled(int menuId, bool enabled)
{
    if (QWidgetAction* action = actionFor(menuId))
        action->setEnabled(enabled);
}

bool HVPopupMenu::isItemEnabled(int menuId) const
{
    const QWidgetAction* action = actionFor(menuId);
    return action && action->isEnabled();
}

void HVPopupMenu::setItemChecked(int menuId, bool checked)
{
    if (QWidgetAction* action = actionFor(menuId)) {
        // QAction ignores setChecked() while it is not checkable, so the order matters. The row is
        // a widget of its own and is asked to repaint separately.
        action->setCheckable(true);
        action->setChecked(checked);
        if (QWidget* row = action->defaultWidget())
            row->update();
    }
}

bool HVPopupMenu::isItemChecked(int menuId) const
{
    const QWidgetAction* action = actionFor(menuId);
    return action && action->isChecked();
}

void HVPopupMenu::setItemParameter(int menuId, int parameter)
{
    if (HVCustomMenuItem* row = itemWidget(menuId))
        row->setParameter(parameter);
}

HVCustomMenuItem* HVPopupMenu::itemWidget(int menuId) const
{
    const QWidgetAction* action = actionFor(menuId);
    return action ? qobject_cast<HVCustomMenuItem*>(action->defaultWidget()) : nullptr;
}

int HVPopupMenu::indexOf(int menuId) const
{
    QWidgetAction* action = actionFor(menuId);
    // Separators count too: in a menu of row, separator, row, the second row has index 2.
    return action ? int(actions().indexOf(action)) : -1;
}

void HVPopupMenu::activateItemAt(int index)
{
    const QList<QAction*> all = actions();
    if (index < 0 || index >= all.size())
        return;
    emit activated(all[index]->data().toInt());
}

void HVPopupMenu::paintEvent(QPaintEvent* event)
{
    // QMenu's own painting is left out; the rows are child widgets and paint themselves over the
    // frame.
    QPainter painter(this);
    HVPaintUtils::drawFrame("dd", HVPixmapFactory::kSkinImage, painter, rect(), this);
}

void HVPopupMenu::resizeEvent(QResizeEvent* event)
{
    QMenu::resizeEvent(event);
    updateMask();
}

void HVPopupMenu::updateMask()
{
    const int width = this->width();
    const int height = this->height();
    if (width <= 0 || height <= 0)
        return;
    const auto piece = [this](const char* name) {
        QPixmap pixmap;
        HVPaintUtils::loadPixmap(QString("mask_dd_%1").arg(name), HVPixmapFactory::kGeneralImage, pixmap, this);
        return pixmap;
    };
    const QPixmap ul = piece("ul"), ur = piece("ur"), ll = piece("ll"), lr = piece("lr"), top = piece("top"),
                  left = piece("left"), bottom = piece("bottom"), right = piece("right");
    QBitmap mask(size());
    // color1 marks visible pixels, so the interior is shown in full and the pieces decide only the
    // edges and corners.
    mask.fill(Qt::color1);
    {
        QPainter painter(&mask);
        // The strips fill the space between the corners: at width 200, with upper corners 10 and
        // 12 wide, the top strip starts at 10 and is 178 wide.
        HVPaintUtils::fillWithPixmap(painter, ul.width(), 0, width - ul.width() - ur.width(), top.height(), top);
        HVPaintUtils::fillWithPixmap(painter, 0, ul.height(), left.width(), height - ul.height() - ll.height(), left);
        HVPaintUtils::fillWithPixmap(painter, ll.width(), height - bottom.height(), width - ll.width() - lr.width(),
                                     bottom.height(), bottom);
        HVPaintUtils::fillWithPixmap(painter, width - right.width(), ur.height(), right.width(),
                                     height - ur.height() - lr.height(), right);
        painter.drawPixmap(0, 0, ul);
        painter.drawPixmap(width - ur.width(), 0, ur);
        painter.drawPixmap(0, height - ll.height(), ll);
        painter.drawPixmap(width - lr.width(), height - lr.height(), lr);
    }
    setMask(mask);
}

#include "moc_hvpopupmenu.cpp"
