/*
 * Builds the deck's table from two ranges of the collection driver's column list. The base must
 * take the container first; without a table the setup stops there.
 */
#include "client/kernel/vxdbtabledriver.h"

#include "client/kernel/vxcmtabledriver.h"
#include "common/widgets/hvtable.h"
#include "common/widgets/hvtablecontainer.h"

VXDBTableDriver::VXDBTableDriver(QObject* parent, const char* name) : HVTableDriver(parent, name) {}

void VXDBTableDriver::setTable(HVTableContainer* tableContainer)
{
    HVTableDriver::setTable(tableContainer);
    HVTable* table = tableContainer ? tableContainer->table() : nullptr;
    if (!table)
        return;
    table->setNumCols(kColumnCount);
    VXCMTableDriver::addCollectionColumns(*this, 0, 1, -1);
    // Column 0 above and 4 to 37 here make 1 + 34 = 35, which must equal kColumnCount.
    VXCMTableDriver::addCollectionColumns(*this, VXCMTableDriver::kIconColumn, VXCMTableDriver::kColumnCount, -1);
    VXCMTableDriver::rememberHiddenColumns(table, "tables/dbTable/hiddenColumns");
    adjustAllColumns();
}

#include "moc_vxdbtabledriver.cpp"
