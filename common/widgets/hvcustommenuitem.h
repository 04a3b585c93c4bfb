#pragma once

#include "common/widgets/hvlabel.h"

#include <QSize>

class HVPopupMenu;

// A row of a popup menu: a skinned label on the skin's "dd_fill", highlighted
// under the pointer, with an optional check box at its right end.
class HVCustomMenuItem : public HVLabel
{
    Q_OBJECT

public:
    explicit HVCustomMenuItem(HVPopupMenu* menu);

    void setMenuId(int menuId) { mMenuId = menuId; }
    int menuId() const { return mMenuId; }
    void setCheckable(bool checkable) { mCheckable = checkable; }
    bool isCheckable() const { return mCheckable; }
    void setParameter(int parameter) { mParameter = parameter; }
    int parameter() const { return mParameter; }
    void setIndex(int index) { mIndex = index; }
    int index() const { return mIndex; }

    // The row's size from its text, at least the style's row width.
    void updateSize();
    QSize sizeHint() const override { return mSizeHint; }
    QSize minimumSizeHint() const override { return mSizeHint; }

public slots:
    void handleClickedWithButtonState(int state);

signals:
    void activatedWithRight(int menuId);
    void activatedWithParameter(int menuId, int parameter);

protected:
    void drawBackground(QPainter& painter) override;
    void drawContents(QPainter& painter) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool isItemEnabled() const;

    HVPopupMenu* mMenu;
    QSize mSizeHint{0, 0};
    bool mCheckable = false;
    int mMenuId = 0;
    int mParameter = 0;
    int mIndex = -1;
};
