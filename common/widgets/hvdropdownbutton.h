#pragma once

#include "common/widgets/hvinternalmenuitem.h"
#include "common/widgets/hvpushbutton.h"

#include <QList>
#include <QSize>

#include <memory>
#include <vector>

class HVPopupMenu;

// The selection control of the dialogs and filter panels: pressed, it pops
// up a skinned menu of its items and shows the chosen item's text; checkable
// items make a multiple selection, which in multi-select mode a small check
// box at the button's right end switches off and on without losing it.
class HVDropDownButton : public HVPushButton
{
    Q_OBJECT

public:
    // Selection states.
    enum { kNothingSelected = 0, kSelectionActive = 1, kSelectionOff = 2 };

    HVDropDownButton(QWidget* parent, const char* name);
    ~HVDropDownButton() override;

    // Appends an item; a menu id of -1 is the value.
    void insertItem(const QString& text, int value, int menuId = -1, bool enabled = true, bool checkable = false,
                    bool checked = false);
    void insertSeparator();
    // Every item back to its first check state; the first item's text shown.
    void resetItems();
    const std::vector<HVInternalMenuItem>& items() const { return mItems; }

    // The chosen item's value; 0 with the selection switched off or nothing
    // chosen.
    int selectedValue() const;
    // Appends the values of the checked items, unless the selection is off.
    void selectedValues(QList<int>& values) const;
    // Checks exactly the items of these values.
    void setCheckedValues(const QList<int>& values);

    void setMultiSelect(bool multiSelect);
    bool multiSelect() const { return mMultiSelect; }
    void setShowSelection(bool show) { mShowSelection = show; }
    void setSelectedId(int menuId) { mSelectedId = menuId; }
    int selectedId() const { return mSelectedId; }
    void setTag(int tag) { mTag = tag; }
    int tag() const { return mTag; }
    int selectionState() const { return mSelectionState; }
    bool hasItem(int menuId) const;

    void setText(const QString& text) override;
    QSize sizeHint() const override { return mSizeHint; }
    QRect labelRect() const override;
    // The popup of the current items, built when missing.
    HVPopupMenu* buildPopup();
    HVPopupMenu* popup() const { return mPopup.get(); }

public slots:
    virtual void itemSelected(int menuId);
    virtual void itemSelectedNoEmission(int menuId);
    // With a checkable popup: the item becomes the only checked one.
    virtual void itemSolelySelected(int menuId);
    virtual void popupPressed();

signals:
    void valueChanged();
    void valueChanged(int value);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override {}
    void leaveEvent(QEvent* event) override {}
    bool hitButton(const QPoint& point) const override;
    void drawButton(QPainter& painter) override;
    void drawEngineText(QPaintDevice* device) override;

private:
    void selectItem(int menuId, bool emitSignals);
    HVInternalMenuItem* itemFor(int menuId);
    void updateSelectionState();
    void updateSize();
    void dropPopup();
    // The check box of the multi-select mode.
    QRect checkBoxZone() const;

    bool mMultiSelect = false;
    int mSelectionState = kNothingSelected;
    QSize mSizeHint{0, 0};
    bool mShowSelection = false;
    std::vector<HVInternalMenuItem> mItems;
    std::unique_ptr<HVPopupMenu> mPopup;
    int mTag = 0;
    int mSelectedId = 0;
};
