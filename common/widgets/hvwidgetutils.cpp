/*
 * Builds the card tables of a tournament's entry conditions and tiles pictures behind skinned
 * widgets. Both tables read lists from the lobby's sort values, look up owned counts in the
 * collection and append a label and a list to the caller's layout, or add nothing when the values
 * are absent or empty. The background functions keep each picture as a dynamic property of its
 * widget; tiling reads that property on the widget and then up its parents, so only pictures set
 * through setBackgroundPixmap are found.
 */
#include "common/widgets/hvwidgetutils.h"

#include "common/all/valuedata.h"
#include "common/lobby/lobby.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/collectiondata.h"
#include "common/property/collectionitem.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlistview.h"
#include "common/widgets/hvlistviewitem.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QPainter>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kRowHeight = 25;
constexpr int kMaximumFeeHeight = 160;
constexpr int kChoiceHeight = 100;

constexpr const char* kBackgroundProperty = "hvBackgroundPixmap";
constexpr const char* kOwnOriginProperty = "hvBackgroundFromOwnCorner";

QString utilsText(const char* text)
{
    return QCoreApplication::translate("HVWidgetUtils", text);
}

// A null collection and a card missing from it both count as 0 owned, so the tables can still be
// built and show those rows in red.
int ownedQuantity(const CollectionData* collection, int32_t archetypeID)
{
    const CollectionItem* item = collection ? collection->getItem(archetypeID) : nullptr;
    return item ? item->getQuantityOwned() : 0;
}

QString archetypeName(int32_t archetypeID)
{
    const Archetype* archetype = ArchetypeDB::instance().getArchetype(archetypeID);
    return archetype ? QString::fromStdString(archetype->getDisplayName(true)) : utilsText("Unknown");
}

// The result points into the value, so the ValueData must outlive it; null means the value holds
// some other type or was never filled.
const IntegerList* integerList(const ValueData& value)
{
    return value.isIntegerListValue() ? &value.getValueAsIntegerList() : nullptr;
}

void addLabel(QWidget* parent, QBoxLayout* layout, const char* name, const QString& text)
{
    auto* label = new HVLabel(parent, name);
    label->setText(text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(label, 0);
}

HVListView* addList(QWidget* parent, QBoxLayout* layout, const char* name, const QStringList& columns)
{
    auto* list = new HVListView(parent, name);
    list->applyFontSize();
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->header()->setStretchLastSection(true);
    layout->addWidget(list, 0);
    return list;
}

// A row of the texts, red when the player falls short.
void addRow(QTreeWidget* list, const QStringList& texts, bool shortOf)
{
    auto* row = new HVListViewItem(list);
    for (int column = 0; column < texts.size(); ++column)
        row->setText(column, texts[column]);
    if (shortOf)
        row->setTextColor(Qt::red);
}

} // namespace

void HVWidgetUtils::tournamentEntryFeeTable(QWidget* parent, QBoxLayout* layout, const QString& label,
                                            const CollectionData* collection, const Lobby* lobby, bool& ownsAll)
{
    // Set before the early return, so that a tournament without a fee counts as met; the loop
    // below can only turn it false.
    ownsAll = true;
    ValueData archetypesValue;
    ValueData quantitiesValue;
    // The two values are parallel lists: the quantity at an index belongs to the archetype at the
    // same index.
    lobby->getSortValue(4055, archetypesValue);
    lobby->getSortValue(4056, quantitiesValue);
    const IntegerList* archetypes = integerList(archetypesValue);
    const IntegerList* quantities = integerList(quantitiesValue);
    if (!archetypes || !quantities || archetypes->empty() || quantities->empty())
        return;
    addLabel(parent, layout, "entryFeeLabel", label);
    HVListView* list =
        addList(parent, layout, "entryFeeList", {utilsText("Required"), utilsText("Have"), utilsText("Name")});
    // Lists of unequal length are cut to the shorter one: 3 archetypes with 2 quantities give 2
    // rows, and neither list is indexed past its end.
    const size_t rows = std::min(archetypes->size(), quantities->size());
    for (size_t index = 0; index < rows; ++index) {
        const int owned = ownedQuantity(collection, (*archetypes)[index]);
        const bool shortOf = owned < (*quantities)[index];
        addRow(list, {QString::number((*quantities)[index]), QString::number(owned), archetypeName((*archetypes)[index])},
               shortOf);
        if (shortOf)
            ownsAll = false;
    }
    // One extra row height leaves space for the header: 3 rows give 25 * 3 + 25 = 100, while 6
    // rows would give 175 and are capped at 160.
    list->setFixedHeight(std::min(kRowHeight * static_cast<int>(rows) + kRowHeight, kMaximumFeeHeight));
}

void HVWidgetUtils::tournamentEntryChoiceTable(QWidget* parent, QBoxLayout* layout, const QString& label,
                                               const CollectionData* collection, const Lobby* lobby)
{
    ValueData choices;
    lobby->getSortValue(4057, choices);
    if (!choices.isValueDataListValue() || choices.getValueAsValueDataList().empty())
        return;
    addLabel(parent, layout, "choicesLabel", label);
    HVListView* list = addList(parent, layout, "entryChoiceList", {utilsText("Have"), utilsText("Name")});
    list->setFixedHeight(kChoiceHeight);
    for (const auto& choice : choices.getValueAsValueDataList()) {
        // Each choice is itself a list of archetypes. Their cards go into one flat table, without
        // a mark where one choice ends, and an entry that is not an integer list is skipped.
        const IntegerList* archetypes = integerList(*choice);
        if (!archetypes)
            continue;
        for (const int32_t archetypeID : *archetypes) {
            const int owned = ownedQuantity(collection, archetypeID);
            addRow(list, {QString::number(owned), archetypeName(archetypeID)}, owned == 0);
        }
    }
}

void HVWidgetUtils::setBackgroundPixmap(QWidget* widget, const QPixmap& pixmap, BackgroundOrigin origin)
{
    widget->setProperty(kBackgroundProperty, pixmap);
    widget->setProperty(kOwnOriginProperty, origin == BackgroundOrigin::Widget);
    QPalette palette = widget->palette();
    // The brush keeps the background colour beside the picture: a widget
    // that fills with its colour where no picture lies behind it (the
    // buffered label, whose own picture is this one) would otherwise read a
    // picture brush's colour, black, from its second rendering on.
    const QBrush brush(palette.color(widget->backgroundRole()), pixmap);
    palette.setBrush(widget->backgroundRole(), brush);
    widget->setPalette(palette);
}

QPixmap HVWidgetUtils::backgroundPixmap(const QWidget* widget)
{
    return widget ? widget->property(kBackgroundProperty).value<QPixmap>() : QPixmap();
}

// The offset is the widget's position within the ancestor being tested, and it becomes the
// starting point inside that ancestor's picture. For a widget at (10, 5) in a plain cell at (100,
// 40), the cell's parent is tested with (110, 45), so the tiles join without a seam.
bool HVWidgetUtils::tileParentBackground(QPainter& painter, const QWidget* widget, const QRect& rect)
{
    // A plain widget that fills no background of its own, such as a cell
    // that only holds a layout, shows its parent's through.
    QPoint offset = widget->pos();
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        const QPixmap pixmap = backgroundPixmap(parent);
        if (!pixmap.isNull()) {
            painter.drawTiledPixmap(rect, pixmap, offset + rect.topLeft());
            return true;
        }
        // The exact class is compared, so a subclass of QWidget without a picture ends the search,
        // as it may paint something of its own. A window ends it too, since its position is on the
        // screen and not in a parent.
        const bool seeThrough = parent->metaObject() == &QWidget::staticMetaObject && !parent->autoFillBackground()
                                && !parent->isWindow();
        if (!seeThrough)
            return false;
        offset += parent->pos();
    }
    return false;
}

bool HVWidgetUtils::tileBackground(QPainter& painter, const QWidget* widget, const QRect& rect)
{
    const QPixmap own = backgroundPixmap(widget);
    if (own.isNull())
        return tileParentBackground(painter, widget, rect);
    const bool ownCorner = widget->property(kOwnOriginProperty).toBool();
    // Adding the rectangle's corner keeps the pattern fixed to the widget, so repainting a part
    // matches what a full repaint draws there.
    painter.drawTiledPixmap(rect, own, (ownCorner ? QPoint() : widget->pos()) + rect.topLeft());
    return true;
}
