#pragma once

#include "common/kernel/hvdatasource.h"

#include "common/widgets/hvcontainer.h"

#include <QPointer>

class HVTable;

// The widget in which a data source shows its elements as table rows. A
// value typed into a cell goes to the data source as the value of the row's
// element for the column's key.
class HVTableContainer : public HVContainer
{
    Q_OBJECT

public:
    explicit HVTableContainer(QWidget* parent);

    HVTable* table() const { return mTable; }
    // Releases the former data source's rows and sets the new one up.
    void setDataSource(HVDataSource* dataSource);
    HVDataSource* dataSource() const { return mDataSource; }
    HVDataSource* containerDataSource() const override { return mDataSource; }
    // The data source fills the table again.
    void rebuild();

private:
    HVTable* mTable;
    QPointer<HVDataSource> mDataSource;
};
