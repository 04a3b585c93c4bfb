#pragma once

#include <QMenu>
#include <QString>

class HVCustomMenuItem;
class QWidgetAction;

// The context and choice menu of the client: rows are skinned labels (one
// widget action each, its data the row's menu id), the frame is the skin's
// "dd" frame and the outline is cut by the mask pieces "mask_dd_%1". Rows can
// carry a check box and a parameter; with check items on, a right click on a
// row is reported on its own instead of activating the row.
class HVPopupMenu : public QMenu
{
    Q_OBJECT

public:
    HVPopupMenu(QWidget* parent, const char* name);

    // Adds a row at the end.
    void insertItem(const QString& text, int menuId, bool checkable = false, int parameter = 0);
    void insertSeparator() { addSeparator(); }
    void setCheckItems(bool checkItems) { mCheckItems = checkItems; }
    bool checkItems() const { return mCheckItems; }
    // The menu shows check marks.
    void setCheckable(bool checkable) { mCheckable = checkable; }
    bool isCheckable() const { return mCheckable; }

    // The rows by menu id: enabled, checked, parameter; the row widget and its
    // index among the menu's actions (-1 when none).
    void setItemEnabled(int menuId, bool enabled);
    bool isItemEnabled(int menuId) const;
    void setItemChecked(int menuId, bool checked);
    bool isItemChecked(int menuId) const;
    void setItemParameter(int menuId, int parameter);
    HVCustomMenuItem* itemWidget(int menuId) const;
    int indexOf(int menuId) const;
    // Emits activated with the menu id of the row at the index.
    void activateItemAt(int index);
    // Runs the menu at the position and deletes it, unless its parent took it
    // along while it ran; the menu id chosen, -1 for none.
    static int runOnce(HVPopupMenu* menu, const QPoint& position);

public slots:
    // The outline of the mask pieces over the menu's rectangle.
    void updateMask();

signals:
    void activated(int menuId);
    void activatedWithParameter(int menuId, int parameter);
    void activatedViaRightClick(int menuId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidgetAction* actionFor(int menuId) const;

    bool mCheckItems = false;
    bool mCheckable = false;
};
