/*
 * Drives a filter panel by mouse, keyboard, pop-up choices and direct calls, and checks the
 * filtering it then asks for. The fixture listens to filterPerformed, applies the emitted criteria
 * to five sample cards and appends the result to mRuns. A test typically clears mRuns, changes a
 * control and reads the newest run. Tests that need deck mode, another style or their own listener
 * build a separate panel with makePanel().
 */
#include "client/kernel/vxsoundservice.h"
#include "client/kernel/vxstyle.h"
#include "client/widgets/vxcustomfilterline.h"
#include "client/widgets/vxfilterpanel.h"
#include "client/widgets/vxtechslider.h"
#include "common/sort/sortable.h"
#include "common/widgets/hvcheckbox.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvpushbutton.h"
#include "testsupport/deckwidgetsfixture.h"
#include "testsupport/messagecapture.h"
#include "testsupport/popupchoice.h"
#include "testsupport/testmainwindow.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <tuple>

namespace {

// A card with its five tech costs (Order, Mind, Life, Cyber, Entropy) and
// its set.
class TechCard : public Sortable
{
public:
    // The costs must come in the order of VXFilterPanel::techKey(), as each one is stored under
    // the key of its position. The set goes under 73, the property that the setFilter drop-down
    // filters by.
    TechCard(const char* title, std::array<int, 5> techs, int set) : mTitle(title)
    {
        for (int tech = 0; tech < VXFilterPanel::kTechCount; ++tech)
            mValues[VXFilterPanel::techKey(tech)].setInteger(techs[tech]);
        mValues[73].setInteger(set);
    }
    // A property the card lacks gives false and leaves value untouched. A card asked for 24051,
    // for example, has nothing to offer, which is what the last test relies on.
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
    const char* mTitle;
    std::map<int, ValueData> mValues;
};

// A card with one integer property.
class OneValueCard : public Sortable
{
public:
    OneValueCard(int key, int value) : mKey(key), mValue(value) {}
    bool getSortValue(int32_t key, ValueData& value) const override
    {
        // Answering for a single key makes a match depend on the property under test: a criterion
        // on a different property finds no value here.
        if (key != mKey)
            return false;
        value.setInteger(mValue);
        return true;
    }

private:
    int mKey;
    int mValue;
};

// The costs are picked to tell slider settings apart. Drone needs no tech and so passes even when
// all are closed, Warden needs both Order and Mind, Seer needs Mind and Entropy, and Spore's 9
// sits at the top of the slider range.
const TechCard kTechCards[] = {
    {"Drone", {0, 0, 0, 0, 0}, 1},  {"Lancer", {3, 0, 0, 0, 0}, 2}, {"Seer", {0, 2, 0, 0, 1}, 1},
    {"Warden", {1, 1, 0, 0, 0}, 2}, {"Spore", {0, 0, 4, 9, 0}, 3},
};
// Same order as kTechCards, because the passing titles are collected in that order and the lists
// are compared position by position.
const QStringList kAllTechCards = {"Drone", "Lancer", "Seer", "Warden", "Spore"};
// The properties of the five criteria that come with each filtering; the drop-down test skips them
// to isolate the one it is about.
constexpr int kTechKeys[] = {20618, 20612, 20613, 20614, 20615};

// What one filterPerformed signal carried: the number of filter criteria, the titles of the cards
// that met them, and the number of search criteria.
struct TechFilterRun {
    size_t filter = 0;
    QStringList passing;
    size_t search = 0;
};

class VXFilterPanelTest : public DeckWidgetsTest
{
protected:
    void SetUp() override
    {
        DeckWidgetsTest::SetUp();
        watchNewPanel();
    }
    // A new panel in place of the former, whose filtering is recorded.
    void watchNewPanel()
    {
        // The assignment destroys the former panel and with it its connection, so only the new
        // panel adds to mRuns. Runs already recorded stay until a test clears them.
        mPanel = makePanel(false);
        QObject::connect(mPanel.get(), &HVFilterPanel::filterPerformed,
                         [this](FilterCriteriaList&, FilterCriteriaList& filter, SortCriteriaList&,
                                FilterCriteriaList& search) {
                             // Only counts and titles are kept, so a recorded run does not depend
                             // on the criteria living on after the signal.
                             TechFilterRun run{filter.size(), {}, search.size()};
                             // A card passes when all criteria match it, so an empty filter list
                             // would let each card through.
                             for (const TechCard& card : kTechCards)
                                 if (std::all_of(filter.begin(), filter.end(),
                                                 [&card](const FilterCriteria* each) { return each->matches(&card); }))
                                     run.passing << card.title();
                             mRuns.push_back(run);
                         });
    }
    void TearDown() override
    {
        // mRuns is declared after mPanel and would be destroyed before it. Dropping the panel here
        // means that its listener cannot write to a vector that is already gone.
        mPanel.reset();
        DeckWidgetsTest::TearDown();
    }

    // The panel is shown and exposed before it is handed over, since the tests send it real mouse
    // clicks. The exposure check is an EXPECT because ASSERT works only in functions that return
    // void.
    static std::unique_ptr<VXFilterPanel> makePanel(bool deckMode)
    {
        auto panel = std::make_unique<VXFilterPanel>(nullptr, "filterPanel");
        panel->setDeckMode(deckMode);
        panel->build();
        panel->resize(330, 520);
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        return panel;
    }

    TechFilterRun lastRun()
    {
        // Lets a filtering that was posted to the event loop arrive before the newest run is read.
        QCoreApplication::processEvents();
        EXPECT_FALSE(mRuns.empty());
        // The failed expectation does not end the function, so an empty run is returned instead of
        // calling back() on an empty vector.
        return mRuns.empty() ? TechFilterRun{} : mRuns.back();
    }
    // Sliders are found by object name, such as "order" or "mind"; an unknown name gives null.
    VXTechSlider* slider(const char* word) const { return mPanel->findChild<VXTechSlider*>(word); }
    HVDropDownButton* dropDown(const char* name) const { return mPanel->findChild<HVDropDownButton*>(name); }

    std::unique_ptr<VXFilterPanel> mPanel;
    std::vector<TechFilterRun> mRuns;
};

} // namespace

// Every filtering carries one criterion per slider; a switched-off slider
// admits only cards that need none of its tech, a race opens its techs and
// closes the others, and Reset opens everything again.
TEST_F(VXFilterPanelTest, TheSlidersAndRacesNarrowTheCards)
{
    // The rows share one panel, so each starts from the state the row before it left. The set row
    // works because race 0 has just reopened all techs: its sixth criterion then leaves only
    // Lancer and Warden, the cards of set 2.
    const struct {
        const char* what;
        std::function<void()> change;
        size_t criteria;
        QStringList passing;
    } cases[] = {
        {"all sliders on", [] {}, 5, kAllTechCards},
        {"Order switched off",
         [&] { QTest::mouseClick(slider("order")->findChild<HVPushButton*>(), Qt::LeftButton, {}, QPoint(3, 3)); }, 5,
         {"Drone", "Seer", "Spore"}},
        {"Zero Tech", [&] { mPanel->handleRaceSelected(20032); }, 5, {"Drone"}},
        {"Ferrier", [&] { mPanel->handleRaceSelected(20020); }, 5, {"Drone", "Lancer", "Warden"}},
        {"Mind Tech", [&] { mPanel->handleRaceSelected(20028); }, 5, {"Drone"}},
        {"Thrass", [&] { mPanel->handleRaceSelected(20024); }, 5, {"Drone", "Seer"}},
        {"a value outside the table", [&] { mPanel->handleRaceSelected(4711); }, 5, {"Drone"}},
        {"race 0 opens all", [&] { mPanel->handleRaceSelected(0); }, 5, kAllTechCards},
        {"a set chosen", [&] { dropDown("setFilter")->setCheckedValues({2}); }, 6, {"Lancer", "Warden"}},
        {"Reset",
         [&] {
             // Gives Reset two things to undo: the techs this race closes, and set 2, which is
             // still chosen from the row before.
             mPanel->handleRaceSelected(20024);
             QTest::mouseClick(mPanel->findChild<HVPushButton*>("resetButton"), Qt::LeftButton, {}, QPoint(5, 5));
         },
         5, kAllTechCards},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        mRuns.clear();
        each.change();
        // Asking for the filtering outright gives a run even in the first row, which changes
        // nothing. Whether a control asks by itself is left to the next test.
        mPanel->filterStateUpdated();
        const TechFilterRun run = lastRun();
        EXPECT_EQ(run.filter, each.criteria);
        EXPECT_EQ(run.passing, each.passing);
    }
    // The last row was Reset, so the sliders must be back at their full range and switched on.
    for (VXTechSlider* each : mPanel->techSliders()) {
        EXPECT_EQ(each->getMinimum(), 0);
        EXPECT_EQ(each->getMaximum(), 9);
        EXPECT_TRUE(each->isOn());
    }
    // The prompt is left selected, so the next key typed into the entry replaces it.
    EXPECT_EQ(qobject_cast<QLineEdit*>(mPanel->findChild<QLineEdit*>("searchEntry"))->selectedText(), "Search text");
}

// Each control asks for a filtering by itself, once: a slider's switch, a
// drop-down's item, a numeric row's check box, the search entry's Return and
// the Search button; the race also shows its card, and a search carries one
// criterion per field searched.
TEST_F(VXFilterPanelTest, EachControlFiltersByItself)
{
    TestMainWindow window(nullptr, "mainWindow", false);
    // Puts the former main window back even when an ASSERT leaves the test early. The guard is
    // declared after window and so runs before window is destroyed.
    const auto restore = qScopeGuard([former = sMainWindow] { sMainWindow = former; });
    sMainWindow = &window;
    const struct {
        const char* what;
        std::function<void()> change;
        size_t search;
        int shownCard;
    } rows[] = {
        {"a slider's switch",
         [&] { QTest::mouseClick(slider("order")->findChild<HVPushButton*>(), Qt::LeftButton, {}, QPoint(3, 3)); }, 0,
         0},
        {"a set", [&] { chooseFromPopup(dropDown("setFilter"), 2); }, 0, 0},
        {"a custom line's check box",
         [&] {
             HVCheckBox* check = mPanel->findChildren<VXCustomFilterLine*>()[1]->activeCheck();
             QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
         },
         0, 0},
        {"a race", [&] { chooseFromPopup(dropDown("raceFilter"), 20024); }, 0, 100000580},
        {"Return in the search entry",
         [&] {
             // One run is expected for the whole row, so the six typed letters must not filter by
             // themselves; only Return may.
             auto* entry = mPanel->findChild<QLineEdit*>("searchEntry");
             QTest::keyClicks(entry, "lancer");
             QTest::keyClick(entry, Qt::Key_Return);
         },
         5, 0},
        {"the Search button",
         [&] {
             QTest::keyClicks(mPanel->findChild<QLineEdit*>("searchEntry"), "lancer");
             auto* search = mPanel->findChild<HVPushButton*>("searchButton");
             QTest::mouseClick(search, Qt::LeftButton, {}, search->rect().center());
         },
         5, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh panel keeps one row's choice or search text from reaching the next. Pending
        // events are then handled before mRuns is cleared, so filterings left over from the
        // panel's start are not counted.
        watchNewPanel();
        QCoreApplication::processEvents();
        mRuns.clear();
        QSignalSpy shown(&window, &HVMainWindow::showInMOZ);
        row.change();
        QCoreApplication::processEvents();
        // Two runs would fail as well as none. The ASSERT also guards the access to mRuns[0] that
        // follows.
        ASSERT_EQ(mRuns.size(), 1u);
        EXPECT_EQ(mRuns[0].search, row.search);
        // A shownCard of 0 means that no card may be shown; only the race row expects the signal.
        ASSERT_EQ(shown.size(), row.shownCard != 0 ? 1 : 0);
        if (row.shownCard != 0) {
            EXPECT_EQ(shown[0][0].toInt(), row.shownCard);
        }
    }
}

// Each drop-down offers its items and filters its own card property by the
// item chosen: a card of that value passes, one of another value does not.
TEST_F(VXFilterPanelTest, EachDropDownFiltersItsPropertyByTheChosenItem)
{
    const struct {
        const char* name;
        int value;
        const char* text;
        int key;
        int otherValue;
    } rows[] = {
        {"setFilter", 4, "The Corve Incident", 73, 3},
        {"rarityFilter", 20013, "S", 76, 20011},
        {"raceFilter", 20032, "Zero Tech", 102, 20027},
        {"cardTypeFilter", 20016, "Zap", 28, 20015},
        {"classFilter", 20036, "Monster", 105, 20035},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // With a shared panel the choices of earlier rows would remain, and the second row would
        // see two criteria instead of one.
        std::unique_ptr<VXFilterPanel> panel = makePanel(false);
        HVDropDownButton* drop = panel->findChild<HVDropDownButton*>(row.name);
        ASSERT_NE(drop, nullptr);
        const auto item = std::find_if(drop->items().begin(), drop->items().end(),
                                       [&row](const HVInternalMenuItem& each) { return each.mValue == row.value; });
        ASSERT_NE(item, drop->items().end());
        // Only the end of the text is compared, because a race's item has the markup of its icons
        // before the name.
        EXPECT_TRUE(item->mText.endsWith(row.text)) << item->mText.toStdString();
        // Each entry holds the criterion's property, whether the card with the chosen value
        // passes, and whether the card with the other value does.
        std::vector<std::tuple<int, bool, bool>> criteria;
        QObject::connect(panel.get(), &HVFilterPanel::filterPerformed,
                         [&](FilterCriteriaList&, FilterCriteriaList& filter, SortCriteriaList&, FilterCriteriaList&) {
                             // Starting over at each signal leaves the result of the last
                             // filtering only.
                             criteria.clear();
                             for (const FilterCriteria* each : filter) {
                                 const int key = each->getPropertyKey();
                                 if (std::find(std::begin(kTechKeys), std::end(kTechKeys), key) != std::end(kTechKeys))
                                     continue;
                                 const OneValueCard chosen(row.key, row.value);
                                 const OneValueCard other(row.key, row.otherValue);
                                 criteria.emplace_back(key, each->matches(&chosen), each->matches(&other));
                             }
                         });
        chooseFromPopup(drop, row.value);
        QCoreApplication::processEvents();
        // Exactly one criterion may remain beside the tech ones. For setFilter that is {73, true,
        // false}: a card of set 4 passes and a card of set 3 does not.
        EXPECT_EQ(criteria, (std::vector<std::tuple<int, bool, bool>>{{row.key, true, false}}));
    }
}

// Under the game's style the search-by drop-down stands at its greatest
// width.
TEST_F(VXFilterPanelTest, TheSearchByDropDownIsAsWideAsItsMaximum)
{
    // Declared before the panel, so the style exists when the panel is built and outlives it.
    VXStyle style;
    std::unique_ptr<VXFilterPanel> panel = makePanel(false);
    auto* searchBy = panel->findChild<HVDropDownButton*>("searchByButton");
    ASSERT_NE(searchBy, nullptr);
    EXPECT_EQ(searchBy->maximumWidth(), 149);
    EXPECT_EQ(searchBy->width(), 149);
}

// A race narrows the sliders to its range at once: opened techs run 0 to 9,
// the others 0 to 0, all switched on; it plays the race's sound.
TEST_F(VXFilterPanelTest, ARaceSetsTheSliderRangesAndPlaysItsSound)
{
    // The sound is noticed only by the message that opening it failed, so the test cannot go on
    // unless the sound service is up.
    ASSERT_TRUE(VXSoundService::instance()->isOpenALUp());
    // Ferrier opens Mind, so disabling its slider first lets the isOn() check below cover one that
    // was not enabled to begin with.
    slider("mind")->setEnabled(false);
    MessageCapture messages;
    mRuns.clear();
    mPanel->handleRaceSelected(20020);
    // No events are processed in between, so the filtering must happen within handleRaceSelected()
    // itself, and just once.
    EXPECT_EQ(mRuns.size(), 1u) << "the race filters at once";
    EXPECT_TRUE(messages.contains("Failed to open: ferrier"));
    // Ferrier opens Order and Mind, positions 0 and 1. The closed techs keep a switched-on slider
    // whose range is 0 to 0, so their criteria still apply and admit only a cost of 0.
    const int expectedMaximum[] = {9, 9, 0, 0, 0};
    for (int tech = 0; tech < VXFilterPanel::kTechCount; ++tech) {
        const VXTechSlider* each = mPanel->techSliders()[tech];
        EXPECT_EQ(each->getTech(), VXFilterPanel::techKey(tech));
        EXPECT_EQ(each->getMinimum(), 0);
        EXPECT_EQ(each->getMaximum(), expectedMaximum[tech]) << tech;
        EXPECT_TRUE(each->isOn());
    }
    // Without this the message about Ferrier's sound would be counted against the next choice.
    messages.clear();
    mPanel->handleRaceSelected(20027);
    EXPECT_EQ(messages.texts().size(), 0u) << "a single-tech choice has no sound";
}

// The race drop-down shows two tech icons before each name and asks the main
// window to show the race's card; the single-tech choices show none.
TEST_F(VXFilterPanelTest, TheRaceDropDownShowsIconsAndTheRacesCard)
{
    HVDropDownButton* races = dropDown("raceFilter");
    ASSERT_NE(races, nullptr);
    ASSERT_EQ(races->items().size(), 16u);
    EXPECT_EQ(races->items()[0].mText, "<img src=\"small_icon_cyber\" offset=\"2\"><img src=\"small_icon_entropy\" "
                                       "offset=\"2\"> Android");
    // A single-tech item also starts with two icons, the second being the blank one, so its prefix
    // has the same form as a race's.
    EXPECT_EQ(races->items()[11].mText,
              "<img src=\"small_icon_order\" offset=\"2\"><img src=\"small_icon_blank\" offset=\"2\"> Order Tech");
    TestMainWindow window(nullptr, "mainWindow", false);
    HVMainWindow* former = sMainWindow;
    sMainWindow = &window;
    QSignalSpy shown(&window, &HVMainWindow::showInMOZ);
    // Three calls but one signal: only 20024 has a card to show, while the single-tech choice
    // 20032 and the value 0 stay silent.
    for (int race : {20024, 20032, 0})
        mPanel->handleRaceMOZ(race);
    // Restored before the ASSERT below, which could otherwise leave sMainWindow pointing at a
    // destroyed window.
    sMainWindow = former;
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0][0].toInt(), 100000580);
}

// In deck mode the deck-file page offers the deck's buttons with the left
// cell of row 3 empty; elsewhere only Save and Print List, and the pop-up's
// "Print deck" is off.
TEST_F(VXFilterPanelTest, TheDeckFilePageFollowsTheDeckMode)
{
    using Signal = void (HVFilterPanel::*)();
    // One expected button: its place in the grid, its text and the panel signal a click must emit.
    // A null signal marks Print List, which is checked through its menu instead.
    struct Cell {
        int row, column;
        const char* text;
        Signal signal;
    };
    const std::vector<Cell> deckCells = {
        {0, 0, "New", &HVFilterPanel::newPressed},
        {0, 1, "Save", &HVFilterPanel::savePressed},
        {1, 0, "Open/Add", &HVFilterPanel::openAddPressed},
        {1, 1, "Save As", &HVFilterPanel::saveAsPressed},
        {2, 0, "Open Online", &HVFilterPanel::openOnlinePressed},
        {2, 1, "Save As Online", &HVFilterPanel::saveOnlinePressed},
        {3, 1, "Delete", &HVFilterPanel::deletePressed},
        {4, 0, "E-mail Deck", &HVFilterPanel::emailDeckPressed},
        {4, 1, "Print List", nullptr},
        {5, 0, "Validate Deck", &HVFilterPanel::validateDeckPressed},
        {5, 1, "Test Draw", &HVFilterPanel::testDrawPressed},
        {6, 0, "Deck Statistics", &HVFilterPanel::deckStatisticsPressed},
        {6, 1, "Import Old Deck", &HVFilterPanel::importExportPressed},
    };
    const std::vector<Cell> collectionCells = {{0, 0, "Save", &HVFilterPanel::savePressed},
                                               {0, 1, "Print List", nullptr}};
    for (const bool deckMode : {true, false}) {
        SCOPED_TRACE(deckMode);
        std::unique_ptr<VXFilterPanel> panel = makePanel(deckMode);
        // Turns to the page that is not current, 1 when tab 0 is showing and otherwise 0, before
        // the buttons on the options page are clicked.
        panel->setActiveWidgetInStack(panel->panel()->currentTab() == 0 ? 1 : 0);
        auto* grid = panel->optionsPage()->findChild<QGridLayout*>();
        ASSERT_NE(grid, nullptr);
        const std::vector<Cell>& cells = deckMode ? deckCells : collectionCells;
        // The loop below visits only the listed cells, so this count is what catches an extra
        // button. In deck mode it is 13: seven rows of two, less the empty cell.
        EXPECT_EQ(panel->optionsPage()->findChildren<HVPushButton*>().size(), static_cast<qsizetype>(cells.size()));
        EXPECT_EQ(grid->rowCount(), deckMode ? 7 : 1);
        if (deckMode) {
            EXPECT_EQ(grid->itemAtPosition(3, 0), nullptr);
        }
        HVPushButton* printList = nullptr;
        for (const Cell& cell : cells) {
            SCOPED_TRACE(cell.text);
            QLayoutItem* item = grid->itemAtPosition(cell.row, cell.column);
            ASSERT_NE(item, nullptr);
            auto* button = qobject_cast<HVPushButton*>(item->widget());
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), cell.text);
            EXPECT_EQ(button->fontSize(), 11);
            if (!cell.signal) {
                printList = button;
                continue;
            }
            // The spy is made anew for each button, so the count of 1 belongs to this click alone.
            QSignalSpy pressed(panel.get(), cell.signal);
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            EXPECT_EQ(pressed.size(), 1);
        }
        ASSERT_NE(printList, nullptr);
        auto* menu = qobject_cast<HVPopupMenu*>(printList->menu());
        ASSERT_NE(menu, nullptr);
        // Item 1 needs deck mode, while item 2, which prints the current card pool, must work in
        // both modes.
        EXPECT_EQ(menu->isItemEnabled(1), deckMode);
        QSignalSpy pool(panel.get(), &HVFilterPanel::printCurrentCardPoolPressed);
        // activateItemAt() takes a position, so the item's id 2 is turned into one first.
        menu->activateItemAt(menu->indexOf(2));
        EXPECT_EQ(pool.size(), 1);
    }
}

// The numeric rows offer the game's sixteen properties, "Total Attack" first
// and shown; the number box is one pixel under the indicator's height.
TEST_F(VXFilterPanelTest, TheCustomLinesOfferTheGamesProperties)
{
    const QList<VXCustomFilterLine*> lines = mPanel->findChildren<VXCustomFilterLine*>();
    ASSERT_EQ(lines.size(), 2);
    HVDropDownButton* properties = lines[0]->propertyDropDown();
    ASSERT_EQ(properties->items().size(), 16u);
    EXPECT_EQ(properties->text(), "Total Attack");
    EXPECT_EQ(properties->selectedValue(), 24051);
    EXPECT_EQ(properties->items()[15].mText, "Qty Extra");
    EXPECT_EQ(properties->items()[15].mValue, 4087);
    // The indicator height is asked of the line's own style, so the expected height follows the
    // style in use instead of being a fixed number.
    EXPECT_EQ(lines[0]->valueSpin()->height(),
              lines[0]->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, lines[0]) - 1);

    // A switched-on line joins the five tech criteria: Total Attack above 0
    // fails every fixture card, which has none.
    lines[1]->activeCheck()->setChecked(true);
    // Cleared after the check box is set, so a filtering that the switch itself caused is not
    // taken for the one asked for next.
    mRuns.clear();
    mPanel->filterStateUpdated();
    const TechFilterRun run = lastRun();
    // Five tech criteria and the one of the switched-on line; the other line stays off and adds
    // none.
    EXPECT_EQ(run.filter, 6u);
    EXPECT_TRUE(run.passing.isEmpty());
}
