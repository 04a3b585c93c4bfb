/*
 * Exercises the deck statistics page: the chance calculation, the chance rows built from it, the
 * controls that redraw the chart, and the bar and pie drawing. A small subclass feeds the page a
 * fixed deck size and cards by type, and counts tab changes and redraws. The fixture puts that
 * page on a panel, whose tab selection leads to tabChanged() and from there to the controls and
 * the chart. The arithmetic and drawing functions are static, so their cases call them directly
 * and compare numbers, or pixels at positions worked out from the chart's layout.
 */
#include "common/property/deck.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvdeckstatistics.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvradiobutton.h"
#include "testsupport/assertions.h"
#include "widgetfixture.h"

#include <QSpinBox>
#include <QTabBar>

#include <map>
#include <vector>

namespace {

// A game's page in little: a deck of a size with cards grouped by type,
// and the chance tab showing the chance controls and chart.
class TypedDeckStatistics : public HVDeckStatistics
{
public:
    // Size and cards are kept apart from the base class's fields until setDeck() copies them over.
    TypedDeckStatistics(int deckSize, std::map<int, std::vector<int>> cardsByType)
        : HVDeckStatistics(nullptr, "statistics"), mSize(deckSize), mTypes(std::move(cardsByType))
    {
    }

    // The deck passed in is not read: the base class's size and groups come from the constructor's
    // values.
    void setDeck(Deck* deck) override
    {
        mDeckSize = mSize;
        mCardsByType = mTypes;
    }
    // The chart call goes through the counting override below, so one tab change also counts as
    // one redraw.
    void tabChanged() override
    {
        ++tabChanges;
        showChanceControls();
        updateChanceChart();
    }
    // Counts before passing the call on, so redraws tells how often a new chart was asked for.
    void updateChanceChart() override
    {
        ++redraws;
        HVDeckStatistics::updateChanceChart();
    }

    int chanceMode() const { return mChanceMode; }
    int chanceType() const { return mChanceType; }

    int tabChanges = 0;
    int redraws = 0;

private:
    int mSize;
    std::map<int, std::vector<int>> mTypes;
};

class DeckStatisticsTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        mPanel = std::make_unique<HVContainerBG>(nullptr, "panel");
        // build() comes before createTabBar(), and the title then adds the panel's own tab to the
        // bar.
        mPanel->build();
        mPanel->createTabBar();
        mPanel->setPanelTitle("Statistics");
    }

    void TearDown() override
    {
        // Destroying the panel destroys the page as its child, so mPage is not deleted here and
        // must not be used afterwards.
        mPanel.reset();
        WidgetTest::TearDown();
    }

    // The page built on the panel with a deck.
    TypedDeckStatistics& build(int deckSize, std::map<int, std::vector<int>> cardsByType)
    {
        // The panel becomes the page's owner through setParent. setContainer has to precede
        // build(), which asserts that the page has a panel. The window is shown at the end so that
        // visibility checks and clicks work on real widgets.
        mPage = new TypedDeckStatistics(deckSize, std::move(cardsByType));
        mPage->setParent(mPanel.get());
        mPage->setContainer(mPanel.get());
        mPage->build(&mDeck);
        mPanel->addWidgetToStack(mPage, 0);
        mPanel->setActiveWidgetInStack(0);
        mPanel->resize(700, 600);
        mPanel->show();
        // This is EXPECT because ASSERT returns without a value, which a function returning a
        // reference does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(mPanel.get()));
        return *mPage;
    }

    static std::vector<unsigned> values(const HVStatisticsEntryList& entries)
    {
        std::vector<unsigned> result;
        for (const auto& entry : entries)
            result.push_back(entry->value);
        return result;
    }

    static HVStatisticsEntryList entriesOf(const std::vector<std::pair<unsigned, QColor>>& bars)
    {
        HVStatisticsEntryList entries;
        for (const auto& [value, colour] : bars)
            entries.push_back(std::make_unique<HVStatisticsEntry>(HVStatisticsEntry{"bar", colour, value}));
        return entries;
    }

    // The pixels of the area darker than mid-grey.
    static int darkPixels(const QImage& image, const QRect& area)
    {
        // Both corners of the area are included, so a rectangle given by two points counts its
        // last row and column too. The area has to lie inside the image.
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    }

    std::unique_ptr<HVContainerBG> mPanel;
    TypedDeckStatistics* mPage = nullptr;
    Deck mDeck;
};

TEST_F(DeckStatisticsTest, ChanceToDrawInTenthsOfAPercent)
{
    struct Case
    {
        const char* what;
        // The chance is in tenths of a percent: 498 means 49.8% and 1000 is certain.
        int wanted, deckSize, drawn, chance;
    };
    // The values equal 1000 minus the chance to miss, with the miss cut to whole tenths. For 3 of
    // 40 with 6 drawn the miss is C(37, 6) / C(40, 6) = 0.60567, so 1000 - 605 = 395, where
    // rounding the hit of 394.3 would give 394.
    const Case cases[] = {
        // 1 - C(37, 8) / C(40, 8) = 0.49797..., truncated.
        {"3 of 40, 8 drawn", 3, 40, 8, 498},
        {"3 of 40, 6 drawn", 3, 40, 6, 395},
        {"more drawn than left", 1, 5, 8, 1000},
        {"more wanted than left", 6, 5, 1, 1000},
        // C(4, 6) takes the factorial of -2.
        {"certain draw of a negative factorial", 3, 7, 6, 1000},
        {"none wanted", 0, 40, 8, 0},
        {"none wanted of an empty deck", 0, 0, 8, 0},
        {"an empty deck", 2, 0, 8, 1000},
        {"a deck drawn past its end", 3, -1, 1, 0},
        {"the largest deck of exact factorials", 3, 170, 8, 136},
        {"one card past them", 1, 171, 8, 47},
        {"200 cards, 8 drawn", 3, 200, 8, 116},
        {"200 cards, 6 drawn", 4, 200, 6, 116},
        {"400 cards, 60 drawn", 40, 400, 60, 999},
        {"1000 cards, half drawn", 10, 1000, 500, 1000},
    };
    // The limits have an order: none wanted gives 0 even for an empty deck, while 2 wanted from an
    // empty deck gives 1000. 170! is the largest factorial a double can hold, so the rows from 171
    // cards up cover sizes where a plain factorial overflows.
    for (const Case& each : cases)
        EXPECT_EQ(HVDeckStatistics::chanceToDraw(each.wanted, each.deckSize, each.drawn), each.chance) << each.what;
}

TEST_F(DeckStatisticsTest, ChanceRowsFollowTheDeckThroughTheDrawAndEachReconcile)
{
    TypedDeckStatistics& page = build(40, {{3, {}}, {5, {11, 12, 13}}, {7, {20}}});
    // The empty type is left out and the first with cards chosen.
    auto* dropDown = page.findChild<HVDropDownButton*>("csDropDown");
    ASSERT_NE(dropDown, nullptr);
    ASSERT_EQ(dropDown->items().size(), 2u);
    // No card-type names are registered with the platform: the ids show.
    EXPECT_EQ(dropDown->items()[0].mText, "5");
    EXPECT_EQ(dropDown->items()[1].mValue, 7);
    EXPECT_EQ(page.chanceType(), 5);
    EXPECT_EQ(dropDown->selectedValue(), 5);

    auto* cycle = page.cycleSelection()->findChild<QSpinBox*>();
    ASSERT_NE(cycle, nullptr);
    // The spin box sets how many cards each reconcile draws, so it affects the Recon rows but not
    // the first two.
    cycle->setValue(2);
    HVStatisticsEntryList entries;
    page.buildChanceEntries(entries);
    ASSERT_EQ(entries.size(), 11u);
    EXPECT_EQ(entries[0]->name, "Initial draw /\nRedraw");
    EXPECT_EQ(entries[0]->colour, QColor("#79839D"));
    EXPECT_EQ(entries[1]->name, "");
    EXPECT_EQ(entries[2]->name, "Recon 1");
    EXPECT_EQ(entries[10]->name, "Recon 9");
    // Row 0 has a colour of its own, and the palette starts with the row after it.
    for (int row = 1; row < 11; ++row)
        EXPECT_EQ(entries[row]->colour, HVDeckStatistics::chartColour(row - 1)) << row;
    // The opening draw and redraw from 40 cards, Recon 1 from 32, then two
    // cards fewer for each later reconcile.
    std::vector<unsigned> expected = {498, 395};
    // 32 is the 40 cards less the 8 of the opening draw. The steps 32, 30 and so on down to 16
    // give nine rows, which make eleven with the first two.
    for (int left = 32; left >= 16; left -= 2)
        expected.push_back(unsigned(HVDeckStatistics::chanceToDraw(3, left, 2)));
    EXPECT_EQ(values(entries), expected);
    // C(29, 2) / C(32, 2) = 406 / 496 = 0.8185, so 1000 - 818 = 182. This pins one Recon value by
    // number, since the loop above takes its values from the function under test.
    EXPECT_EQ(expected[2], 182u);

    // Another type chosen in the drop-down counts its own cards.
    dropDown->itemSelected(7);
    EXPECT_EQ(page.chanceType(), 7);
    // Emptied first, so entries[0] can only come from the new build. Type 7 has one card, hence
    // the 1 wanted.
    entries.clear();
    page.buildChanceEntries(entries);
    EXPECT_EQ(entries[0]->value, unsigned(HVDeckStatistics::chanceToDraw(1, 40, 8)));
}

TEST_F(DeckStatisticsTest, ControlsRedrawOnlyWhenTheirValueChanges)
{
    TypedDeckStatistics& page = build(40, {{5, {11, 12, 13}}});
    EXPECT_FALSE(page.chanceSelection()->isVisibleTo(mPanel.get()));
    EXPECT_FALSE(page.cycleSelection()->isVisibleTo(mPanel.get()));
    // The tab is chosen once: the subclass shows the controls and the chart.
    mPanel->setCurrentTab(page.chanceTabID());
    // The page has already heard of this tab from the panel. Telling it again must not count as a
    // change, so both counters stay at 1.
    page.handleTabSelected(page.chanceTabID());
    EXPECT_EQ(page.tabChanges, 1);
    EXPECT_TRUE(page.chanceSelection()->isVisible());
    ASSERT_EQ(page.redraws, 1);
    EXPECT_EQ(page.chartLabel()->pixmap().size(), QSize(550, 350));
    EXPECT_TRUE(page.legendLabel()->pixmap().isNull());

    auto* quantityRadio = page.findChild<HVRadioButton*>("quantityCS");
    auto* typeRadio = page.findChild<HVRadioButton*>("cardTypeCS");
    auto* quantity = page.chanceSelection()->findChild<QSpinBox*>();
    ASSERT_TRUE(quantityRadio && typeRadio && quantity);
    // By type, type 5 and quantity 1 are what the page already has, so these three inputs must
    // leave the redraw count alone.
    QTest::mouseClick(typeRadio, Qt::LeftButton, {}, QPoint(4, typeRadio->height() / 2));
    page.findChild<HVDropDownButton*>("csDropDown")->itemSelected(5);
    quantity->setValue(1);
    EXPECT_EQ(page.redraws, 1) << "a control set to the value it has redraws";

    QTest::mouseClick(quantityRadio, Qt::LeftButton, {}, QPoint(4, quantityRadio->height() / 2));
    EXPECT_EQ(page.chanceMode(), 1);
    quantity->setValue(12);
    // The mode and the quantity each cost one redraw on top of the first: 1 + 2 = 3.
    EXPECT_EQ(page.redraws, 3);
    HVStatisticsEntryList entries;
    page.buildChanceEntries(entries);
    // In quantity mode the number wanted is the spin box's 12, not the three cards of the chosen
    // type.
    EXPECT_EQ(entries[0]->value, unsigned(HVDeckStatistics::chanceToDraw(12, 40, 8)));
}

TEST_F(DeckStatisticsTest, OkClosesThePanelAndBuildNeedsAPanel)
{
    build(40, {{5, {11}}});
    EXPECT_EQ(mPanel->tabBar()->tabText(mPage->chanceTabID()), "Chance to Draw");
    EXPECT_EQ(mPanel->helpTopic(), "deckstatistics.");
    int closes = 0;
    QObject::connect(mPanel.get(), &HVContainerBG::closeClicked, [&closes] { ++closes; });
    auto* ok = mPanel->findChild<HVPushButton*>("closeButton");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(ok->isVisible());
    QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(closes, 1);

    // This page was given no container, so build() must stop at its assertion.
    TypedDeckStatistics loose(40, {});
    EXPECT_HV_ASSERT(loose.build(&mDeck), "this->containerBG");
}

TEST_F(DeckStatisticsTest, ThePageAndTheLabelsOfItsRowsShowTheParchment)
{
    TypedDeckStatistics& page = build(40, {{5, {11}}});
    page.handleTabSelected(page.chanceTabID());
    const QImage shown = page.grab().toImage();
    EXPECT_EQ(pixel(shown, 3, 3), skin::kBoxFill);
    auto* label = page.cycleSelection()->findChild<HVLabel*>("cycleLabel");
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->isVisible());
    const QImage text = label->grab().toImage();
    EXPECT_EQ(pixel(text, 0, 0), skin::kBoxFill);
    // Counts the pixels that differ from the fill; a label that painted only its background would
    // leave this at 0.
    int written = 0;
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < text.width(); ++x)
            written += pixel(text, x, y) != skin::kBoxFill;
    EXPECT_GT(written, 20) << "the label's text";
}

TEST_F(DeckStatisticsTest, BarsStandOneGapApartAndAZeroBarDrawsOnlyItsTickAndName)
{
    const QColor red(220, 0, 0), blue(0, 0, 220);
    struct Case
    {
        int bars;
        int gap;
    };
    for (const Case& each : {Case{3, 10}, Case{11, 5}}) {
        // The first bar becomes 5 and red, the second 0, and the rest stay 3 and blue, so a colour
        // tells which bar a sample hit.
        std::vector<std::pair<unsigned, QColor>> bars(each.bars, {3u, blue});
        bars[0].first = 5;
        bars[0].second = red;
        bars[1].first = 0;
        HVStatisticsEntryList entries = entriesOf(bars);
        QPixmap chart;
        // The legend starts as a real pixmap, so the null check shows that drawing a bar chart
        // clears it.
        QPixmap legend(10, 10);
        HVDeckStatistics::drawBarChart(entries, chart, legend, 0);
        ASSERT_EQ(chart.size(), QSize(550, 350));
        EXPECT_TRUE(legend.isNull());
        const QImage image = chart.toImage();
        // 490 pixels are shared out with one gap per bar, and the division truncates: (490 - 30) /
        // 3 = 153 for three bars, (490 - 55) / 11 = 39 for eleven. The first bar then starts at 50
        // or 45.
        const int width = (490 - each.gap * each.bars) / each.bars;
        const int first = 40 + each.gap;
        const int baseline = 320;
        const int y = baseline - 10;
        SCOPED_TRACE(each.bars);
        EXPECT_EQ(pixel(image, first + 2, y), red);
        EXPECT_EQ(pixel(image, first - 2, y), QColor(Qt::white));
        // The zero bar: white where its bar would stand, a tick on the base
        // line, its name below and no value box above.
        const int zero = first + width + each.gap;
        // With three bars the zero bar starts at 50 + 153 + 10 = 213 and its centre is 213 + 76 =
        // 289. With eleven it starts at 89 and its centre is 108.
        const int centre = zero + width / 2;
        EXPECT_EQ(pixel(image, zero + 2, y), QColor(Qt::white));
        EXPECT_EQ(pixel(image, centre, baseline + 4), QColor(Qt::black));
        EXPECT_EQ(darkPixels(image, QRect(QPoint(centre - 18, baseline - 20), QPoint(centre + 19, baseline - 7))), 0);
        EXPECT_GT(darkPixels(image, QRect(QPoint(centre - 20, baseline + 10), QPoint(centre + 19, baseline + 28))), 0);
        // The third bar one gap after the zero bar, its value above it.
        const int third = zero + width + each.gap;
        EXPECT_EQ(pixel(image, third - 2, y), QColor(Qt::white));
        EXPECT_EQ(pixel(image, third + 2, y), blue);
        // Seven units take 295 pixels, so a value of 3 rises int(126.4) = 126 pixels and its top
        // is at 320 - 126 = 194. The value is looked for in the rows just above that.
        const int top = baseline - int(3 * (295.0 / 7));
        const int thirdCentre = third + width / 2;
        EXPECT_GT(darkPixels(image, QRect(QPoint(thirdCentre - 18, top - 20), QPoint(thirdCentre + 19, top - 3))), 0);
    }
}

TEST_F(DeckStatisticsTest, TheChanceChartJoinsItsFirstTwoBars)
{
    TypedDeckStatistics& page = build(40, {{5, {11, 12, 13}}});
    page.handleTabSelected(page.chanceTabID());
    const QImage image = page.chartLabel()->pixmap().toImage();
    // Eleven bars with 5 pixels between them, but none between the first two.
    const int width = (490 - 5 * 11) / 11;
    const int first = 45;
    const int y = 300;
    // With a width of 39 the four samples fall at x = 47, 86, 125 and 130: the first bar, the
    // second directly after it, the gap, and the third bar past the gap.
    EXPECT_EQ(pixel(image, first + 2, y), QColor("#79839D"));
    EXPECT_EQ(pixel(image, first + width + 2, y), HVDeckStatistics::chartColour(0));
    EXPECT_EQ(pixel(image, first + 2 * width + 2, y), QColor(Qt::white));
    EXPECT_EQ(pixel(image, first + 2 * width + 5 + 2, y), HVDeckStatistics::chartColour(1));
}

TEST_F(DeckStatisticsTest, PieSlicesAndLegendRows)
{
    const QColor red(220, 0, 0), blue(0, 0, 220);
    HVStatisticsEntryList entries = entriesOf({{1, red}, {3, blue}});
    // Sorting puts the largest value first, so the blue 3 leads both the slices and the legend
    // rows.
    HVDeckStatistics::sortEntries(entries);
    EXPECT_EQ(values(entries), (std::vector<unsigned>{3, 1}));
    QPixmap pie;
    QPixmap legend;
    HVDeckStatistics::drawPieChart(entries, pie, legend);
    ASSERT_EQ(pie.size(), QSize(300, 300));
    // Two entries take 20 pixels each on top of a fixed 20, which makes 60. The empty legend
    // further down keeps just the 20.
    ASSERT_EQ(legend.size(), QSize(250, 60));
    const QImage slices = pie.toImage();
    // Three quarters from the top clockwise are blue, the last quarter red.
    EXPECT_EQ(pixel(slices, 200, 200), blue);
    EXPECT_EQ(pixel(slices, 100, 200), blue);
    EXPECT_EQ(pixel(slices, 100, 100), red);
    const QImage rows = legend.toImage();
    EXPECT_EQ(pixel(rows, 17, 17), blue);
    EXPECT_EQ(pixel(rows, 17, 37), red);
    EXPECT_GT(darkPixels(rows, QRect(QPoint(220, 12), QPoint(249, 26))), 0);

    HVDeckStatistics::clearEntries(entries);
    EXPECT_TRUE(entries.empty());
    HVDeckStatistics::drawPieChart(entries, pie, legend);
    EXPECT_EQ(legend.size(), QSize(250, 20));
    // Kept as the colour of an undivided pie, to compare with the pie of zeros below.
    const QColor empty = pixel(pie.toImage(), 200, 200);

    // Entries that are all 0 cut no slice and read 0%.
    HVStatisticsEntryList zeros = entriesOf({{0, red}, {0, blue}});
    // The total is 0 here, so the shares cannot be found by dividing by it. The pie must look like
    // the empty one, yet the legend keeps a row for each entry.
    HVDeckStatistics::drawPieChart(zeros, pie, legend);
    const QImage unsliced = pie.toImage();
    for (const QPoint& at : {QPoint(200, 200), QPoint(100, 200), QPoint(100, 100), QPoint(200, 100)})
        EXPECT_EQ(pixel(unsliced, at.x(), at.y()), empty) << at.x() << "," << at.y();
    ASSERT_EQ(legend.size(), QSize(250, 60));
    const QImage zeroRows = legend.toImage();
    // The two legend rows start 20 pixels apart, and both column ranges must hold some writing in
    // each.
    for (int y : {12, 32}) {
        EXPECT_GT(darkPixels(zeroRows, QRect(QPoint(200, y), QPoint(219, y + 14))), 0) << y;
        EXPECT_GT(darkPixels(zeroRows, QRect(QPoint(220, y), QPoint(249, y + 14))), 0) << y;
    }
    HVDeckStatistics::clearEntries(zeros);
}

} // namespace
