/*
 * Adds sorting by header clicks, a menu for hiding columns and read-only rules to a table widget.
 * Header and scroll bar events arrive through eventFilter(); the header ones drive a small state
 * machine that tells a click, a Shift click, a right click and a drag apart. A click updates
 * mSortStates and the label markers and asks the container's data source to sort. Hidden columns
 * are saved and restored by name, so the labels have to be set before the restore.
 */
#include "common/widgets/hvtable.h"

#include "common/kernel/hvdatasource.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvstyle.h"
#include "common/kernel/hvtextflags.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvtablecontainer.h"
#include "common/widgets/hvtabledelegate.h"
#include "common/widgets/hvtableitem.h"

#include <QCursor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

const QString kAscendingMarker = " ^";
const QString kDescendingMarker = " V";

// Both markers are two characters long, so the size of one serves for either: "Cost V" gives
// "Cost".
QString withoutMarker(const QString& label)
{
    if (label.endsWith(kAscendingMarker) || label.endsWith(kDescendingMarker))
        return label.left(label.size() - kAscendingMarker.size());
    return label;
}

// The type is checked before the cast, since a cell may be a plain item; setCellItem() then puts a
// new HVTableItem in its place.
HVTableItem* asTableItem(QTableWidgetItem* cell)
{
    return cell && cell->type() == QTableWidgetItem::UserType + HVTableItem::kRtti ? static_cast<HVTableItem*>(cell)
                                                                                  : nullptr;
}

} // namespace

HVTable::HVTable(QWidget* parent) : QTableWidget(parent)
{
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setItemDelegate(new HVTableDelegate(this));
    horizontalHeader()->setSortIndicatorShown(false);
    if (HVStyle* style = HVStyle::instance()) {
        style->applyPalette(this);
        style->drawScrollBarTrack(this);
    }
    // Mouse events of a header go to its viewport, so the filter sits there and not on the header
    // itself.
    horizontalHeader()->viewport()->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);
    verticalScrollBar()->installEventFilter(this);
    connect(this, &HVTable::columnHeaderContextMenuRequested, this, &HVTable::handleColumnHeaderContextMenuRequested);
}

void HVTable::setNumCols(int columns)
{
    // A state is -1 for unsorted, 1 for ascending and 0 for descending.
    mSortStates.clear();
    for (int column = 0; column < columns; ++column)
        mSortStates[column] = -1;
    setColumnCount(columns);
}

int HVTable::sortState(int column) const
{
    // Columns that setCellItem() added have no entry and count as unsorted.
    const auto found = mSortStates.find(column);
    return found == mSortStates.end() ? -1 : found->second;
}

void HVTable::setColumnFixedWidth(int column, int width)
{
    // Only stored here: setCellItem() reads it, so cells already set keep their width until they
    // are set again.
    mFixedWidths[column] = width;
}

void HVTable::setCellItem(int row, int column, const QString& text, int alignment, int editorType)
{
    // The table grows to hold the cell, so rows and columns need no preparation.
    if (rowCount() <= row)
        setRowCount(row + 1);
    if (columnCount() <= column)
        setColumnCount(column + 1);
    const auto fixed = mFixedWidths.find(column);
    // Zero stands for a column without a fixed width.
    const int width = fixed == mFixedWidths.end() ? 0 : fixed->second;
    // Only what the user types counts as a change of the cell.
    const QSignalBlocker quiet(this);
    HVTableItem* cell = asTableItem(item(row, column));
    const bool fresh = !cell;
    if (fresh)
        cell = new HVTableItem;
    cell->setAlignment(hvQtAlignment(alignment));
    cell->setEditorType(editorType);
    cell->setFixedWidth(width);
    // Remembers that the cell has an editor even while it is locked, so that setReadOnly() and
    // setColumnReadOnly() can unlock just these cells later.
    cell->setData(kHasEditorRole, editorType != kNoEditor);
    setEditable(cell, editorType != kNoEditor && !isColumnReadOnly(column));
    if (fresh) {
        // A fresh cell is filled before setItem() gives it to the table, which owns it from then
        // on.
        cell->setText(text);
        setItem(row, column, cell);
    } else {
        cell->setCellText(text);
    }
}

void HVTable::setEditable(QTableWidgetItem* cell, bool editable)
{
    // The table's read-only state outranks the caller's wish; the cell's other flags stay as they
    // are.
    editable = editable && !mReadOnly;
    cell->setFlags(editable ? cell->flags() | Qt::ItemIsEditable : cell->flags() & ~Qt::ItemIsEditable);
}

void HVTable::setReadOnly(bool readOnly)
{
    // Set before the loop, because setEditable() reads it for each cell.
    mReadOnly = readOnly;
    // A change of flags is reported as a change of the item. The blocker silences the table's
    // signals but not its model's, so the view still updates.
    const QSignalBlocker quiet(this);
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column)
            if (QTableWidgetItem* cell = item(row, column))
                setEditable(cell, !isColumnReadOnly(column) && cell->data(kHasEditorRole).toBool());
}

void HVTable::setColumnReadOnly(int column, bool readOnly)
{
    if (readOnly)
        mReadOnlyColumns.insert(column);
    else
        mReadOnlyColumns.remove(column);
    const QSignalBlocker quiet(this);
    // While the whole table is read-only, freeing a column changes only the set; its cells open
    // when setReadOnly(false) goes over them.
    for (int row = 0; row < rowCount(); ++row)
        if (QTableWidgetItem* cell = item(row, column))
            setEditable(cell, !readOnly && cell->data(kHasEditorRole).toBool());
}

QString HVTable::plainColumnLabel(int column) const
{
    const QTableWidgetItem* header = horizontalHeaderItem(column);
    // A column without a header item goes by its number counted from 1, so column 2 gives "3".
    return withoutMarker(header ? header->text() : QString::number(column + 1));
}

void HVTable::setColumnLabel(int column, const QString& label)
{
    if (QTableWidgetItem* header = horizontalHeaderItem(column))
        header->setText(label);
    else
        setHorizontalHeaderItem(column, new QTableWidgetItem(label));
}

QStringList HVTable::hiddenColumnLabels() const
{
    QStringList labels;
    for (int column = 0; column < columnCount(); ++column)
        if (isColumnHidden(column))
            labels.append(storedColumnName(column));
    return labels;
}

// A column with an empty label is stored under its data source key, with "key:" in front, so that
// it can be found again. Without a source the name stays empty.
QString HVTable::storedColumnName(int column) const
{
    const QString label = plainColumnLabel(column);
    HVDataSource* source = mContainer ? mContainer->dataSource() : nullptr;
    if (!label.isEmpty() || !source)
        return label;
    return QStringLiteral("key:%1").arg(source->keyForColumn(column));
}

// Only hides: columns that are not in the list keep their state, and a name without a matching
// column is passed over.
void HVTable::hideColumnsByLabel(const QStringList& labels)
{
    for (const QString& label : labels) {
        for (int column = 0; column < columnCount(); ++column) {
            if (storedColumnName(column) == label) {
                hideColumn(column);
                break;
            }
        }
    }
}

void HVTable::restoreHiddenColumns()
{
    // The data source has to be in place as well when unlabelled columns were saved, since their
    // names come from its keys.
    if (mRememberHiddenColumns && !mSettingsKey.isEmpty())
        hideColumnsByLabel(HVSettings::instance()->readAccountListEntry(mSettingsKey));
}

bool HVTable::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == horizontalScrollBar())
        watchScrollBar(watched, event, kHorizontalBar);
    else if (watched == verticalScrollBar())
        watchScrollBar(watched, event, kVerticalBar);
    else if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            headerPressed(static_cast<QMouseEvent*>(event));
        else if (event->type() == QEvent::MouseMove)
            headerMoved(static_cast<QMouseEvent*>(event));
        else if (event->type() == QEvent::MouseButtonRelease)
            headerReleased(static_cast<QMouseEvent*>(event));
    }
    // The handlers only watch; the event then goes the usual way, so Qt's own resizing and
    // scrolling go on.
    return QTableWidget::eventFilter(watched, event);
}

void HVTable::watchScrollBar(QObject* bar, QEvent* event, int bit)
{
    const bool shownOrHidden = event->type() == QEvent::Show || event->type() == QEvent::Hide;
    if (event->type() == QEvent::Show)
        mVisibleBars |= bit;
    else if (event->type() == QEvent::Hide)
        mVisibleBars &= ~bit;
    // The corner between the bars exists only while both are visible, so its widget goes as soon
    // as one of them is hidden.
    if (shownOrHidden && mVisibleBars != (kHorizontalBar | kVerticalBar)) {
        setCornerWidget(nullptr);
        if (mCornerWidget)
            mCornerWidget->hide();
    }
    emit scrollBarChanged(mVisibleBars);
    emit scrollBarChanged();
}

// Decides from the place and the button what the press may become. The handle index is a visual
// position, and a press during another action is ignored.
void HVTable::headerPressed(QMouseEvent* event)
{
    if (mHeaderState != kIdle)
        return;
    mHandleIndex = 0;
    QHeaderView* header = horizontalHeader();
    const int x = event->position().toPoint().x();
    const int section = header->logicalIndexAt(x);
    if (section < 0)
        return;
    // Adding the scroll offset gives a position within the whole header, which can be compared
    // with sectionPosition().
    const int c = x + header->offset();
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, header);
    const int index = header->visualIndex(section);
    const int position = header->sectionPosition(section);
    const int size = header->sectionSize(section);
    const bool left = event->button() == Qt::LeftButton;
    // Near a border the press is a resize. With a grip of 4 and a section from 100 to 180, a press
    // below 104 takes the border of the section before it, and one above 176 takes its own. The
    // first section has no border on its left to take.
    if (left && ((index > 0 && c < position + grip) || c > position + size - grip)) {
        mHandleIndex = c < position + grip ? index - 1 : index;
        mHeaderState = kSliding;
    } else if (left) {
        // The old index is kept so that a cancelled click or drag can return to it.
        mHandleIndex = mOldHandleIndex = index;
        mMoveToIndex = -1;
        mHeaderState = event->modifiers() & Qt::ShiftModifier ? kShiftPressed : kPressed;
        mClickPos = c;
    } else if (event->button() == Qt::RightButton) {
        mHandleIndex = mOldHandleIndex = index;
        mHeaderState = kRightPressed;
    }
}

void HVTable::headerMoved(QMouseEvent* event)
{
    // Only a plain left press can turn into a drag; Shift presses, resizes and right presses keep
    // their state.
    if (mHeaderState != kPressed)
        return;
    QHeaderView* header = horizontalHeader();
    const int c = event->position().toPoint().x() + header->offset();
    // Once this is a drag, the release no longer sorts. If the sections cannot be moved, the press
    // stays a click however far the mouse goes.
    if (std::abs(c - mClickPos) > kMoveThreshold && header->sectionsMovable()) {
        mHeaderState = kMoving;
        mMoveToIndex = -1;
    }
}

void HVTable::headerReleased(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        if (mHeaderState == kRightPressed) {
            // Idle before the signal, because the menu it opens runs its own event loop and the
            // header may be pressed again meanwhile.
            mHeaderState = kIdle;
            emit columnHeaderContextMenuRequested(mHandleIndex);
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // The state is taken and reset first, so each path below leaves the header ready for the next
    // press.
    const int state = mHeaderState;
    mHeaderState = kIdle;
    const bool inside = sectionRect(mHandleIndex).contains(event->position().toPoint());
    if (state == kPressed || state == kShiftPressed) {
        // Releasing outside the pressed section cancels the click, and nothing is sorted.
        if (!inside) {
            mHandleIndex = mOldHandleIndex;
            return;
        }
        mOldHandleIndex = mHandleIndex;
        if (state == kPressed)
            handleColumnHeaderClicked(mHandleIndex);
        else
            handleColumnHeaderShiftClicked(mHandleIndex);
    } else if (state == kMoving) {
        if ((mMoveToIndex == -1 || mMoveToIndex == mHandleIndex) && inside)
            mOldHandleIndex = mHandleIndex;
        else
            mHandleIndex = mOldHandleIndex;
    }
}

// Takes a visual index and gives viewport coordinates, as the mouse events do.
QRect HVTable::sectionRect(int index) const
{
    QHeaderView* header = horizontalHeader();
    const int count = header->count();
    // An index past the end stands for the free space behind the last section: with sections
    // ending at 300 in a header 400 wide it starts at 300 and is 110 wide. A negative index gives
    // the whole header.
    if (index >= count && count > 0) {
        const int last = header->logicalIndex(count - 1);
        const int right = header->sectionViewportPosition(last) + header->sectionSize(last);
        return QRect(right, 0, header->width() + 10 - right, header->height());
    }
    const int section = index >= 0 ? header->logicalIndex(index) : -1;
    if (section < 0)
        return header->rect();
    return QRect(header->sectionViewportPosition(section), 0, header->sectionSize(section), header->height());
}

// The table moves no rows itself; the data source sorts. The selection is cleared even without a
// source, since a selected row may hold other data after the sort.
void HVTable::sortBy(int column, bool ascending, bool replace)
{
    HVDataSource* dataSource = mContainer ? mContainer->dataSource() : nullptr;
    if (dataSource)
        dataSource->sortByColumn(column, ascending, replace);
    clearSelection();
}

// Makes the column the only sorted one. A first click sorts ascending and further clicks
// alternate: a column in state 1 labelled "Cost ^" goes to state 0 and "Cost V", and the others
// lose their markers.
void HVTable::handleColumnHeaderClicked(int column)
{
    bool ascending = true;
    for (auto& [each, state] : mSortStates) {
        // The label is read without its marker, or the markers would pile up as in "Cost ^ V".
        const QString label = plainColumnLabel(each);
        if (each == column) {
            ascending = state != 1;
            state = ascending ? 1 : 0;
            setColumnLabel(each, label + (ascending ? kAscendingMarker : kDescendingMarker));
        } else {
            state = -1;
            setColumnLabel(each, label);
        }
    }
    sortBy(column, ascending, true);
}

// Turns the direction as a plain click does, but leaves the states and markers of the other
// columns and passes false for replace.
void HVTable::handleColumnHeaderShiftClicked(int column)
{
    const bool ascending = sortState(column) != 1;
    const QString label = plainColumnLabel(column);
    sortBy(column, ascending, false);
    mSortStates[column] = ascending ? 1 : 0;
    setColumnLabel(column, label + (ascending ? kAscendingMarker : kDescendingMarker));
}

void HVTable::handleColumnHeaderContextMenuRequested(int)
{
    if (!mColumnMenuEnabled)
        return;
    // exec() runs an event loop in which the table may be deleted, and the menu, its child, with
    // it. Both pointers then read null, so the menu is not deleted twice and no member is touched.
    QPointer<HVTable> self(this);
    QPointer<HVPopupMenu> menu = new HVPopupMenu(this, "columnMenu");
    if (HVStyle* style = HVStyle::instance())
        style->applyPalette(menu);
    menu->setCheckable(true);
    for (int column = 0; column < columnCount(); ++column) {
        const QTableWidgetItem* header = horizontalHeaderItem(column);
        menu->insertItem(header ? header->text() : QString::number(column + 1), column, true, column);
        // The column number is the item's id, so the id that comes back names the column to
        // switch.
        menu->setItemChecked(column, !isColumnHidden(column));
    }
    // Stays -1 when the menu is closed without a choice, and then nothing changes.
    int chosen = -1;
    connect(menu, &HVPopupMenu::activated, menu, [&chosen](int id) { chosen = id; });
    menu->exec(QCursor::pos());
    delete menu.data();
    if (!self || chosen < 0)
        return;
    setColumnHidden(chosen, !isColumnHidden(chosen));
    emit visibleColumnsChanged();
    // Saved after the switch, so the list already has the new state. It is written whole, with the
    // names of the columns hidden now.
    if (mRememberHiddenColumns && !mSettingsKey.isEmpty())
        HVSettings::instance()->writeAccountEntry(mSettingsKey, hiddenColumnLabels());
}

#include "moc_hvtable.cpp"
