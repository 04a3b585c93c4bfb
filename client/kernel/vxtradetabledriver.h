#pragma once

#include "common/kernel/hvtabledriver.h"

// A trade screen's card table, of the player's own collection or of the
// other player's ("They Have", "You Have", "You Want"), then the collection
// table's columns from the icon on; 37 columns, read-only. Its data source
// must be a trade card data source.
class VXTradeTableDriver : public HVTableDriver
{
    Q_OBJECT

public:
    static constexpr int kColumnCount = 37;

    VXTradeTableDriver(QObject* parent, const char* name);

    void setTable(HVTableContainer* tableContainer) override;
};
