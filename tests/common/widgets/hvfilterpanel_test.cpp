/*
 * Tests the filter panel by attaching a small set of made-up cards and looking at what each filter
 * run carries. A change to a control only requests a run; the run happens when the event loop
 * turns, and then emits filterPerformed with its lists of criteria. The fixture's slot applies
 * these to the cards while the signal is being delivered and stores plain results in mRuns, which
 * the tests read afterwards. So a test changes controls, lets the events run through settle() or
 * lastRun(), and compares counts and titles. The last test leaves the cards aside and checks the
 * buttons and the print menu of the options page.
 */
#include "common/all/valuedata.h"
#include "common/property/collectiondata.h"
#include "common/sort/sortable.h"
#include "common/widgets/hvcheckbox.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvcustomfilterline.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvfilterpanel.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvpushbutton.h"
#include "testsupport/popupchoice.h"
#include "widgetfixture.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The keys have to differ from each other and from 0, since 0 is what a criterion without a
// property reports.
constexpr int kShipKindKey = 501;
constexpr int kShipCostKey = 502;
constexpr int kShipHullKey = 503;
constexpr int kShipTitleKey = 504;
constexpr int kShipTextKey = 505;

// A card of the fixture with a kind, a cost, a title and a rules text.
class FilterShip : public Sortable
{
public:
    // Fills one value per key. The hull is derived as twice the cost, so filtering by hull gives
    // other ships than filtering by cost with the same number.
    FilterShip(const char* title, int kind, int cost, const char* text) : mTitle(title)
    {
        mValues[kShipKindKey].setInteger(kind);
        mValues[kShipCostKey].setInteger(cost);
        mValues[kShipHullKey].setInteger(cost * 2);
        mValues[kShipTitleKey].setString(title);
        mValues[kShipTextKey].setString(text);
    }
    // An unknown key gives false and leaves the value untouched; a known one is copied out, so the
    // caller never holds the ship's own data.
    bool getSortValue(int32_t key, ValueData& value) const override
    {
        const auto found = mValues.find(key);
        if (found == mValues.end())
            return false;
        value.copyFrom(found->second);
        return true;
    }
    const char* title() const { return mTitle; }

private:
    // Only the pointer is kept, so the title must outlive the ship; the fleet uses string
    // literals, which do.
    const char* mTitle;
    std::map<int, ValueData> mValues;
};

// The entries are picked for the edge cases. Two ships cost exactly 4, which separates > from >=.
// "Theory Lab" starts with the letters of an article and also contains "ory". The word "fleet"
// stands in one title and in the texts of two other ships.
const FilterShip kFleet[] = {
    {"Scout", 3, 2, "Fast fleet"},
    {"Starbase", 5, 9, "The fleet anchor"},
    {"Theory Lab", 7, 4, "Research"},
    {"Fleet Tender", 3, 6, "Repairs"},
    {"Ory Miner", 5, 4, "Mines"},
};

// The titles of the fleet's cards that pass every criterion, or (any) one.
QStringList shipsPassing(const FilterCriteriaList& criteria, bool any = false)
{
    QStringList titles;
    for (const FilterShip& ship : kFleet) {
        const auto passes = [&ship](const FilterCriteria* criterion) { return criterion->matches(&ship); };
        // An empty list passes every ship when all criteria must hold and none when one is enough.
        // That fits both uses: no filter shows everything, and no search finds nothing.
        if (any ? std::any_of(criteria.begin(), criteria.end(), passes)
                : std::all_of(criteria.begin(), criteria.end(), passes))
            titles << ship.title();
    }
    return titles;
}

// What one filterPerformed carried, judged while its criteria lived.
struct FilterRun {
    size_t preSearch = 0;
    size_t filter = 0;
    size_t sort = 0;
    size_t search = 0;
    // Ships that pass all the filter criteria, in the fleet's order.
    QStringList filtered;
    // Ships that match at least one search criterion, since each chosen field brings its own.
    QStringList found;
    // Stays at -1 when the panel has no collection during the run.
    int collectionReferences = -1;
};

class ShipFilterLine : public HVCustomFilterLine
{
public:
    using HVCustomFilterLine::HVCustomFilterLine;

protected:
    // Supplies the properties the line can compare. Cost comes first and is the one shown after a
    // reset.
    void populateProperties() override
    {
        propertyDropDown()->insertItem("Cost", kShipCostKey);
        propertyDropDown()->insertItem("Hull", kShipHullKey);
    }
};

// A kind drop-down (Ships 3 on by default, Bases 5, Events 7), a custom
// line, the search entry and its fields (Title on, Text off); each run adds
// one sort criterion of its own.
class ShipFilterPanel : public HVFilterPanel
{
public:
    using HVFilterPanel::HVFilterPanel;

    // These four stay null until buildFilterControls() has run. The page is their parent and
    // deletes them, so the panel only points at them.
    HVDropDownButton* kinds = nullptr;
    ShipFilterLine* line = nullptr;
    QLineEdit* edit = nullptr;
    HVDropDownButton* fields = nullptr;

protected:
    // Each control is both registered with the panel, so that its criteria are collected, and
    // connected where a change should ask for a run. Registering alone is not relied on to start
    // one.
    void buildFilterControls(QWidget* page, QHBoxLayout* layout) override
    {
        auto* column = new QVBoxLayout;
        layout->addLayout(column);
        kinds = new HVDropDownButton(page, "kindDropDown");
        kinds->setMultiSelect(true);
        // The tag names the key whose value is compared with the chosen items, here the kind.
        kinds->setTag(kShipKindKey);
        kinds->insertItem("Ships", 3, -1, true, true, true);
        kinds->insertItem("Bases", 5, -1, true, true);
        kinds->insertItem("Events", 7, -1, true, true);
        // The fixed width keeps the drop-down's own check box where the tests click it, 30 pixels
        // from the right edge, at x = 90.
        kinds->setFixedWidth(120);
        column->addWidget(kinds);
        addFilterDropDown(kinds);
        connect(kinds, qOverload<>(&HVDropDownButton::valueChanged), this, &HVFilterPanel::filterStateUpdated);

        line = new ShipFilterLine(page, "costLine");
        // Ties the line to this panel, whose collection its criterion refers to during a run.
        line->setFilterPanel(this);
        line->build();
        column->addWidget(line);
        addCustomFilterLine(line);
        connect(line, &HVCustomFilterLine::valueChanged, this, &HVFilterPanel::filterStateUpdated);

        edit = new QLineEdit(page);
        column->addWidget(edit);
        setSearchEdit(edit);
        // Only Return is connected, so typing by itself never starts a search.
        connect(edit, &QLineEdit::returnPressed, this, &HVFilterPanel::performSearch);
        fields = new HVDropDownButton(page, "searchFields");
        fields->insertItem("Title", kShipTitleKey, -1, true, true, true);
        fields->insertItem("Text", kShipTextKey, -1, true, true);
        column->addWidget(fields);
        // The field list has no connection to filterStateUpdated here, so a test that changes the
        // fields has to request the run itself.
        setSearchFieldDropDown(fields);
    }
    void addCustomCriteria(FilterCriteriaList& preSearch, FilterCriteriaList& filter, FilterCriteriaList& search,
                           SortCriteriaList& sort) override
    {
        // Drop-down criteria come first; the custom lines follow.
        filterSizeAtHook = filter.size();
        sort.push_back(new SortCriteria);
    }

public:
    // The number of filter criteria when the hook was last called; each run overwrites it.
    size_t filterSizeAtHook = 0;
};

// Records each run of one shown panel. The recorded runs hold counts and titles only, so they stay
// valid after the criteria are gone.
class FilterPanelTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The search test changes the language in the shared settings, so it is set again for each
        // test.
        HVSettings::instance()->setLanguage(HVSettings::kEnglish);
        mPanel = std::make_unique<ShipFilterPanel>(nullptr, "filterPanel");
        mPanel->build();
        mPanel->resize(300, 400);
        mPanel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mPanel.get()));
        // Everything is worked out inside the slot, including the collection's reference count,
        // because the criteria and the references they hold last only as long as the run.
        QObject::connect(mPanel.get(), &HVFilterPanel::filterPerformed,
                         [this](FilterCriteriaList& preSearch, FilterCriteriaList& filter, SortCriteriaList& sort,
                                FilterCriteriaList& search) {
                             FilterRun run{preSearch.size(), filter.size(), sort.size(), search.size(),
                                           shipsPassing(filter), shipsPassing(search, true)};
                             if (mPanel->collection())
                                 run.collectionReferences = mPanel->collection()->getReferenceCount();
                             mRuns.push_back(run);
                         });
        // The panel's first run, of its defaults.
        mPanel->resetFilterState();
        settle();
        mRuns.clear();
    }
    void TearDown() override
    {
        mPanel.reset();
        WidgetTest::TearDown();
    }

    // A requested run waits in the event loop, so nothing appears in mRuns before this is called.
    static void settle() { QCoreApplication::processEvents(); }
    // A click on the box at the check box's left end.
    static void clickIndicator(HVCheckBox* check)
    {
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    }
    // The last run, after the pending one has happened.
    FilterRun lastRun()
    {
        settle();
        EXPECT_FALSE(mRuns.empty());
        return mRuns.empty() ? FilterRun{} : mRuns.back();
    }

    std::unique_ptr<ShipFilterPanel> mPanel;
    std::vector<FilterRun> mRuns;
};

// The changes come from three different controls, each asking for a run, and must be merged into
// one.
TEST_F(FilterPanelTest, ThreeChangesInOnePassOfTheLoopGiveOneFilterRun)
{
    HVCheckBox* check = mPanel->line->activeCheck();
    clickIndicator(check);
    // Raises the number from 0 to 1. Every ship costs at least 2, so "above 1" lets the whole
    // fleet pass.
    QTest::keyClick(mPanel->line->valueSpin(), Qt::Key_Up);
    // The kind drop-down's own check box switches its selection off.
    HVDropDownButton* kinds = mPanel->kinds;
    QTest::mouseClick(kinds, Qt::LeftButton, {}, QPoint(kinds->width() - 30, 10));
    ASSERT_EQ(kinds->selectionState(), HVDropDownButton::kSelectionOff);
    // Nothing may have run yet; a run started directly by a control would already be recorded
    // here.
    EXPECT_TRUE(mRuns.empty());
    settle();
    // A second turn of the loop would bring out a further run that the first one had queued.
    settle();
    ASSERT_EQ(mRuns.size(), 1u);
    // Only the line filters now: cost above 1.
    EXPECT_EQ(mRuns[0].filter, 1u);
    EXPECT_EQ(mRuns[0].filtered, QStringList({"Scout", "Starbase", "Theory Lab", "Fleet Tender", "Ory Miner"}));
    EXPECT_EQ(mRuns[0].sort, 1u);
    EXPECT_EQ(mRuns[0].preSearch, 0u);
}

TEST_F(FilterPanelTest, ADropDownFiltersByItsChosenValuesWhileItsSelectionIsOn)
{
    HVDropDownButton* kinds = mPanel->kinds;
    // The cases build on each other, each starting from the state the one before left. Several
    // chosen values still make one criterion, which matches any of them: kinds 3 and 7 together
    // find three ships. No chosen value gives no criterion, so the whole fleet passes.
    const struct {
        const char* name;
        std::function<void()> change;
        size_t criteria;
        QStringList filtered;
    } cases[] = {
        {"the default", [] {}, 1, {"Scout", "Fleet Tender"}},
        {"events added", [&] { chooseFromPopup(kinds, 7); }, 1, {"Scout", "Theory Lab", "Fleet Tender"}},
        {"switched off", [&] { QTest::mouseClick(kinds, Qt::LeftButton, {}, QPoint(kinds->width() - 30, 10)); }, 0,
         {"Scout", "Starbase", "Theory Lab", "Fleet Tender", "Ory Miner"}},
        {"nothing chosen", [&] { kinds->setCheckedValues({}); }, 0,
         {"Scout", "Starbase", "Theory Lab", "Fleet Tender", "Ory Miner"}},
        {"bases only", [&] { kinds->setCheckedValues({5}); }, 1, {"Starbase", "Ory Miner"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        each.change();
        // Asks for a run explicitly, so that a case gets one even if its change asked for none, as
        // with the default.
        mPanel->filterStateUpdated();
        const FilterRun run = lastRun();
        EXPECT_EQ(run.filter, each.criteria);
        // The drop-downs' criteria are there before the subclass adds its own.
        EXPECT_EQ(mPanel->filterSizeAtHook, each.criteria);
        EXPECT_EQ(run.filtered, each.filtered);
    }
}

TEST_F(FilterPanelTest, ACustomLineFiltersOnlyWhileSwitchedOnWithEachComparison)
{
    ShipFilterLine* line = mPanel->line;
    // With no kind chosen the drop-down adds no criterion, and all that is filtered comes from the
    // line.
    mPanel->kinds->setCheckedValues({});
    QSignalSpy changes(line, &HVCustomFilterLine::valueChanged);
    // Switched off, a change says nothing and the line adds nothing.
    QTest::keyClick(line->valueSpin(), Qt::Key_Up);
    EXPECT_EQ(changes.count(), 0);
    mPanel->filterStateUpdated();
    EXPECT_EQ(lastRun().filter, 0u);
    // Switching the line on is itself a change and is reported once.
    clickIndicator(line->activeCheck());
    EXPECT_EQ(changes.count(), 1);

    QStringList labels;
    for (const HVInternalMenuItem& item : line->comparisonDropDown()->items())
        labels << item.mText;
    EXPECT_EQ(labels, QStringList({">", ">=", "=", "<=", "<", "!="}));
    EXPECT_EQ(line->comparisonDropDown()->text(), ">");
    // Two ships cost exactly 4, so the comparisons that include equality differ from those that
    // don't.
    line->valueSpin()->setValue(4);
    // The menu ids don't follow the order of the labels: 2 is >, 5 is >=, 1 is =, 6 is <=, 3 is <
    // and 4 is !=. The first case picks the comparison that is already showing and still has to
    // report a change.
    const struct {
        int menuId;
        QStringList filtered;
    } comparisons[] = {
        {2, {"Starbase", "Fleet Tender"}},
        {5, {"Starbase", "Theory Lab", "Fleet Tender", "Ory Miner"}},
        {1, {"Theory Lab", "Ory Miner"}},
        {6, {"Scout", "Theory Lab", "Ory Miner"}},
        {3, {"Scout"}},
        {4, {"Scout", "Starbase", "Fleet Tender"}},
    };
    for (const auto& each : comparisons) {
        SCOPED_TRACE(each.menuId);
        changes.clear();
        chooseFromPopup(line->comparisonDropDown(), each.menuId);
        EXPECT_EQ(changes.count(), 1);
        const FilterRun run = lastRun();
        EXPECT_EQ(run.filter, 1u);
        EXPECT_EQ(run.filtered, each.filtered);
    }
    // The comparison is still != 4 from the last case, and only the property changes.
    chooseFromPopup(line->propertyDropDown(), kShipHullKey);
    EXPECT_EQ(line->propertyDropDown()->text(), "Hull");
    // Hulls are twice the cost: only the scout's is 4.
    EXPECT_EQ(lastRun().filtered, QStringList({"Starbase", "Theory Lab", "Fleet Tender", "Ory Miner"}));

    // The criterion holds the panel's collection while it lives.
    CollectionData collection;
    // The test takes a reference of its own, so the count falls back to 1 after the run and never
    // reaches 0 for this local object.
    collection.addReference();
    mPanel->setCollection(&collection);
    mPanel->filterStateUpdated();
    // One reference is the test's and one is held by the criterion during the run. The count is
    // back at 1 afterwards, so the panel keeps none itself.
    EXPECT_EQ(lastRun().collectionReferences, 2);
    EXPECT_EQ(collection.getReferenceCount(), 1);
    // The collection is a local and dies before the panel does, so the panel must let go of its
    // pointer first.
    mPanel->setCollection(nullptr);

    // Switched off, the line's criterion is empty.
    FilterCriteria criterion;
    line->activeCheck()->setChecked(false);
    line->fillCriteria(&criterion);
    EXPECT_EQ(criterion.getPropertyKey(), 0);
}

// An article is dropped only as a whole leading word, in any case, and only if it belongs to the
// language that is set.
TEST_F(FilterPanelTest, ASearchDropsOneLeadingArticleOfTheLanguage)
{
    // If "Theory" lost its first three letters, "ory" would find "Ory Miner" too. "An Ory" does
    // become "Ory", which matches inside "Theory Lab" as well. "a " leaves nothing to look for and
    // so gives no criterion. In German and French "the" stays, and no title contains "the Fleet".
    const struct {
        int language;
        const char* text;
        size_t criteria;
        QStringList found;
    } cases[] = {
        {HVSettings::kEnglish, "the Fleet", 1, {"Fleet Tender"}},
        {HVSettings::kEnglish, "THE fleet", 1, {"Fleet Tender"}},
        {HVSettings::kEnglish, "Theory", 1, {"Theory Lab"}},
        {HVSettings::kEnglish, "An Ory", 1, {"Theory Lab", "Ory Miner"}},
        {HVSettings::kEnglish, "a ", 0, {}},
        {HVSettings::kGerman, "eine Scout", 1, {"Scout"}},
        {HVSettings::kGerman, "the Fleet", 1, {}},
        {HVSettings::kFrench, "the Fleet", 1, {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        // Must be set before the search starts, because the article is chosen by the language in
        // force.
        HVSettings::instance()->setLanguage(each.language);
        mPanel->edit->setText(each.text);
        mPanel->performSearch();
        const FilterRun run = lastRun();
        EXPECT_EQ(run.search, each.criteria);
        EXPECT_EQ(run.found, each.found);
    }
}

TEST_F(FilterPanelTest, TypedTextSearchesOnlyOnceTheSearchIsStartedInEveryChosenField)
{
    QLineEdit* edit = mPanel->edit;
    edit->clear();
    QTest::keyClicks(edit, "fleet");
    // A run for another reason must not pick up text that has only been typed.
    mPanel->filterStateUpdated();
    EXPECT_EQ(lastRun().search, 0u);
    EXPECT_FALSE(mPanel->isSearchActive());

    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(mPanel->isSearchActive());
    // The text stays selected after the search, so the next typing replaces it.
    EXPECT_EQ(edit->selectedText(), "fleet");
    FilterRun run = lastRun();
    EXPECT_EQ(run.search, 1u);
    EXPECT_EQ(run.found, QStringList({"Fleet Tender"}));

    // Adds the text field to the title. The search is still active, so the next run builds one
    // criterion per field: the title finds "Fleet Tender", the text finds "Scout" and "Starbase".
    chooseFromPopup(mPanel->fields, kShipTextKey);
    mPanel->filterStateUpdated();
    run = lastRun();
    EXPECT_EQ(run.search, 2u);
    EXPECT_EQ(run.found, QStringList({"Scout", "Starbase", "Fleet Tender"}));
}

// Moves every control away from its default first, so that each check after the reset can fail.
TEST_F(FilterPanelTest, AResetRestoresEveryControlAndFiltersOnceWithoutSearch)
{
    ShipFilterLine* line = mPanel->line;
    mPanel->kinds->setCheckedValues({5, 7});
    chooseFromPopup(mPanel->fields, kShipTextKey);
    line->activeCheck()->setChecked(true);
    chooseFromPopup(line->comparisonDropDown(), 3);
    chooseFromPopup(line->propertyDropDown(), kShipHullKey);
    line->valueSpin()->setValue(20);
    mPanel->edit->setText("fleet");
    mPanel->performSearch();
    settle();
    // Takes the focus away from the search entry, so that finding it there later shows the reset
    // put it there.
    mPanel->setFocus();
    mRuns.clear();

    mPanel->resetFilterState();
    EXPECT_FALSE(mPanel->isSearchActive());
    // The entry shows a prompt as real text and selects it, so the first key typed replaces it.
    EXPECT_EQ(mPanel->edit->text(), "Search text");
    EXPECT_EQ(mPanel->edit->selectedText(), "Search text");
    EXPECT_TRUE(mPanel->edit->hasFocus());
    EXPECT_FALSE(line->isActive());
    EXPECT_EQ(line->valueSpin()->value(), 0);
    EXPECT_EQ(line->comparisonDropDown()->text(), ">");
    EXPECT_EQ(line->propertyDropDown()->text(), "Cost");
    settle();
    settle();
    // The reset touches many controls, but their requests must end in a single run.
    ASSERT_EQ(mRuns.size(), 1u);
    EXPECT_EQ(mRuns[0].search, 0u);
    EXPECT_EQ(mRuns[0].filtered, QStringList({"Scout", "Fleet Tender"}));
    // The search fields are back to the title alone, and a reset line
    // filters by what it shows: cost above the number.
    line->activeCheck()->setChecked(true);
    // Ships are chosen again, so kind 3 and cost above 5 must both hold: the scout costs 2 and
    // drops out, the tender costs 6 and stays.
    line->valueSpin()->setValue(5);
    mPanel->performSearch();
    const FilterRun run = lastRun();
    EXPECT_EQ(run.search, 1u);
    EXPECT_EQ(run.filtered, QStringList({"Fleet Tender"}));
}

TEST_F(FilterPanelTest, TheOptionGridOffersTheDeckButtonsOnlyInDeckMode)
{
    using Signal = void (HVFilterPanel::*)();
    // One expected button and the signal its click must emit. A null signal marks the button that
    // opens a menu.
    struct Cell {
        const char* text;
        Signal signal;
    };
    const std::vector<std::vector<Cell>> common = {
        {{"New", &HVFilterPanel::newPressed}, {"Save", &HVFilterPanel::savePressed}},
        {{"Open/Add", &HVFilterPanel::openAddPressed}, {"Save As", &HVFilterPanel::saveAsPressed}},
        {{"Open Collection", &HVFilterPanel::openCollectionPressed}, {"Delete", &HVFilterPanel::deletePressed}},
        {{"E-mail Deck", &HVFilterPanel::emailDeckPressed}, {"Print List", nullptr}},
        {{"Validate Deck", &HVFilterPanel::validateDeckPressed},
         {"Import/Export", &HVFilterPanel::importExportPressed}},
    };
    // Deck mode adds two rows to the common five. The second position, 5, already counts the row
    // inserted before it, so the statistics row lands between "E-mail Deck" and "Validate Deck".
    std::vector<std::vector<Cell>> deck = common;
    deck.insert(deck.begin() + 2, {{"Open Online", &HVFilterPanel::openOnlinePressed},
                                   {"Save As Online", &HVFilterPanel::saveOnlinePressed}});
    deck.insert(deck.begin() + 5, {{"Deck Statistics", &HVFilterPanel::deckStatisticsPressed},
                                   {"Test Draw", &HVFilterPanel::testDrawPressed}});
    for (const bool deckMode : {false, true}) {
        SCOPED_TRACE(deckMode);
        HVFilterPanel panel(nullptr, "filterPanel");
        // The mode is chosen before build(), so the grid is laid out for it.
        panel.setDeckMode(deckMode);
        panel.build();
        panel.resize(300, 400);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        // Turns to whichever of the first two tabs isn't showing, so the option buttons can be
        // clicked.
        panel.setActiveWidgetInStack(panel.panel()->currentTab() == 0 ? 1 : 0);
        auto* grid = panel.optionsPage()->findChild<QGridLayout*>();
        ASSERT_NE(grid, nullptr);
        const std::vector<std::vector<Cell>>& rows = deckMode ? deck : common;
        ASSERT_EQ(grid->rowCount(), static_cast<int>(rows.size()));
        HVPushButton* printList = nullptr;
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int column = 0; column < 2; ++column) {
                const Cell& cell = rows[row][column];
                SCOPED_TRACE(cell.text);
                auto* button = qobject_cast<HVPushButton*>(grid->itemAtPosition(row, column)->widget());
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(button->text(), cell.text);
                // The print button is put aside and not clicked, since a click would open its menu
                // and wait there.
                if (!cell.signal) {
                    printList = button;
                    continue;
                }
                QSignalSpy pressed(&panel, cell.signal);
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
                EXPECT_EQ(pressed.count(), 1);
            }
        }
        // The list menu prints what its rows name; the deck only in deck mode.
        ASSERT_NE(printList, nullptr);
        auto* menu = qobject_cast<HVPopupMenu*>(printList->menu());
        ASSERT_NE(menu, nullptr);
        // Item 1 is present in both modes but can be used only in deck mode.
        EXPECT_EQ(menu->isItemEnabled(1), deckMode);
        const std::pair<int, Signal> prints[] = {{2, &HVFilterPanel::printCurrentCardPoolPressed},
                                                 {3, &HVFilterPanel::printHaveListPressed},
                                                 {4, &HVFilterPanel::printNeedListPressed},
                                                 {5, &HVFilterPanel::printTradeListPressed}};
        for (const auto& [item, signal] : prints) {
            QSignalSpy printed(&panel, signal);
            // Activation takes a position in the menu, so the item id is translated first.
            menu->activateItemAt(menu->indexOf(item));
            EXPECT_EQ(printed.count(), 1) << item;
        }
        // The buttons stand in their skin's face on the page's parchment.
        const QImage page = panel.optionsPage()->grab().toImage();
        // The first probe lies just inside the button's corner, the second just past its right
        // edge, where the page has to show through.
        const QRect first = grid->itemAtPosition(0, 0)->widget()->geometry();
        EXPECT_EQ(pixel(page, first.left() + 2, first.top() + 2), skin::kFace);
        EXPECT_EQ(pixel(page, first.right() + 2, first.center().y()), skin::kBoxFill);
    }
}

} // namespace
