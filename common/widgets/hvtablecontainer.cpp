#include "common/widgets/hvtablecontainer.h"

#include "common/kernel/hvdatasource.h"
#include "common/widgets/hvtable.h"

#include <QHBoxLayout>

HVTableContainer::HVTableContainer(QWidget* parent) : HVContainer(parent), mTable(new HVTable(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mTable);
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
