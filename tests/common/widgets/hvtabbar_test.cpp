#include "common/widgets/hvtabbar.h"
#include "widgetfixture.h"

namespace {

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
    HVTabBar probe(mWindow.get(), "probe");
    const int overlap = probe.style()->pixelMetric(QStyle::PM_TabBarTabOverlap, nullptr, &probe);
    const struct {
        int barWidth;
        bool narrow;
        int tabs;
        std::vector<int> lefts;
    } cases[] = {
        {400, false, 3, {400 - 3 * (120 - overlap), 400 - 2 * (120 - overlap), 285}},
        {500, false, 2, {500 - 2 * (120 - overlap), 385}},
        {200, true, 4, {200 - 4 * (60 - overlap), 200 - 3 * (60 - overlap), 200 - 2 * (60 - overlap), 145}},
        {300, false, 4, {300 - 4 * (120 - overlap), 300 - 3 * (120 - overlap), 300 - 2 * (120 - overlap), 185}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.barWidth);
        HVTabBar bar(mWindow.get(), "tabs");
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
    EXPECT_EQ(doubled, drawn("A&B"));
    EXPECT_NE(doubled, drawn("AB"));
}

} // namespace
