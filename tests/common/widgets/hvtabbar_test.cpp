/*
 * Checks a tab bar that packs its tabs against the right edge: where each tab lies, which one a
 * click chooses, how ampersands are drawn and how the left edge looks when the tabs do not fit.
 * Each bar gets its tabs first, then its geometry, and is shown before rectangles, the current
 * index or a grabbed image are read from it.
 */
#include "common/widgets/hvtabbar.h"
#include "widgetfixture.h"

#include <QProxyStyle>

namespace {

// A style whose tabs overlap by the given pixels.
class OverlapStyle : public QProxyStyle
{
public:
    explicit OverlapStyle(int overlap) : mOverlap(overlap) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        return metric == PM_TabBarTabOverlap ? mOverlap : QProxyStyle::pixelMetric(metric, option, widget);
    }
    int mOverlap;
};

class TabBarTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        mWindow = activeWindow(600, 100);
    }

    std::unique_ptr<QWidget> mWindow;
};

TEST_F(TabBarTest, TabsArePackedAgainstTheRightEdge)
{
    const struct {
        int barWidth;
        int overlap;
        bool narrow;
        int tabs;
        // The last tab starts at barWidth - width + 5, so 400 - 120 + 5 = 285. The tab before it
        // starts width + 5 - 2 * overlap further left, and the rest follow in steps of width -
        // overlap: an overlap of 10 gives 285, 180, 70. Narrow tabs use 60 for the width. A
        // negative left means the tabs run out of the bar.
        std::vector<int> lefts;
    } cases[] = {
        {400, 0, false, 3, {40, 160, 285}},
        {400, 10, false, 3, {70, 180, 285}},
        {500, 0, false, 2, {260, 385}},
        {200, 4, true, 4, {-24, 32, 88, 145}},
        {300, 0, false, 4, {-180, -60, 60, 185}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.barWidth);
        OverlapStyle style(each.overlap);
        HVTabBar bar(mWindow.get(), "tabs");
        // setStyle does not take ownership; the style is declared before the bar so that it
        // outlives it.
        bar.setStyle(&style);
        bar.setNarrowTabs(each.narrow);
        for (int tab = 0; tab < each.tabs; ++tab)
            bar.addTab(QString("Tab %1").arg(tab));
        bar.setGeometry(0, 0, each.barWidth, 42);
        bar.show();
        for (int tab = 0; tab < each.tabs; ++tab) {
            const QRect rect = bar.tabRectangle(tab);
            EXPECT_EQ(rect.left(), each.lefts[tab]) << tab;
            EXPECT_EQ(rect.size(), QSize(each.narrow ? 60 : 120, 42));
        }
    }
}

TEST_F(TabBarTest, AClickChoosesTheTabWhereItIsDrawn)
{
    HVTabBar bar(mWindow.get(), "tabs");
    bar.addTab("First");
    bar.addTab("Second");
    bar.addTab("Third");
    bar.setGeometry(0, 0, 500, 42);
    bar.show();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRectangle(1).center());
    EXPECT_EQ(bar.currentIndex(), 1);
    // Away from the centre, so more than one point of a tab is tried.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRectangle(2).center() + QPoint(30, 0));
    EXPECT_EQ(bar.currentIndex(), 2);
}

TEST_F(TabBarTest, ADoubledAmpersandShowsAsOne)
{
    const auto drawn = [&](const QString& text) {
        HVTabBar bar(mWindow.get(), "tabs");
        bar.addTab(text);
        bar.setGeometry(0, 0, 200, 42);
        bar.show();
        return bar.grab().toImage();
    };
    const QImage doubled = drawn("A&&B");
    // Equal images alone would also pass if ampersands were dropped altogether; the comparison
    // with "AB" rules that out.
    EXPECT_EQ(doubled, drawn("A&B"));
    EXPECT_NE(doubled, drawn("AB"));
}

TEST_F(TabBarTest, TabsCutAtTheLeftShowATornEdge)
{
    const auto drawn = [&](int tabs) {
        HVTabBar bar(mWindow.get(), "tabs");
        QPalette colours = bar.palette();
        // Three clearly different colours, so that a pixel tells which palette role painted it.
        colours.setColor(QPalette::Window, QColor(10, 200, 10));
        colours.setColor(QPalette::Light, QColor(250, 0, 0));
        colours.setColor(QPalette::Midlight, QColor(0, 0, 250));
        bar.setPalette(colours);
        for (int tab = 0; tab < tabs; ++tab)
            bar.addTab(QString("Tab %1").arg(tab));
        bar.setGeometry(0, 0, 300, 42);
        bar.show();
        return bar.grab().toImage();
    };
    // Four tabs start 180 pixels left of the bar; two fit inside it.
    const QImage cut = drawn(4);
    // The edge zigzags down the first 4 columns, light with midlight to its
    // right.
    EXPECT_EQ(cut.pixelColor(2, 30), QColor(250, 0, 0));
    EXPECT_EQ(cut.pixelColor(3, 30), QColor(0, 0, 250));
    // At row 30 the light colour is in column 2, at row 3 in column 0: the edge really changes
    // columns on its way down.
    EXPECT_EQ(cut.pixelColor(0, 3), QColor(250, 0, 0));
    const QImage whole = drawn(2);
    EXPECT_NE(whole.pixelColor(2, 30), QColor(250, 0, 0));
    EXPECT_NE(whole.pixelColor(3, 30), QColor(0, 0, 250));
}

} // namespace
