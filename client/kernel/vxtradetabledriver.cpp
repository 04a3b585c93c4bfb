/*
 * Lays out a trade table's columns: leading ones that depend on whether the data source is in
 * compare mode, then a block common to both modes, taken from VXCMTableDriver.
 */
#include "client/kernel/vxtradetabledriver.h"

#include "client/kernel/vxcmtabledriver.h"
#include "common/all/hverror.h"
#include "common/kernel/hvtradecarddatasource.h"
#include "common/widgets/hvtable.h"
#include "common/widgets/hvtablecontainer.h"

#include <QCoreApplication>

VXTradeTableDriver::VXTradeTableDriver(QObject* parent, const char* name) : HVTableDriver(parent, name) {}

void VXTradeTableDriver::setTable(HVTableContainer* tableContainer)
{
    // The base class gets the container first, even a null one; the column work below needs a
    // table and is skipped without it.
    HVTableDriver::setTable(tableContainer);
    auto* trade = dynamic_cast<HVTradeCardDataSource*>(getDataSource());
    // The cast yields null for any other kind of data source, and the compare mode is read through
    // this pointer.
    hv_assert_quoted(trade, "tradeDataSource");
    HVTable* table = tableContainer ? tableContainer->table() : nullptr;
    if (!table)
        return;
    table->setNumCols(kColumnCount);
    if (trade->isCompareMode()) {
        const auto label = [](const char* text) { return QCoreApplication::translate("VXTradeTableDriver", text); };
        addColumn(4039, label("They Have"), 75);
        addColumn(4086, label("You Have"), 75);
        addColumn(4087, label("You Want"), 75);
    } else {
        VXCMTableDriver::addCollectionColumns(*this, 0, 3, -1);
    }
    VXCMTableDriver::addCollectionColumns(*this, VXCMTableDriver::kIconColumn, VXCMTableDriver::kColumnCount, 60);
    // Both modes pass the same path, so it does not tell them apart.
    VXCMTableDriver::rememberHiddenColumns(table, "tables/tradeTable/hiddenColumns");
    VXCMTableDriver::setAllColumnsReadOnly(table);
    adjustAllColumns();
}

#include "moc_vxtradetabledriver.cpp"
