/*
 * Checks two things the style builds, the button bar and the corner of a scroll view, by their
 * geometry and by the colours of the fixture skin. Each test puts its widget on a shown window,
 * lets mStyle work on it and then grabs it to compare single pixels.
 */
#include "common/widgets/hvlabel.h"
#include "widgetfixture.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

class StyleWidgetsTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        mWindow = activeWindow(300, 200);
    }

    std::unique_ptr<QWidget> mWindow;
};

TEST_F(StyleWidgetsTest, TheButtonBarLaysItsFillersOnItsBackground)
{
    QWidget* bar = mStyle->buildButtonBar(mWindow.get());
    ASSERT_EQ(bar->objectName(), "buttonBar");
    bar->setFixedWidth(200);
    bar->show();
    EXPECT_EQ(bar->height(), 30);
    for (const char* name : {"bbfillerleft", "bbfillermiddle", "bbfillerright"})
        ASSERT_NE(bar->findChild<HVLabel*>(name), nullptr) << name;
    const QRect left = bar->findChild<HVLabel*>("bbfillerleft")->geometry();
    const QRect middle = bar->findChild<HVLabel*>("bbfillermiddle")->geometry();
    const QRect right = bar->findChild<HVLabel*>("bbfillerright")->geometry();
    EXPECT_EQ(left, QRect(0, 0, 10, 30));
    EXPECT_EQ(middle.left(), 10);
    EXPECT_EQ(middle.right() + 1, right.left());
    // The fillers stop 5 pixels short of the bar's 200, at x 194, so x 197 shows the bar's own
    // background.
    EXPECT_EQ(right.right() + 1, 200 - 5);
    const QImage image = bar->grab().toImage();
    EXPECT_EQ(pixel(image, 5, 15), skin::kFiller);
    EXPECT_EQ(pixel(image, 100, 15), skin::kFiller);
    EXPECT_EQ(pixel(image, 197, 15), skin::kBar);
}

TEST_F(StyleWidgetsTest, TheScrollViewCornerIsMadeOnce)
{
    QScrollArea view(mWindow.get());
    auto* content = new QWidget;
    content->resize(600, 600);
    view.setWidget(content);
    view.setGeometry(0, 0, 150, 150);
    view.show();
    mStyle->drawScrollViewCorner(&view);
    auto* corner = view.findChild<HVLabel*>("scrollViewCorner");
    ASSERT_NE(corner, nullptr);
    // The second call must find the first corner and keep it.
    mStyle->drawScrollViewCorner(&view);
    EXPECT_EQ(view.findChildren<HVLabel*>("scrollViewCorner").size(), 1);
    EXPECT_EQ(view.cornerWidget(), corner);
    QTest::qWait(10);
    EXPECT_TRUE(corner->isVisible());
    const QImage image = view.grab().toImage();
    const QPoint inCorner = corner->mapTo(&view, corner->rect().center());
    // The view is 150 wide and the corner picture 16, so a centre beyond 130 means the corner sits
    // at the right edge.
    EXPECT_GT(inCorner.x(), 130);
    EXPECT_EQ(pixel(image, inCorner.x(), inCorner.y()), skin::kCorner);
}

} // namespace
