#pragma once

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTableWidget>

#include <map>

class HVTableContainer;
class QMouseEvent;

// The skinned table of a table container. Its cells are HVTableItems that
// the container's data source fills; a click on a column header sorts by
// that column (" ^" ascending, " V" descending in the header label), a
// Shift-click adds the column to the sort, and a right click can open a menu
// that shows and hides columns, which may be remembered per account. It
// tells a header click from a resize, a column move and a right click with a
// small state machine of its own on the header's mouse events.
class HVTable : public QTableWidget
{
    Q_OBJECT

public:
    // Editor types of a cell.
    static constexpr int kLineEditor = 0;
    static constexpr int kSpinEditor = 1;
    static constexpr int kComboEditor = 2;
    static constexpr int kNoEditor = 3;
    // Bits of the visible scroll bars.
    static constexpr int kHorizontalBar = 16;
    static constexpr int kVerticalBar = 1;
    // Header states.
    enum HeaderState {
        kIdle = 0,
        kSliding = 1,
        kPressed = 3,
        kShiftPressed = 4,
        kMoving = 5,
        kRightPressed = 6,
    };
    // How far a pressed section moves before it counts as a column move.
    static constexpr int kMoveThreshold = 4;

    explicit HVTable(QWidget* parent);

    void setContainer(HVTableContainer* container) { mContainer = container; }
    HVTableContainer* container() const { return mContainer; }

    void setColumnMenuEnabled(bool enabled) { mColumnMenuEnabled = enabled; }
    void setSettingsKey(const QString& key) { mSettingsKey = key; }
    QString settingsKey() const { return mSettingsKey; }
    void setRememberHiddenColumns(bool remember) { mRememberHiddenColumns = remember; }
    // Hides the columns saved for the logged-in account, when remembering.
    void restoreHiddenColumns();
    // The stored names of the hidden columns, in column order.
    QStringList hiddenColumnLabels() const;
    // Hides, for each name, the first column whose stored name equals it.
    void hideColumnsByLabel(const QStringList& labels);
    // A column is stored by its label without sort marker, as a label saved
    // with the marker of the sort it had would match no column once that
    // sort is gone, and the column would show again; columns without a label
    // (icon columns) by their property key, "key:<key>", so that hiding one
    // of them does not hide the others.
    QString storedColumnName(int column) const;
    // The label of the column without its sort marker.
    QString plainColumnLabel(int column) const;

    // A fixed width for the cells the column gets from now on.
    void setColumnFixedWidth(int column, int width);
    // The cell's text with an alignment in the text engine's flags (left 0x1,
    // right 0x2, centre 0x4, top 0x10, bottom 0x20, vertical centre 0x40);
    // a cell without an editor cannot be edited. Rows and columns grow as
    // needed; a cell that is already there is updated in place.
    void setCellItem(int row, int column, const QString& text, int alignment, int editorType);
    // A table starts read-only: no cell can be edited until it is made
    // writable, and then only outside the read-only columns.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return mReadOnly; }
    // The column's cells, present and future, cannot be edited while it is
    // read-only.
    void setColumnReadOnly(int column, bool readOnly);
    bool isColumnReadOnly(int column) const { return mReadOnlyColumns.contains(column); }

    // Per column: -1 unsorted, 1 ascending, 0 descending.
    int sortState(int column) const;
    int headerState() const { return mHeaderState; }
    int visibleBars() const { return mVisibleBars; }
    // A widget for the corner between the scroll bars, hidden (and the
    // table's corner widget removed) whenever not both bars show.
    void setCornerWidgetToHide(QWidget* widget) { mCornerWidget = widget; }

    void emitCellValueChanged(int row, int column, int value) { emit cellValueChanged(row, column, value); }
    void emitCellValueChanged(int row, int column, const QString& text) { emit cellValueChanged(row, column, text); }

public slots:
    // Sets the column count; every column is unsorted again.
    void setNumCols(int columns);
    void handleColumnHeaderClicked(int column);
    void handleColumnHeaderShiftClicked(int column);
    void handleColumnHeaderContextMenuRequested(int column);

signals:
    void cellValueChanged(int row, int column, int value);
    void cellValueChanged(int row, int column, const QString& text);
    void scrollBarChanged(int visibleBars);
    void scrollBarChanged();
    void columnHeaderContextMenuRequested(int column);
    void visibleColumnsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the cell was given an editor.
    static constexpr int kHasEditorRole = Qt::UserRole + 1;

    void setEditable(QTableWidgetItem* cell, bool editable);
    void watchScrollBar(QObject* bar, QEvent* event, int bit);
    void headerPressed(QMouseEvent* event);
    void headerMoved(QMouseEvent* event);
    void headerReleased(QMouseEvent* event);
    // The header-coordinate rectangle of the section at the visual index.
    QRect sectionRect(int index) const;
    void setColumnLabel(int column, const QString& label);
    void sortBy(int column, bool ascending, bool replace);

    QPointer<HVTableContainer> mContainer;
    QPointer<QWidget> mCornerWidget;
    std::map<int, int> mSortStates;
    std::map<int, int> mFixedWidths;
    QString mSettingsKey;
    int mHeaderState = kIdle;
    int mHandleIndex = 0;
    int mOldHandleIndex = 0;
    int mMoveToIndex = 0;
    int mClickPos = 0;
    int mVisibleBars = 0;
    bool mColumnMenuEnabled = false;
    bool mRememberHiddenColumns = false;
    bool mReadOnly = true;
    QSet<int> mReadOnlyColumns;
};
