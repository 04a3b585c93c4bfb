#include "common/widgets/hvtiplabel.h"
#include "common/widgets/hvtipmanager.h"
#include "common/widgets/hvtooltip.h"
#include "common/widgets/hvtooltipgroup.h"
#include "widgetfixture.h"

#include <QHelpEvent>
#include <QScreen>

#include <functional>

namespace {

// A margin on each side of the delays.
constexpr int kMargin = 150;

// Answers a rest on its widget with a tip of the left half, placed at a
// geometry.
class HalfTip : public HVToolTip
{
public:
    HalfTip(QWidget* widget, const QRect& geometry, const QRect& alternative)
        : HVToolTip(widget), mGeometry(geometry), mAlternative(alternative)
    {
    }
    void maybeTip(const QPoint& point) override
    {
        ++mAsked;
        const QRect left(0, 0, parentWidget()->width() / 2, parentWidget()->height());
        if (left.contains(point))
            tip(left, "Left half", mGeometry, mAlternative);
    }
    QRect mGeometry;
    QRect mAlternative;
    int mAsked = 0;
};

class ToolTipTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        mWindow = activeWindow(300, 100);
        for (QWidget*& each : mTipped) {
            each = new QWidget(mWindow.get());
            each->resize(100, 100);
            each->show();
        }
        mTipped[1]->move(100, 0);
    }

    static HVTipManager* manager() { return HVTipManager::instance(); }
    static bool shown() { return manager()->isLabelShown(); }
    static QString shownText() { return manager()->label() ? manager()->label()->text() : QString(); }

    // Moves the pointer onto the widget and lets it rest.
    static void rest(QWidget* widget, const QPoint& point, int milliseconds)
    {
        QTest::mouseMove(widget, point);
        QTest::qWait(milliseconds);
    }

    std::unique_ptr<QWidget> mWindow;
    QWidget* mTipped[2] = {};
};

TEST_F(ToolTipTest, ATipShowsAfterTheRestDelayAndQuicklyWithinTwoSeconds)
{
    HVToolTip::add(mTipped[0], "First");
    HVToolTip::add(mTipped[1], "Second");
    rest(mTipped[0], QPoint(50, 50), HVTipManager::kWakeUpDelay - kMargin);
    EXPECT_FALSE(shown());
    QTest::qWait(2 * kMargin);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shownText(), "First");
    // Onto the neighbour: its tip comes at once.
    rest(mTipped[1], QPoint(50, 50), kMargin);
    EXPECT_TRUE(shown());
    EXPECT_EQ(shownText(), "Second");
    // Off the tips for longer than two seconds: the whole delay again.
    rest(mWindow.get(), QPoint(250, 50), HVTipManager::kFallAsleepDelay + kMargin);
    EXPECT_FALSE(shown());
    rest(mTipped[0], QPoint(50, 50), kMargin);
    EXPECT_FALSE(shown());
    QTest::qWait(HVTipManager::kWakeUpDelay);
    EXPECT_TRUE(shown());
}

// Counts the tool-tip events that reach the object it watches.
class ToolTipEventCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        mCount += event->type() == QEvent::ToolTip;
        return false;
    }
    int mCount = 0;
};

TEST_F(ToolTipTest, ATippedWidgetStillGetsQtsToolTipEvents)
{
    HVToolTip::add(mTipped[0], "First");
    ToolTipEventCounter counter;
    mTipped[0]->installEventFilter(&counter);
    QHelpEvent event(QEvent::ToolTip, QPoint(50, 50), mTipped[0]->mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(mTipped[0], &event);
    EXPECT_EQ(counter.mCount, 1);
}

TEST_F(ToolTipTest, AClickHidesTheTipUnlessItIsSticky)
{
    HVToolTip::setWakeUpDelay(kMargin);
    HVToolTip::add(mTipped[0], QRect(0, 0, 10, 10), "Corner");
    rest(mTipped[0], QPoint(5, 5), 2 * kMargin);
    ASSERT_TRUE(shown());
    QTest::mouseClick(mTipped[0], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(shown());
    // The next tip waits the whole delay again.
    rest(mTipped[0], QPoint(6, 6), 1);
    EXPECT_FALSE(shown());

    rest(mTipped[0], QPoint(50, 50), 1);
    HVToolTip::showNow(mTipped[0], QRect(40, 40, 20, 20), "Sticky", QRect(-1, -1, -1, -1), QRect(-1, -1, -1, -1));
    ASSERT_TRUE(shown());
    EXPECT_EQ(shownText(), "Sticky");
    QTest::mouseClick(mTipped[0], Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(shown());
    HVToolTip::hide();
    EXPECT_FALSE(shown());
    // Shown once, the sticky tip is forgotten.
    EXPECT_EQ(HVToolTip::textFor(mTipped[0], QPoint(50, 50)), QString());
}

TEST_F(ToolTipTest, TheLabelFlipsAtTheScreensEdgesAndUsesTheAlternativeGeometry)
{
    HVToolTip::setWakeUpDelay(1);
    const QRect screen = mWindow->screen()->geometry();
    const QPoint corner(screen.right() - mWindow->width() + 1, screen.bottom() - mWindow->height() + 1);
    mWindow->move(corner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mWindow->pos() == corner; }));
    HVToolTip::add(mTipped[1], "Near the corner of the screen");
    rest(mTipped[1], QPoint(95, 95), kMargin);
    ASSERT_TRUE(shown());
    const QRect label = manager()->label()->geometry();
    const QPoint pointer = mTipped[1]->mapToGlobal(QPoint(95, 95));
    EXPECT_TRUE(screen.contains(label)) << label.x() << "," << label.y();
    EXPECT_LT(label.right(), pointer.x());
    EXPECT_LT(label.bottom(), pointer.y());
    HVToolTip::hide();

    // A geometry past the right edge gives way to the alternative, the label
    // right-aligned in it (inside the window, which it fits).
    HalfTip tip(mTipped[1], QRect(150, 0, 200, 40), QRect(-90, 0, 80, 40));
    rest(mTipped[1], QPoint(20, 20), kMargin);
    ASSERT_EQ(tip.mAsked, 1);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shownText(), "Left half");
    const QRect placed = manager()->label()->geometry();
    EXPECT_EQ(placed.right() + 1, mTipped[1]->mapToGlobal(QPoint(-10, 0)).x());
    EXPECT_EQ(placed.y(), mTipped[1]->mapToGlobal(QPoint(0, 0)).y());
    // The tip of the spot goes once hidden; the object's registration stays.
    rest(mTipped[1], QPoint(80, 20), kMargin);
    EXPECT_FALSE(shown());
    EXPECT_EQ(manager()->tipsOf(mTipped[1]).size(), 1u);
    EXPECT_EQ(manager()->tipsOf(mTipped[1]).front()->tip, &tip);
}

// In a window amid the screen a tip stays inside the window where it fits
// there: near the window's right edge the label flips left of the pointer,
// and a geometry past that edge gives way to the alternative. A label
// larger than the window keeps to the screen alone.
TEST_F(ToolTipTest, TheLabelStaysInsideItsWindowWhereItFits)
{
    HVToolTip::setWakeUpDelay(1);
    const QRect screen = mWindow->screen()->geometry();
    const QPoint amid = screen.center() - QPoint(150, 50);
    mWindow->move(amid);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mWindow->pos() == amid; }));
    const QRect window = mWindow->frameGeometry();
    ASSERT_TRUE(screen.contains(window.adjusted(-200, 0, 200, 0)));

    HVToolTip::add(mTipped[1], "Silica Cruiser, 4 / 9 / 0");
    rest(mTipped[1], QPoint(95, 20), kMargin);
    ASSERT_TRUE(shown());
    const QRect label = manager()->label()->frameGeometry();
    EXPECT_TRUE(window.contains(label)) << label.x() << "," << label.y() << " " << label.width();
    EXPECT_LT(label.right(), mTipped[1]->mapToGlobal(QPoint(95, 20)).x());
    HVToolTip::hide();

    // Right of the window's second widget, past the window's right edge but
    // on the screen: the alternative, left of the widget.
    HalfTip tip(mTipped[1], QRect(110, 0, 200, 40), QRect(-190, 0, 180, 40));
    rest(mTipped[1], QPoint(20, 20), kMargin);
    ASSERT_TRUE(shown());
    const QRect placed = manager()->label()->frameGeometry();
    EXPECT_TRUE(window.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width();
    EXPECT_EQ(placed.right() + 1, mTipped[1]->mapToGlobal(QPoint(-10, 0)).x());
    HVToolTip::hide();

    // Wider than the window: placed by the screen, right of the widget.
    HalfTip wide(mTipped[0], QRect(110, 0, 320, 40), QRect(-330, 0, 320, 40));
    rest(mTipped[0], QPoint(20, 20), kMargin);
    ASSERT_TRUE(shown());
    EXPECT_EQ(manager()->label()->x(), mTipped[0]->mapToGlobal(QPoint(110, 0)).x());
}

TEST_F(ToolTipTest, GroupsShowTheirTextWithOrBeforeTheTipAndRemoveItAfter)
{
    for (const bool delay : {true, false}) {
        SCOPED_TRACE(delay);
        HVToolTipGroup group(nullptr, "group");
        group.setDelay(delay);
        std::vector<std::string> seen;
        QObject::connect(&group, &HVToolTipGroup::showTip, [&](const QString& text) {
            seen.push_back((shown() ? "with tip: " : "before tip: ") + text.toStdString());
        });
        QObject::connect(&group, &HVToolTipGroup::removeTip, [&] { seen.push_back("removed"); });
        HVToolTip::add(mTipped[0], "Tip", &group, "Status line");
        rest(mTipped[0], QPoint(30, 30), HVTipManager::kWakeUpDelay + kMargin);
        ASSERT_TRUE(shown());
        rest(mWindow.get(), QPoint(250, 50), HVTipManager::kRemoveDelay + kMargin);
        EXPECT_EQ(seen, std::vector<std::string>({delay ? "with tip: Status line" : "before tip: Status line",
                                                  "removed"}));
        HVToolTip::remove(mTipped[0]);
        HVToolTip::hide();
    }
}

TEST_F(ToolTipTest, TheTipLabelDrawsSectionsWithDividers)
{
    HVTipLabel one(nullptr, "A first and longer section");
    HVTipLabel two(nullptr, "A first and longer section<hr>Two");
    EXPECT_GT(two.height(), one.height() + 10);
    const QImage image = two.grab().toImage();
    const int middle = image.width() / 2;
    int dividerRows = 0;
    for (int y = 0; y < image.height(); ++y)
        dividerRows += pixel(image, middle, y) == skin::kDivider;
    EXPECT_EQ(dividerRows, 3);
    EXPECT_NE(pixel(image, 10, image.height() / 2), skin::kDivider);
    // A break followed by a line feed is one break.
    HVTipLabel broken(nullptr, "a<br>\nb");
    HVTipLabel once(nullptr, "a<br>b");
    EXPECT_EQ(broken.size(), once.size());
    EXPECT_EQ(broken.text(), "a<br>b");
}

// A tip registered while another of the same widget shows: one for the same
// spot replaces the shown one once it hides; one for another spot leaves the
// shown tip registered.
TEST_F(ToolTipTest, ATipAddedWhileAnotherShowsReplacesOnlyTheSameSpot)
{
    const QRect left(0, 0, 50, 100);
    const struct {
        const char* name;
        QRect added;
        std::vector<std::string> expected;
    } cases[] = {
        {"same spot", left, {"Newer"}},
        {"other spot", QRect(50, 0, 50, 100), {"Right", "Left"}},
    };
    HVToolTip::setWakeUpDelay(kMargin);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        HVToolTip::add(mTipped[0], left, "Left");
        rest(mTipped[0], QPoint(20, 20), 2 * kMargin);
        ASSERT_TRUE(shown());
        HVToolTip::add(mTipped[0], each.added, each.added == left ? "Newer" : "Right");
        EXPECT_EQ(shownText(), "Left");
        rest(mWindow.get(), QPoint(250, 50), kMargin);
        EXPECT_FALSE(shown());
        std::vector<std::string> texts;
        for (const HVTipManager::Tip* tip : manager()->tipsOf(mTipped[0]))
            texts.push_back(tip->text.toStdString());
        EXPECT_EQ(texts, each.expected);
        HVToolTip::remove(mTipped[0], left);
        HVToolTip::remove(mTipped[0], each.added);
        HVToolTip::hide();
    }
}

// A group destroyed while its tip shows leaves the tip without a group: it
// hides and shows again as any other tip.
TEST_F(ToolTipTest, ADestroyedGroupIsClearedFromItsTips)
{
    HVToolTip::setWakeUpDelay(kMargin);
    auto group = std::make_unique<HVToolTipGroup>(nullptr, "doomed");
    HVToolTip::add(mTipped[0], "Tip", group.get(), "Status line");
    rest(mTipped[0], QPoint(30, 30), 2 * kMargin);
    ASSERT_TRUE(shown());
    group.reset();
    ASSERT_EQ(manager()->tipsOf(mTipped[0]).size(), 1u);
    EXPECT_EQ(manager()->tipsOf(mTipped[0]).front()->group, nullptr);
    rest(mWindow.get(), QPoint(250, 50), HVTipManager::kRemoveDelay + kMargin);
    EXPECT_FALSE(shown());
    rest(mTipped[0], QPoint(40, 40), 2 * kMargin);
    EXPECT_TRUE(shown());
    EXPECT_EQ(shownText(), "Tip");
    HVToolTip::remove(mTipped[0]);
    HVToolTip::hide();
}

TEST_F(ToolTipTest, ADestroyedWidgetLosesItsTips)
{
    auto* doomed = new QWidget(mWindow.get());
    HVToolTip::add(doomed, "Gone soon");
    ASSERT_EQ(manager()->tipsOf(doomed).size(), 1u);
    delete doomed;
    EXPECT_TRUE(manager()->tipsOf(doomed).empty());
}

} // namespace
