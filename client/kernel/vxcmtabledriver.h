#pragma once

#include "common/kernel/hvtabledriver.h"

class HVTable;

// The collection manager's card table: counts, icon, cost, names, combat,
// influence, tech, collector and text columns, 38 in all; only Qty and Want
// can be edited, and only while the collection's counts are editable. The
// deck and trade tables take their columns from its list.
class VXCMTableDriver : public HVTableDriver
{
    Q_OBJECT

public:
    static constexpr int kColumnCount = 38;
    // The collection's first column after the count columns.
    static constexpr int kIconColumn = 4;

    VXCMTableDriver(QObject* parent, const char* name);

    void setTable(HVTableContainer* tableContainer) override;

    // Adds the collection table's columns first to last - 1 to the driver,
    // their labels translated as the driver's own texts; the Class column
    // gets the width given.
    static void addCollectionColumns(HVTableDriver& driver, int first, int last, int classWidth);
    // Column hiding with the hidden columns kept per account under the key.
    static void rememberHiddenColumns(HVTable* table, const QString& settingsKey);
    static void setAllColumnsReadOnly(HVTable* table);
};
