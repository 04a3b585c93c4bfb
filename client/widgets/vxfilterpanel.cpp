/*
 * Builds the card filter's controls and the deck or collection buttons, and turns the tech sliders
 * into filter criteria. Changed controls report to filterStateUpdated(), and addCustomCriteria()
 * then supplies the sliders' share of the filter, while drop-downs, custom lines and the search
 * field are handed to the base class. A chosen race can show its card, play its sound and limit
 * the sliders to the techs it opens. One tech number ties the parts together: it is the index into
 * kTechSliderRows and mTechSliders and the bit in a race's techs, so these have to keep the same
 * order.
 */
#include "client/widgets/vxfilterpanel.h"

#include "client/kernel/vxsoundservice.h"
#include "client/widgets/vxcustomfilterline.h"
#include "client/widgets/vxtechslider.h"
#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/kernel/hvpaintutils.h"
#include "common/property/archetype.h"
#include "common/sort/filtercriteria.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtooltip.h"
#include "common/widgets/hvwidgetutils.h"
#include "rules/property/vxarchetype.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <iterator>

namespace {

// Translates in the class's context from free functions and lambdas as well. The tables below hold
// plain literals, which are translated when a control is built.
QString filterTr(const char* text)
{
    return QCoreApplication::translate("VXFilterPanel", text);
}

// word names the slider, is passed to setTech() and completes the icon's name in iconTag(). tip is
// the translated tool tip, and key is the property that the slider filters.
struct TechSliderRow {
    const char* word;
    const char* tip;
    int key;
};

// The rows have to follow the tech numbers of VXFilterPanel, because raceIcons() uses one index
// for both the bit and the word.
constexpr TechSliderRow kTechSliderRows[VXFilterPanel::kTechCount] = {
    {"order", "Order", 20618}, {"mind", "Mind", 20612},         {"life", "Life", 20613},
    {"cyber", "Cyber", 20614}, {"entropy", "Entropy", 20615},
};

constexpr unsigned techBit(int tech)
{
    // One bit per tech lets a race hold its set in one number: techs 0 and 1 together give 1 | 2 =
    // 3.
    return 1u << tech;
}

constexpr int kNoSound = 0;
// No row of the race table has the value 0, so it cannot be mistaken for a race.
constexpr int kAllTechsRace = 0;

// A race as the filter offers it: the techs it opens (the icons show them,
// a single tech beside a blank), its sound and its card in the magnified
// panels.
struct RaceRow {
    const char* name;
    int value;
    unsigned techs;
    int sound;
    int mozId;
};

// The order here is the order in the drop-down and the meaning of the row argument of raceValue(),
// raceName() and raceIcons(). The first ten rows hold each pair of the five techs once. The last
// six open one tech or none, and have neither sound nor card.
constexpr RaceRow kRaceRows[] = {
    {"Android", 20018, techBit(VXFilterPanel::kCyber) | techBit(VXFilterPanel::kEntropy), 20003, 100000572},
    {"Clave", 20019, techBit(VXFilterPanel::kLife) | techBit(VXFilterPanel::kEntropy), 20016, 100000573},
    {"Ferrier", 20020, techBit(VXFilterPanel::kOrder) | techBit(VXFilterPanel::kMind), 20033, 100000574},
    {"Human", 20021, techBit(VXFilterPanel::kOrder) | techBit(VXFilterPanel::kLife), 20045, 100000575},
    {"Ixa", 20022, techBit(VXFilterPanel::kOrder) | techBit(VXFilterPanel::kEntropy), 20046, 100000576},
    {"Kej", 20023, techBit(VXFilterPanel::kOrder) | techBit(VXFilterPanel::kCyber), 20048, 100000577},
    {"Omior", 20026, techBit(VXFilterPanel::kMind) | techBit(VXFilterPanel::kLife), 20069, 100000578},
    {"Silica", 20017, techBit(VXFilterPanel::kLife) | techBit(VXFilterPanel::kCyber), 20085, 100000579},
    {"Thrass", 20024, techBit(VXFilterPanel::kMind) | techBit(VXFilterPanel::kEntropy), 20116, 100000580},
    {"Zhikanii", 20025, techBit(VXFilterPanel::kMind) | techBit(VXFilterPanel::kCyber), 20115, 100000581},
    {"Zero Tech", 20032, 0, kNoSound, 0},
    {"Order Tech", 20027, techBit(VXFilterPanel::kOrder), kNoSound, 0},
    {"Mind Tech", 20028, techBit(VXFilterPanel::kMind), kNoSound, 0},
    {"Life Tech", 20029, techBit(VXFilterPanel::kLife), kNoSound, 0},
    {"Cyber Tech", 20030, techBit(VXFilterPanel::kCyber), kNoSound, 0},
    {"Entropy Tech", 20031, techBit(VXFilterPanel::kEntropy), kNoSound, 0},
};
constexpr int kRaceRowCount = static_cast<int>(std::size(kRaceRows));

// Searches by value, since the values do not follow the row order. It returns null for a value
// without a row, 0 included, so callers have to check.
const RaceRow* findRace(int value)
{
    for (const RaceRow& row : kRaceRows)
        if (row.value == value)
            return &row;
    return nullptr;
}

QString iconTag(const char* word)
{
    return QString("<img src=\"small_icon_%1\" offset=\"2\">").arg(QLatin1String(word));
}

// A value has its meaning only within its own list: 20013 is "S" among the rarities and
// "Modification" among the card types. The key set as the button's tag tells such lists apart.
struct DropDownItem {
    const char* text;
    int value;
};

constexpr DropDownItem kSetItems[] = {{"Firstlight", 1}, {"Breachfall", 2}, {"Riotwake", 3},
                                      {"The Corve Incident", 4}};
constexpr DropDownItem kRarityItems[] = {{"C", 20008}, {"U", 20009}, {"R", 20010}, {"P", 20011}, {"S", 20013}};
constexpr DropDownItem kCardTypeItems[] = {{"Modification", 20013}, {"Persona", 20014}, {"Ship", 20015},
                                           {"Zap", 20016}};
constexpr DropDownItem kClassItems[] = {{"Bomber", 20034},  {"Capital Ship", 20033}, {"Citizen", 20027},
                                        {"Cruiser", 20032}, {"Fighter", 20029},      {"Frigate", 20030},
                                        {"Hero", 20028},    {"Monster", 20036},      {"Platform", 20035},
                                        {"Scout", 20031}};
constexpr DropDownItem kSearchFields[] = {{"Title", 1}, {"Card #", 74}, {"Keywords", 4096}, {"Game Text", 630},
                                          {"Lore", 643}};

constexpr int kClassKey = 105;

constexpr int kDropDownMaximumWidth = 149;
constexpr int kDropDownFontSize = 9;
constexpr int kSearchMaximumLength = 64;
constexpr int kPanelButtonFontSize = 11;
constexpr int kPageMargin = 5;

} // namespace

VXFilterPanel::VXFilterPanel(QWidget* parent, const char* name) : HVFilterPanel(parent, name) {}

int VXFilterPanel::raceValue(int row)
{
    // A row out of range gives 0, which no race uses.
    return row >= 0 && row < kRaceRowCount ? kRaceRows[row].value : 0;
}

const char* VXFilterPanel::raceName(int row)
{
    return row >= 0 && row < kRaceRowCount ? kRaceRows[row].name : "";
}

QString VXFilterPanel::raceIcons(int row)
{
    // A row out of range gives an empty text, unlike Zero Tech, which gives two blanks.
    if (row < 0 || row >= kRaceRowCount)
        return {};
    QString icons;
    for (int tech = 0; tech < kTechCount; ++tech)
        if (kRaceRows[row].techs & techBit(tech))
            icons += iconTag(kTechSliderRows[tech].word);
    // Fills up to two icons so that the names in the drop-down start at the same place. Human gets
    // the order and life icons, Order Tech one icon and a blank.
    while (icons.count(QLatin1String("<img")) < 2)
        icons += iconTag("blank");
    return icons;
}

int VXFilterPanel::techKey(int tech)
{
    return tech >= 0 && tech < kTechCount ? kTechSliderRows[tech].key : 0;
}

void VXFilterPanel::filterPagePixmap(QPixmap& pixmap)
{
    HVPaintUtils::getPixmap("black", 0, pixmap, this);
}

void VXFilterPanel::optionsPagePixmap(QPixmap& pixmap)
{
    HVPaintUtils::getPixmap("black", 1, pixmap, this);
}

void VXFilterPanel::resetFilterState()
{
    // The sliders are kept in this class's own list and not registered with the base class as the
    // drop-downs are, so they need a reset of their own. as_const keeps the loop from detaching
    // the list.
    for (VXTechSlider* slider : std::as_const(mTechSliders))
        slider->reset();
    HVFilterPanel::resetFilterState();
}

void VXFilterPanel::buildFilterControls(QWidget* page, QHBoxLayout* layout)
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    layout->addLayout(column);
    // The order of these calls is the order of the controls on the page, from top to bottom.
    addTechSliders(page, column);
    addDropDowns(page, column);
    addCustomLines(page, column);
    addSearchRow(page, column);
}

void VXFilterPanel::addTechSliders(QWidget* page, QVBoxLayout* column)
{
    for (const TechSliderRow& row : kTechSliderRows) {
        auto* slider = new VXTechSlider(page, row.word);
        slider->setTech(QString::fromLatin1(row.word), row.key);
        HVToolTip::add(slider, filterTr(row.tip));
        connect(slider, &VXTechSlider::valueChanged, this, &HVFilterPanel::filterStateUpdated);
        column->addWidget(slider);
        column->addSpacing(3);
        // Appending in table order makes the list index equal to the tech number, which
        // handleRaceSelected() relies on.
        mTechSliders.append(slider);
    }
    column->addSpacing(2);
}

void VXFilterPanel::addDropDowns(QWidget* page, QVBoxLayout* column)
{
    auto* nested = new QVBoxLayout;
    nested->setContentsMargins(0, 0, 0, 0);
    nested->setSpacing(2);
    column->addLayout(nested);
    auto* grid = new QGridLayout;
    grid->setSpacing(3);
    for (int gridColumn = 0; gridColumn < 3; ++gridColumn)
        grid->setColumnStretch(gridColumn, 1);
    nested->addLayout(grid);

    auto* reset = new HVPushButton(page, "resetButton");
    reset->setPixmapName("button_sm2");
    reset->setText(filterTr("Reset"));
    connect(reset, &QPushButton::clicked, this, &VXFilterPanel::resetFilterState);
    grid->addWidget(reset, 0, 0);

    QPixmap background;
    // Loaded once and shared by the drop-downs, so that they match the page behind them.
    filterPagePixmap(background);
    // Creates one multiple-choice drop-down, places it in the grid and registers it with the base
    // class. The tag carries the property key that its choices filter. The lambda captures by
    // reference, so it must not outlive this method.
    const auto dropDown = [&](const char* name, const char* label, int key, int row, int gridColumn) {
        auto* button = new HVDropDownButton(page, name);
        button->setMaximumWidth(kDropDownMaximumWidth);
        button->setFontSize(kDropDownFontSize);
        HVWidgetUtils::setBackgroundPixmap(button, background);
        button->setText(filterTr(label));
        button->setMultiSelect(true);
        button->setTag(key);
        grid->addWidget(button, row, gridColumn);
        addFilterDropDown(button);
        // valueChanged is overloaded, and qOverload<>() picks the form without arguments. The race
        // button also uses the form with an int, further down.
        connect(button, qOverload<>(&HVDropDownButton::valueChanged), this, &HVFilterPanel::filterStateUpdated);
        return button;
    };
    // Taking the items as const auto& keeps the array type and its length, which the range loop
    // needs, so one lambda serves lists of different lengths.
    const auto fill = [](HVDropDownButton* button, const auto& items) {
        for (const DropDownItem& item : items)
            button->insertItem(filterTr(item.text), item.value, -1, true, true, false);
    };
    fill(dropDown("setFilter", "Set", Archetype::kSetKey, 0, 1), kSetItems);
    fill(dropDown("rarityFilter", "Rarity", Archetype::kRarityKey, 0, 2), kRarityItems);
    HVDropDownButton* races = dropDown("raceFilter", "Race", VXArchetype::kRaceKey, 1, 0);
    // The races are filled by hand because their texts begin with icons. Just the name is
    // translated, not the icon tags.
    for (int row = 0; row < kRaceRowCount; ++row)
        races->insertItem(raceIcons(row) + " " + filterTr(kRaceRows[row].name), kRaceRows[row].value, -1, true,
                          true, false);
    races->resetItems();
    // This comes on top of the connection made in dropDown(): one change both updates the filter
    // state and passes the race's value on for its card.
    connect(races, qOverload<int>(&HVDropDownButton::valueChanged), this, &VXFilterPanel::handleRaceMOZ);
    fill(dropDown("cardTypeFilter", "Type", Card::kCardTypeKey, 1, 1), kCardTypeItems);
    fill(dropDown("classFilter", "Class", kClassKey, 1, 2), kClassItems);
}

void VXFilterPanel::addCustomLines(QWidget* page, QVBoxLayout* column)
{
    column->addSpacing(2);
    for (const char* name : {"customLine1", "customLine2"}) {
        auto* line = new VXCustomFilterLine(page, name);
        line->setFilterPanel(this);
        line->build();
        connect(line, &HVCustomFilterLine::valueChanged, this, &HVFilterPanel::filterStateUpdated);
        // Once registered, the line is known to the base class, so this class keeps no list of its
        // own.
        addCustomFilterLine(line);
        column->addWidget(line);
    }
}

void VXFilterPanel::addSearchRow(QWidget* page, QVBoxLayout* column)
{
    column->addSpacing(2);
    auto* entry = new HVLineEdit(page, "searchEntry");
    entry->setMaxLength(kSearchMaximumLength);
    entry->applyFontSize();
    entry->selectAll();
    column->addWidget(entry);
    setSearchEdit(entry);
    // The Return key and the Search button both start the search. Typing alone does not, as no
    // text-change signal is connected here.
    connect(entry, &QLineEdit::returnPressed, this, &HVFilterPanel::performSearch);

    auto* row = new QHBoxLayout;
    column->addLayout(row);
    auto* searchBy = new HVDropDownButton(page, "searchByButton");
    searchBy->setText(filterTr("Search by..."));
    for (const DropDownItem& field : kSearchFields)
        searchBy->insertItem(filterTr(field.text), field.value, -1, true, true, true);
    // Raising the minimum to the maximum fixes the button's width, and the stretch after it takes
    // up the rest of the row.
    searchBy->setMinimumWidth(searchBy->maximumWidth());
    setSearchFieldDropDown(searchBy);
    row->addWidget(searchBy);
    row->addStretch();
    auto* search = new HVPushButton(page, "searchButton");
    search->setPixmapName("button_sm2");
    search->setText(filterTr("Search"));
    connect(search, &QPushButton::clicked, this, &HVFilterPanel::performSearch);
    row->addWidget(search);
}

void VXFilterPanel::buildOptionButtons(QWidget* page, QGridLayout* grid, QVBoxLayout* layout)
{
    layout->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    using Signal = void (HVFilterPanel::*)();
    // One button of the options page. A null signal marks a button that gets the print menu
    // attached instead.
    struct Cell {
        const char* text;
        Signal signal;
        int row;
        int column;
    };
    // The row and column are grid positions, so the order of the entries does not matter for the
    // layout. Row 3 has just its right cell filled.
    static const Cell kDeckCells[] = {
        {"New", &HVFilterPanel::newPressed, 0, 0},
        {"Save", &HVFilterPanel::savePressed, 0, 1},
        {"Open/Add", &HVFilterPanel::openAddPressed, 1, 0},
        {"Save As", &HVFilterPanel::saveAsPressed, 1, 1},
        {"Open Online", &HVFilterPanel::openOnlinePressed, 2, 0},
        {"Save As Online", &HVFilterPanel::saveOnlinePressed, 2, 1},
        {"Delete", &HVFilterPanel::deletePressed, 3, 1},
        {"E-mail Deck", &HVFilterPanel::emailDeckPressed, 4, 0},
        {"Print List", nullptr, 4, 1},
        {"Validate Deck", &HVFilterPanel::validateDeckPressed, 5, 0},
        {"Test Draw", &HVFilterPanel::testDrawPressed, 5, 1},
        {"Deck Statistics", &HVFilterPanel::deckStatisticsPressed, 6, 0},
        {"Import Old Deck", &HVFilterPanel::importExportPressed, 6, 1},
    };
    static const Cell kCollectionCells[] = {
        {"Save", &HVFilterPanel::savePressed, 0, 0},
        {"Print List", nullptr, 0, 1},
    };
    // Generic because the two tables have different lengths. The null signal of "Print List" is
    // passed to addButton() as well, before the menu is attached.
    const auto place = [&](const auto& cells) {
        for (const Cell& cell : cells) {
            HVPushButton* button = addButton(page, grid, filterTr(cell.text), cell.signal, cell.row, cell.column);
            if (!cell.signal)
                attachPrintMenu(button);
        }
    };
    if (deckMode())
        place(kDeckCells);
    else
        place(kCollectionCells);
    // Takes the spare height, so the buttons stay at the top.
    layout->addStretch();
}

HVPushButton* VXFilterPanel::addButton(QWidget* parent, QGridLayout* grid, const QString& text,
                                       void (HVFilterPanel::*signal)(), int row, int column)
{
    // The qualified name is needed: a plain addButton() would call this method again without end.
    HVPushButton* button = HVFilterPanel::addButton(parent, grid, text, signal, row, column);
    button->setFontSize(kPanelButtonFontSize);
    return button;
}

void VXFilterPanel::addCustomCriteria(FilterCriteriaList&, FilterCriteriaList& filter, FilterCriteriaList&,
                                      SortCriteriaList&)
{
    // Adds one criterion per slider to the second list and leaves the others alone. A slider that
    // is on from 1 to 3 gives the values 1, 2, 3, both ends included. One that is off does not
    // drop out but gives the single value 0.
    for (const VXTechSlider* slider : std::as_const(mTechSliders)) {
        ValueData operand;
        // Has to come before the reference is taken, because the values are then written straight
        // into the operand's list.
        operand.ensureIntegerList();
        auto& values = operand.getValueAsIntegerList();
        if (slider->isOn())
            for (int value = slider->getMinimum(); value <= slider->getMaximum(); ++value)
                values.push_back(value);
        else
            values.push_back(0);
        // Allocated anew for each slider and handed over through the list; no pointer to it is
        // kept here.
        auto* criterion = new FilterCriteria;
        criterion->setPropertyKey(slider->getTech());
        criterion->setComparison(kContainsComparison);
        criterion->setValue(operand);
        filter.push_back(criterion);
    }
}

void VXFilterPanel::handleRaceMOZ(int race)
{
    const RaceRow* row = findRace(race);
    // Rows with card 0, the single techs and Zero Tech, leave the magnified card as it is. The
    // main window may be missing.
    if (row && row->mozId != 0 && sMainWindow)
        sMainWindow->updateMOZ(row->mozId);
}

void VXFilterPanel::handleRaceSelected(int race)
{
    const RaceRow* row = findRace(race);
    if (row && row->sound != kNoSound)
        VXSoundService::instance()->playSound(row->sound, false);
    // Value 0 opens all techs, a known race opens its own, and an unknown value opens none. For
    // Human just the Order and Life sliders get the full range; the others are held at 0 to 0.
    const unsigned open = race == kAllTechsRace ? ~0u : row ? row->techs : 0u;
    for (int tech = 0; tech < mTechSliders.size(); ++tech) {
        VXTechSlider* slider = mTechSliders[tech];
        // The minimum drops to 0 first, so it cannot lie above a maximum that is about to become
        // 0.
        slider->setMinimum(0);
        slider->setMaximum(open & techBit(tech) ? VXTechSlider::kHighest : 0);
        slider->setEnabled(true);
    }
    // Runs after the loop, when all the sliders have their new ranges, so the filter does not see
    // a half-changed set.
    performFilter();
}

#include "moc_vxfilterpanel.cpp"
