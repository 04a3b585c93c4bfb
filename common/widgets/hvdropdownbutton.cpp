/*
 * Implements a button that opens a menu of items when pressed and keeps track of which are
 * checked. The item list is the lasting state; the popup is built from it on demand, thrown away
 * when items are inserted or reset, and otherwise kept in step. A menu choice comes back through
 * itemSelected or itemSolelySelected into selectItem, which updates item, text and selection state
 * and then signals. In multi-select mode a small box on the button switches the whole selection
 * off and on without touching the checks.
 */
#include "common/widgets/hvdropdownbutton.h"

#include "common/kernel/hvstyle.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/hvtextflags.h"
#include "common/widgets/hvpopupmenu.h"

#include <QMouseEvent>
#include <QPainter>

HVDropDownButton::HVDropDownButton(QWidget* parent, const char* name) : HVPushButton(parent, name)
{
    setCheckable(true);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setTextAlignment(kTextAlignLeft | kTextAlignVCenter);
    // Connected to the press rather than the click, so the menu opens while the mouse button is
    // still down.
    connect(this, &QAbstractButton::pressed, this, &HVDropDownButton::popupPressed);
    if (HVStyle* style = HVStyle::instance())
        style->polishDropDownButton(this);
    updateSize();
}

// Defined here, where HVPopupMenu is a complete type, as destroying the owned popup requires.
HVDropDownButton::~HVDropDownButton() = default;

void HVDropDownButton::insertItem(const QString& text, int value, int menuId, bool enabled, bool checkable,
                                  bool checked)
{
    HVInternalMenuItem item;
    item.mText = text;
    item.mValue = value;
    // A menu id of -1 means the value serves as the id too: value 7 then gets menu id 7.
    item.mMenuId = menuId == -1 ? value : menuId;
    item.mEnabled = enabled;
    item.mCheckable = checkable;
    item.mChecked = checked;
    // Remembered so that resetItems can return to the state given at insertion.
    item.mDefaultChecked = checked;
    mItems.push_back(item);
    dropPopup();
}

void HVDropDownButton::insertSeparator()
{
    HVInternalMenuItem item;
    item.mSeparator = true;
    mItems.push_back(item);
    dropPopup();
}

// Discards the built menu, which no longer matches the items; the next press builds a new one. The
// checks are not lost, as they are held in the items.
void HVDropDownButton::dropPopup()
{
    mPopup.reset();
}

void HVDropDownButton::resetItems()
{
    for (HVInternalMenuItem& item : mItems)
        item.mChecked = item.mDefaultChecked;
    if (mShowSelection && !mItems.empty())
        setText(mItems.front().mText);
    // Worked out from the checks alone, so a selection that was switched off becomes active again
    // if a default check exists. updateSelectionState would leave it off.
    if (mMultiSelect)
        mSelectionState = std::any_of(mItems.begin(), mItems.end(), [](const auto& i) { return i.mChecked; })
                              ? kSelectionActive
                              : kNothingSelected;
    dropPopup();
    update();
}

// Returns 0 when nothing matches or the selection is switched off, so an item whose value is 0
// cannot be told apart from no selection.
int HVDropDownButton::selectedValue() const
{
    if (mMultiSelect && mSelectionState == kSelectionOff)
        return 0;
    for (const HVInternalMenuItem& item : mItems)
        if (!item.mSeparator && item.mMenuId == mSelectedId)
            return item.mValue;
    return 0;
}

// Appends to the caller's list without clearing it, and adds nothing while the selection is
// switched off.
void HVDropDownButton::selectedValues(QList<int>& values) const
{
    if (mMultiSelect && mSelectionState == kSelectionOff)
        return;
    for (const HVInternalMenuItem& item : mItems)
        if (item.mChecked)
            values.append(item.mValue);
}

// Matches items by value, not by menu id, and updates an existing popup along with them. It emits
// no valueChanged, so callers that need the signal's effect must bring it about themselves.
void HVDropDownButton::setCheckedValues(const QList<int>& values)
{
    bool changed = false;
    for (HVInternalMenuItem& item : mItems) {
        if (item.mSeparator)
            continue;
        const bool checked = values.contains(item.mValue);
        changed = changed || checked != item.mChecked;
        item.mChecked = checked;
        if (mPopup)
            mPopup->setItemChecked(item.mMenuId, checked);
    }
    updateSelectionState();
    if (changed)
        update();
}

void HVDropDownButton::setMultiSelect(bool multiSelect)
{
    mMultiSelect = multiSelect;
    updateSize();
}

bool HVDropDownButton::hasItem(int menuId) const
{
    return std::any_of(mItems.begin(), mItems.end(),
                       [menuId](const auto& item) { return !item.mSeparator && item.mMenuId == menuId; });
}

void HVDropDownButton::setText(const QString& text)
{
    HVPushButton::setText(text);
    updateSize();
}

// The first match wins, so menu ids should be unique. The pointer leads into the item list and
// must not be kept across an insertion.
HVInternalMenuItem* HVDropDownButton::itemFor(int menuId)
{
    for (HVInternalMenuItem& item : mItems)
        if (!item.mSeparator && item.mMenuId == menuId)
            return &item;
    return nullptr;
}

void HVDropDownButton::selectItem(int menuId, bool emitSignals)
{
    HVInternalMenuItem* item = itemFor(menuId);
    if (!item) {
        qWarning("drop down button '%s' couldn't get selectedItem: %d", qPrintable(objectName()), menuId);
        return;
    }
    mSelectedId = menuId;
    if (item->mCheckable) {
        // Choosing a checkable item flips it, so choosing it twice restores its check.
        item->mChecked = !item->mChecked;
        if (mPopup)
            mPopup->setItemChecked(menuId, item->mChecked);
    }
    // Copied before the signals go out, since a slot that inserts items could invalidate the
    // pointer.
    const int value = item->mValue;
    if (mShowSelection)
        setText(item->mText);
    updateSelectionState();
    update();
    if (emitSignals) {
        emit valueChanged();
        emit valueChanged(value);
    }
}

void HVDropDownButton::itemSelected(int menuId)
{
    selectItem(menuId, true);
}

void HVDropDownButton::itemSelectedNoEmission(int menuId)
{
    selectItem(menuId, false);
}

// With items 1 and 2 checked, a right click on 2 leaves 2 alone checked. All checks are cleared
// first because itemSelected toggles: without that step, 2 would be switched off. Nothing happens
// when the menu has no checkable items.
void HVDropDownButton::itemSolelySelected(int menuId)
{
    if (!mPopup || !mPopup->isCheckable())
        return;
    for (HVInternalMenuItem& item : mItems) {
        if (!item.mCheckable)
            continue;
        item.mChecked = false;
        mPopup->setItemChecked(item.mMenuId, false);
    }
    itemSelected(menuId);
}

// A switched-off selection stays off while any item is checked. Once the last check goes the state
// becomes nothing selected, and the next check makes it active.
void HVDropDownButton::updateSelectionState()
{
    const bool anyChecked = std::any_of(mItems.begin(), mItems.end(), [](const auto& i) { return i.mChecked; });
    if (!anyChecked)
        mSelectionState = kNothingSelected;
    else if (mSelectionState == kNothingSelected)
        mSelectionState = kSelectionActive;
}

HVPopupMenu* HVDropDownButton::buildPopup()
{
    if (mPopup)
        return mPopup.get();
    mPopup = std::make_unique<HVPopupMenu>(this, "dropDownPopup");
    mPopup->setCheckItems(true);
    for (const HVInternalMenuItem& item : mItems) {
        if (item.mSeparator) {
            mPopup->insertSeparator();
            continue;
        }
        mPopup->insertItem(item.mText, item.mMenuId, item.mCheckable,
                           item.mMenuId != item.mValue ? item.mValue : 0);
        if (!item.mEnabled)
            mPopup->setItemEnabled(item.mMenuId, false);
        if (item.mCheckable) {
            // One checkable item makes the whole menu checkable, which itemSolelySelected tests
            // before acting.
            mPopup->setCheckable(true);
            mPopup->setItemChecked(item.mMenuId, item.mChecked);
        }
    }
    connect(mPopup.get(), &HVPopupMenu::activated, this, &HVDropDownButton::itemSelected);
    connect(mPopup.get(), &HVPopupMenu::activatedViaRightClick, this, &HVDropDownButton::itemSolelySelected);
    return mPopup.get();
}

void HVDropDownButton::popupPressed()
{
    buildPopup()->exec(mapToGlobal(rect().topRight()));
}

QRect HVDropDownButton::checkBoxZone() const
{
    // Both corners belong to the rectangle: on a button 100 wide it spans x 64 to 76 and y 4 to
    // 16, 13 pixels each way.
    return QRect(QPoint(width() - 36, 4), QPoint(width() - 24, 16));
}

bool HVDropDownButton::hitButton(const QPoint& point) const
{
    // Denying the hit keeps a press on the box from pressing the button, and so from opening the
    // menu.
    if (mMultiSelect && checkBoxZone().contains(point))
        return false;
    return HVPushButton::hitButton(point);
}

void HVDropDownButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The box flips between active and off. With nothing selected there is nothing to switch, so
    // the click changes no state.
    if (mMultiSelect && checkBoxZone().contains(event->position().toPoint()) &&
        mSelectionState != kNothingSelected) {
        mSelectionState = mSelectionState == kSelectionActive ? kSelectionOff : kSelectionActive;
        emit valueChanged();
        update();
    }
    HVPushButton::mouseReleaseEvent(event);
}

void HVDropDownButton::updateSize()
{
    // A multi-select button with text 50 pixels wide gets 21 + 21 + 4 + 50 = 96; without text it
    // would be 42.
    int width = 21 + (mMultiSelect ? 21 : 0);
    if (!text().isEmpty()) {
        const QRect area(0, 0, 1000, 100);
        const int flags = kTextAlignLeft | kTextAlignTop;
        // Measured by whichever engine will draw the text, as the two may give different widths.
        const int textWidth =
            useTextEngine() ? HVTextEngine::instance()->boundingRect(text(), fontSize(), fontFace(), flags, area).width()
                            : QFontMetrics(font()).boundingRect(area, hvQtTextFlags(flags), text()).width();
        width += 4 + textWidth;
    }
    mSizeHint = QSize(width, HVStyle::instance() ? HVStyle::instance()->dropDownButtonMetric() : 23);
    updateGeometry();
}

void HVDropDownButton::drawButton(QPainter& painter)
{
    drawBackground(painter);
    if (HVStyle* style = HVStyle::instance())
        style->drawDropDownButton(painter, size(), mMultiSelect, mSelectionState, this);
    // Text is drawn here only without the text engine; otherwise drawEngineText does it, so it
    // never appears twice.
    if (!useTextEngine() && !text().isEmpty())
        painter.drawText(rect().adjusted(4, 0, 0, 0), hvQtTextFlags(textAlignment()), text());
}

QRect HVDropDownButton::labelRect() const
{
    // The left inset of 4 matches the 4 that updateSize adds and the shift used in drawButton.
    return QRect(4, 2, width() - 4, height() - 2);
}

void HVDropDownButton::drawEngineText(QPaintDevice* device)
{
    if (!useTextEngine() || text().isEmpty())
        return;
    HVTextEngine::instance()->drawText(text(), labelPointSize(), fontFace(), device, rect(), labelRect(),
                                       textColor().rgba(), textAlignment(), 0);
}

#include "moc_hvdropdownbutton.cpp"
