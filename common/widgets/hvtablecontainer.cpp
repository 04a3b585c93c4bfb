#include "common/widgets/hvtablecontainer.h"

#include "common/kernel/hvdatasource.h"
#include "common/widgets/hvtable.h"

#include <QHBoxLayout>
#include <QTimer>

HVTableContainer::HVTableContainer(QWidget* parent) : HVContainer(parent), mTable(new HVTable(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mTable);
    // The edited cell's value goes to the element and key of its row and
    // column once the editor is done with the cell.
    connect(mTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* cell) {
        const int row = cell->row();
        const int column = cell->column();
        const int value = cell->text().toInt();
        QTimer::singleShot(0, this, [this, row, column, value] {
            if (mDataSource)
                mDataSource->setElementValue(mDataSource->elementForRow(row), mDataSource->keyForColumn(column),
                                             value);
        });
    });
}

void HVTableContainer::setDataSource(HVDataSource* dataSource)
{
    if (mDataSource)
        mDataSource->releaseTable();
    mDataSource = dataSource;
    if (dataSource)
        dataSource->setupTable(this);
}

void HVTableContainer::rebuild()
{
    if (mDataSource)
        mDataSource->populateTable(this);
}
