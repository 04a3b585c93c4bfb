/*
 * Numbers a table's columns and remembers the width asked for each, so that the widths can be
 * applied again later. A new column goes to the data source first, under the next free index, and
 * takeColumn then sets its width and counts it. The container has to be set before columns are
 * added, since setTable restarts the numbering and forgets the widths.
 */
#include "common/kernel/hvtabledriver.h"

#include "common/kernel/hvdatasource.h"
#include "common/widgets/hvtable.h"
#include "common/widgets/hvtablecontainer.h"

#include <QPixmap>
#include <QTableWidgetItem>

HVTableDriver::HVTableDriver(QObject* parent, const char* name) : QObject(parent)
{
    setObjectName(QString::fromLatin1(name));
}

void HVTableDriver::setDataSource(HVDataSource* dataSource)
{
    mDataSource = dataSource;
    if (dataSource)
        dataSource->setTableDriver(this);
}

void HVTableDriver::setTable(HVTableContainer* tableContainer)
{
    mTableContainer = tableContainer;
    mColumnCount = 0;
    mColumnWidths.clear();
}

int HVTableDriver::addColumn(int key, const QString& label, int width)
{
    if (mDataSource)
        mDataSource->addColumn(mTableContainer, key, mColumnCount, label);
    return takeColumn(width);
}

int HVTableDriver::addColumn(int key, const QPixmap& icon, const QString& label, int width)
{
    if (mDataSource)
        mDataSource->addColumn(mTableContainer, key, mColumnCount, icon, label);
    return takeColumn(width);
}

int HVTableDriver::takeColumn(int width)
{
    const int column = mColumnCount;
    if (HVTable* table = mTableContainer ? mTableContainer->table() : nullptr; table && width > 0)
        table->setColumnWidth(column, width);
    // Kept even when it is 0 or less or there is no table, so that adjustColumn can later choose
    // between fixing and fitting.
    mColumnWidths[column] = width;
    ++mColumnCount;
    return column;
}

void HVTableDriver::adjustColumn(int column)
{
    HVTable* table = mTableContainer ? mTableContainer->table() : nullptr;
    if (!table)
        return;
    // A column without a remembered width counts as 0 and is fitted.
    const auto found = mColumnWidths.find(column);
    const int width = found == mColumnWidths.end() ? 0 : found->second;
    if (width > 0)
        table->setColumnWidth(column, width);
    else
        table->resizeColumnToContents(column);
}

void HVTableDriver::adjustAllColumns()
{
    if (!mTableContainer)
        return;
    for (int column = 0; column < mColumnCount; ++column)
        adjustColumn(column);
}

#include "moc_hvtabledriver.cpp"
