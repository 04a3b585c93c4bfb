/*
 * Shows a data source's elements as the rows of an HVTable and turns what happens in the table
 * into element signals. Rows become elements through elementForRow, where -1 stands for none. A
 * value typed into a cell arrives through the table's cellValueChanged, waits for the event loop,
 * and is then written to the data source under the row's element and the column's key. Mouse
 * events of the viewport are also handed to the base class's mouse handlers in container
 * coordinates. Without a data source the row and value handlers do nothing.
 */
#include "common/widgets/hvtablecontainer.h"

#include "common/kernel/hvdatasource.h"
#include "common/kernel/hvstyle.h"
#include "common/widgets/hvtable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTimer>

HVTableContainer::HVTableContainer(QWidget* parent, const QString& name) : HVContainer(parent), mTable(new HVTable(this))
{
    setObjectName(name);
    mTable->setObjectName(name + "Table");
    mTable->setContainer(this);
    if (HVStyle* style = HVStyle::instance()) {
        style->polishTableContainer(mTable);
        style->applyPalette(mTable->horizontalHeader());
    }
    mTable->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events over the cells go to the viewport and not to the table itself, so the filter
    // has to sit there for eventFilter to see them.
    mTable->viewport()->installEventFilter(this);
    connect(mTable, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { currentChanged(row, column); });
    connect(mTable, &QTableWidget::cellClicked, this, &HVTableContainer::receivedClick);
    connect(mTable, &QTableWidget::cellDoubleClicked, this, &HVTableContainer::receivedDoubleClick);
    // The point is in viewport coordinates, as rowAt and columnAt take it. Below the last row
    // rowAt gives -1, which ends in the default menu.
    connect(mTable, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        receivedContextMenuRequest(mTable->rowAt(point.y()), mTable->columnAt(point.x()),
                                   mTable->viewport()->mapToGlobal(point));
    });
    // Signal and slot are both overloaded, so qOverload has to name the pair: integers here, text
    // in the next connection.
    connect(mTable, qOverload<int, int, int>(&HVTable::cellValueChanged), this,
            qOverload<int, int, int>(&HVTableContainer::handleValueChanged));
    connect(mTable, qOverload<int, int, const QString&>(&HVTable::cellValueChanged), this,
            qOverload<int, int, const QString&>(&HVTableContainer::handleValueChanged));
    connect(mTable, &HVTable::columnHeaderContextMenuRequested, this,
            &HVTableContainer::columnHeaderContextMenuRequested);
    connect(mTable->horizontalHeader(), &QHeaderView::sectionMoved, this, &HVTableContainer::columnMoved);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mTable);
}

HVTableContainer::~HVTableContainer()
{
    // While the container is whole: the data source's guarded pointer to
    // it is typed.
    if (dataSource())
        dataSource()->releaseView(this);
}

void HVTableContainer::setDataSource(HVDataSource* source)
{
    // The former source has to let go before the base class takes the new one, as dataSource() is
    // the way to reach it. A null source stops after the swap and leaves the table without one.
    if (dataSource())
        dataSource()->releaseTable();
    HVContainer::setDataSource(source);
    if (!source)
        return;
    source->setupTable(this);
    // Hidden columns are found by their stored names, so this has to follow the table's setup by
    // the source.
    mTable->restoreHiddenColumns();
}

void HVTableContainer::rebuild()
{
    if (dataSource())
        dataSource()->populateTable(this);
}

void HVTableContainer::clearContents()
{
    if (dataSource())
        dataSource()->releaseTable();
}

int HVTableContainer::rowAt(const QPoint& point) const
{
    return mTable->rowAt(point.y());
}

// A negative row, as Qt reports for no current cell or a point below the last row, gives -1
// without asking the source.
int HVTableContainer::elementForRow(int row) const
{
    return dataSource() && row >= 0 ? dataSource()->elementForRow(row) : -1;
}

int HVTableContainer::dropElementAt(const QPoint& point) const
{
    return elementForRow(rowAt(point));
}

bool HVTableContainer::canDrag(int element, const QPoint& pressPoint) const
{
    return dataSource() && rowAt(pressPoint) >= 0;
}

// The width follows the cells' size hints: an HVTableItem answers with its fixed width if it has
// one, else with the width measured for its text.
void HVTableContainer::adjustColumn(int column)
{
    mTable->resizeColumnToContents(column);
}

void HVTableContainer::adjustAllColumns()
{
    for (int column = 0; column < mTable->columnCount(); ++column)
        adjustColumn(column);
}

void HVTableContainer::setColumnWidth(int column, int width)
{
    mTable->setColumnWidth(column, width);
}

void HVTableContainer::setColumnFixedWidth(int column, int width)
{
    mTable->setColumnFixedWidth(column, width);
}

// When the table loses its current cell the row is -1, so listeners get elementSelected(-1) and
// must accept it.
void HVTableContainer::currentChanged(int row, int column)
{
    if (dataSource())
        emit elementSelected(elementForRow(row));
}

// A click on the cell that is already current changes no current cell, so this is what reports it
// again. A click that does move the current cell can report the element twice.
void HVTableContainer::receivedClick(int row, int column)
{
    if (dataSource())
        emit elementSelected(elementForRow(row));
}

void HVTableContainer::receivedDoubleClick(int row, int column)
{
    if (!dataSource())
        return;
    // Looked up once, so both signals name the same element even if a slot of the first changes
    // the rows.
    const int element = elementForRow(row);
    emit elementExecuted(element);
    emit elementExecutedWithCol(element, column);
}

void HVTableContainer::receivedContextMenuRequest(int row, int column, const QPoint& point)
{
    if (!dataSource())
        return;
    const int element = elementForRow(row);
    if (element == -1) {
        emit defaultRequestedContextMenu(point);
        return;
    }
    // A slot may open a menu and delete this container before it returns; the guarded pointer
    // keeps the second signal from being emitted on a deleted object.
    QPointer<HVTableContainer> self(this);
    emit elementRequestedContextMenu(element, point);
    if (self)
        emit elementRequestedContextMenuWithColumn(element, point, column);
}

void HVTableContainer::handleValueChanged(int row, int column, int value)
{
    if (!dataSource())
        return;
    // The data source may refill the cell: it hears of the value once the
    // editor has let go of it.
    QTimer::singleShot(0, this, [this, row, column, value] {
        // The source is fetched again because it may have been replaced or removed since the timer
        // was started. Row and column are likewise resolved now, against the source of this
        // moment.
        HVDataSource* source = dataSource();
        if (!source)
            return;
        const int element = source->elementForRow(row);
        const int key = source->keyForColumn(column);
        source->setElementValue(element, key, value);
        emit elementValueChanged(element, key);
    });
}

void HVTableContainer::handleValueChanged(int row, int column, const QString& text)
{
    if (!dataSource())
        return;
    // Deferred like the integer overload. The lambda holds its own copy of the text, as the
    // reference would not outlive this call; with this as context, it does not run once the
    // container is gone.
    QTimer::singleShot(0, this, [this, row, column, text] {
        HVDataSource* source = dataSource();
        if (!source)
            return;
        const int element = source->elementForRow(row);
        const int key = source->keyForColumn(column);
        source->setElementValue(element, key, text);
        emit elementValueChanged(element, key);
    });
}

bool HVTableContainer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != mTable->viewport())
        return HVContainer::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The event's position is relative to the viewport; going through global coordinates makes it
    // relative to the container, which the base class's handlers expect.
    const QPointF local = mapFromGlobal(mouse->globalPosition());
    QMouseEvent mapped(type, local, local, mouse->globalPosition(), mouse->button(), mouse->buttons(),
                       mouse->modifiers());
    if (type == QEvent::MouseButtonPress)
        handleMousePress(&mapped);
    else if (type == QEvent::MouseButtonRelease)
        handleMouseRelease(&mapped);
    else if (type == QEvent::MouseMove)
        handleMouseMove(&mapped);
    // Other buttons neither select nor execute.
    const bool otherButton = (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
                             mouse->button() != Qt::LeftButton;
    // True keeps the event from the table. A left press returns false and selects as usual, while
    // a right press stops here after handleMousePress has seen it. The context menu request is an
    // event type of its own and still gets through.
    return otherButton;
}

#include "moc_hvtablecontainer.cpp"
