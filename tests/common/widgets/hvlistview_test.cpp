/*
 * Checks a two-column list view through what its rows report, what its viewport paints and which
 * tips appear. The fixture's window owns the view, so a view and its rows go with the window. The
 * font test builds a view per case so that the follow setting starts fresh, while the tip test
 * reuses one view and resets the mouse between cases. Settings and tips pass through shared
 * instances, not through the view alone.
 */
#include "common/kernel/hvsettingsobserver.h"
#include "common/widgets/hvlisttooltip.h"
#include "common/widgets/hvlistview.h"
#include "common/widgets/hvlistviewitem.h"
#include "common/widgets/hvtipmanager.h"
#include "common/widgets/hvtiplabel.h"
#include "widgetfixture.h"

#include <QHeaderView>
#include <QScrollBar>

namespace {

class ListViewTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        mWindow = activeWindow(400, 300);
        mView = new HVListView(mWindow.get(), "list");
        mView->setColumnCount(2);
        mView->setGeometry(0, 0, 400, 300);
        mView->show();
    }

    std::unique_ptr<QWidget> mWindow;
    HVListView* mView = nullptr;
};

TEST_F(ListViewTest, RowsTakeTheirColoursTypeAndFixedHeight)
{
    auto* row = new HVListViewItem(mView, 20002);
    row->setText(0, "Row");
    row->setTextColor(Qt::red);
    row->setBackgroundColor(Qt::blue);
    auto* child = new HVListViewItem(row);
    child->setText(0, "Child");
    EXPECT_EQ(row->rtti(), 20002);
    EXPECT_EQ(child->rtti(), HVListViewItem::kRtti);
    EXPECT_EQ(row->foreground(1).color(), QColor(Qt::red));
    EXPECT_EQ(row->background(1).color(), QColor(Qt::blue));
    // Measured, not assumed, as it depends on font and style; a fixed height of 0 must bring it
    // back.
    const int natural = mView->visualItemRect(row).height();
    row->setFixedHeight(natural + 17);
    EXPECT_EQ(mView->visualItemRect(row).height(), natural + 17);
    row->setFixedHeight(0);
    EXPECT_EQ(mView->visualItemRect(row).height(), natural);
    const QImage image = mView->viewport()->grab().toImage();
    const QRect cell = mView->visualItemRect(row);
    // Near the row's right edge, away from the text in the first column, so the background colour
    // is what gets read.
    EXPECT_EQ(pixel(image, cell.right() - 2, cell.center().y()), QColor(Qt::blue));
}

TEST_F(ListViewTest, TheViewFollowsTheFontSizeOnlyWhenAsked)
{
    for (const bool follow : {true, false}) {
        SCOPED_TRACE(follow);
        HVListView view(mWindow.get(), "list");
        const int before = view.font().pointSize();
        view.setFollowFontSize(follow);
        view.applyFontSize();
        // Adding 7 guarantees a size different from the present one, so a view that ignores the
        // signal can be told from one that follows it.
        emit HVSettingsObserver::instance()->changeFont(before + 7);
        EXPECT_EQ(view.font().pointSize(), follow ? before + 7 : before);
        EXPECT_NE(view.cellToolTip(), nullptr);
        EXPECT_EQ(view.verticalScrollBar()->palette().brush(QPalette::Window).texture().toImage().pixelColor(0, 0),
                  skin::kBar);
    }
}

TEST_F(ListViewTest, ACellTooNarrowForItsTextShowsItWholeAsATip)
{
    HVToolTip::setWakeUpDelay(50);
    mView->applyFontSize();
    auto* row = new HVListViewItem(mView);
    row->setText(0, "A rather long name");
    row->setText(1, "Short");
    // The widest column that still gives a tip: at this width the tip shows, one pixel more and it
    // does not.
    const int needed = HVListToolTip::neededWidth(mView, row, 0);
    const QPoint onCell(10, mView->visualItemRect(row).center().y());
    HVTipManager* manager = HVTipManager::instance();
    const struct {
        int columnWidth;
        bool tip;
    } cases[] = {{needed, true}, {needed + 1, false}, {needed - 20, true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.columnWidth);
        mView->header()->resizeSection(0, each.columnWidth);
        // Moves to an empty spot first, so the next move enters the cell anew even though the last
        // case ended there.
        QTest::mouseMove(mView->viewport(), QPoint(380, 280));
        QTest::qWait(10);
        QTest::mouseMove(mView->viewport(), onCell);
        // Well beyond the 50 ms wake-up delay set above, so a missing tip is not merely a late
        // one.
        QTest::qWait(200);
        ASSERT_EQ(manager->isLabelShown(), each.tip);
        if (each.tip) {
            EXPECT_EQ(manager->label()->text(), "A rather long name");
        }
        // Once hidden, the cell's tip is forgotten; the view's own stays.
        HVToolTip::hide();
        EXPECT_EQ(manager->tipsOf(mView->viewport()).size(), 1u);
    }
}

} // namespace
