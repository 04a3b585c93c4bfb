/*
 * Fills a table with the collection's columns and decides which of them can be edited. setTable
 * does the whole setup, while addCollectionColumns, rememberHiddenColumns and
 * setAllColumnsReadOnly take their driver or table as an argument and can serve other tables too.
 * The column table is indexed by position, so the class column, the editable columns and the
 * ranges passed in all depend on its order.
 */
#include "client/kernel/vxcmtabledriver.h"

#include "common/kernel/hvcmcarddatasource.h"
#include "common/kernel/hvpaintutils.h"
#include "common/widgets/hvtable.h"
#include "common/widgets/hvtablecontainer.h"

#include <QPixmap>

namespace cmtable {
namespace {

// Position of the "Class" row in kColumns; it must move with that row.
constexpr int kClassColumn = 10;
// Counts from the left, so it covers "Qty" and "Want". A column inserted before them would become
// editable in their place.
constexpr int kEditableColumns = 2;

struct Column {
    int key;
    const char* label;
    int width;
    const char* pixmap = nullptr;
};

// Labels are translated; the tech columns show their icon.
const Column kColumns[VXCMTableDriver::kColumnCount] = {
    {4039, "Qty", 25},
    {4086, "Want", 55},
    {4087, "Trade", 45},
    {4088, "Need", 35},
    {300, "", 26},
    {24063, "Cost", 70},
    {3, "U", 30},
    {1, "Title", -1},
    {5, "Subtitle", -1},
    {28, "Type", 80},
    {105, "Class", 60},
    {20617, "Specialty", 75},
    {102, "Race", 60},
    {24051, "Att.", 40},
    {20658, "Miss.", 50},
    {20659, "Beam", 50},
    {20657, "Torp.", 50},
    {20660, "Cannon", 60},
    {24052, "Def.", 40},
    {20650, "Hull", 40},
    {20654, "Shields", 50},
    {20656, "Jump", 50},
    {20642, "Lead.", 50},
    {20640, "Infl.", 50},
    {20750, "Terr.Inf", 60},
    {20749, "Pol.Inf", 60},
    {20618, "", 40, "small_icon_order"},
    {20612, "", 40, "small_icon_mind"},
    {20613, "", 40, "small_icon_life"},
    {20614, "", 40, "small_icon_cyber"},
    {20615, "", 50, "small_icon_entropy"},
    {72, "Block", 40},
    {73, "Set", 40},
    {76, "Rarity", 60},
    {74, "#", 30},
    {2, "Keywords", -1},
    {630, "GameText", -1},
    {643, "Lore", -1},
};

} // namespace
} // namespace cmtable

VXCMTableDriver::VXCMTableDriver(QObject* parent, const char* name) : HVTableDriver(parent, name) {}

// Adds the half-open range from first up to but not including last, so 4 and 6 add the columns
// with keys 300 and 24063. classWidth replaces the table's width for the class column only.
void VXCMTableDriver::addCollectionColumns(HVTableDriver& driver, int first, int last, int classWidth)
{
    using namespace cmtable;
    for (int index = first; index < last; ++index) {
        const Column& column = kColumns[index];
        // metaObject() is virtual, so the label is translated in the context of the driver's
        // actual class.
        const QString label = *column.label ? driver.metaObject()->tr(column.label, nullptr) : QString();
        const int width = index == kClassColumn ? classWidth : column.width;
        QPixmap icon;
        // If the icon cannot be loaded, the column is still added, with its label alone, so the
        // columns after it keep their positions.
        if (column.pixmap && HVPaintUtils::getPixmap(column.pixmap, 0, icon))
            driver.addColumn(column.key, icon, label, width);
        else
            driver.addColumn(column.key, label, width);
    }
}

void VXCMTableDriver::rememberHiddenColumns(HVTable* table, const QString& settingsKey)
{
    table->setColumnMenuEnabled(true);
    table->setSettingsKey(settingsKey);
    table->setRememberHiddenColumns(true);
}

void VXCMTableDriver::setAllColumnsReadOnly(HVTable* table)
{
    for (int column = 0; column < table->columnCount(); ++column)
        table->setColumnReadOnly(column, true);
}

void VXCMTableDriver::setTable(HVTableContainer* tableContainer)
{
    using namespace cmtable;
    // The base class is called even for a null container; only the column setup below is skipped
    // then.
    HVTableDriver::setTable(tableContainer);
    HVTable* table = tableContainer ? tableContainer->table() : nullptr;
    if (!table)
        return;
    table->setNumCols(kColumnCount);
    addCollectionColumns(*this, 0, kColumnCount, kColumns[kClassColumn].width);
    rememberHiddenColumns(table, "tables/cmTable/hiddenColumns");
    auto* collection = dynamic_cast<HVCMCardDataSource*>(getDataSource());
    // Editing needs a collection source that allows it; any other source fails the cast and makes
    // all columns read-only.
    if (collection && collection->countsEditable()) {
        // The table is unlocked as a whole first, then each column from index 2 on is locked
        // again.
        table->setReadOnly(false);
        for (int column = 0; column < table->columnCount(); ++column)
            table->setColumnReadOnly(column, column >= kEditableColumns);
    } else {
        setAllColumnsReadOnly(table);
    }
    adjustAllColumns();
}

#include "moc_vxcmtabledriver.cpp"
