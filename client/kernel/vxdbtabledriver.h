#pragma once

#include "common/kernel/hvtabledriver.h"

// The deck's card table: the collection table without Want, Trade and Need,
// its Class column fitted to the content; 35 columns, read-only.
class VXDBTableDriver : public HVTableDriver
{
    Q_OBJECT

public:
    static constexpr int kColumnCount = 35;

    VXDBTableDriver(QObject* parent, const char* name);

    void setTable(HVTableContainer* tableContainer) override;
};
