/*
 * Tests that framed boxes draw over their parent's background and that the overlay of a greyed-out
 * box is kept until the size changes. The fixture gives the window a striped background, so a
 * single pixel of a grabbed box tells which parent column shows through it.
 */
#include "common/widgets/hvframebox.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvroundedframebox.h"
#include "common/widgets/hvwidgetutils.h"
#include "widgetfixture.h"

namespace {

const QColor kStripeA(250, 0, 0), kStripeB(0, 0, 250);

class FrameBoxTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        mWindow = activeWindow(300, 200);
        // Vertical stripes one pixel wide.
        QImage stripes(2, 1, QImage::Format_ARGB32);
        stripes.setPixelColor(0, 0, kStripeA);
        stripes.setPixelColor(1, 0, kStripeB);
        HVWidgetUtils::setBackgroundPixmap(mWindow.get(), QPixmap::fromImage(stripes));
    }

    // The colour expected at a window column, with the picture of two pixels repeated from column
    // 0.
    static QColor stripeAt(int x) { return x % 2 == 0 ? kStripeA : kStripeB; }

    std::unique_ptr<QWidget> mWindow;
};

TEST_F(FrameBoxTest, ABoxDrawsItsFrameOverItsParentsBackgroundAndRendersAgainWhenMoved)
{
    HVFrameBox box(mWindow.get(), "frame", "box");
    int resizes = 0;
    QObject::connect(&box, &HVFrameBox::resized, [&] { ++resizes; });
    box.setGeometry(10, 10, 60, 40);
    box.show();
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(box.frameRect(), QRect(0, 0, 59, 39));
    // One pixel further swaps the stripes under the box: its pixel 20 lies over window column 30
    // at first, then over 31. A rendering kept from the former place would show the wrong colour.
    for (const int x : {10, 11}) {
        SCOPED_TRACE(x);
        box.move(x, 10);
        const QImage image = box.grab().toImage();
        EXPECT_EQ(pixel(image, 1, 1), skin::kFrame);
        EXPECT_EQ(pixel(image, 20, 20), stripeAt(x + 20));
        EXPECT_EQ(pixel(image, 21, 20), stripeAt(x + 21));
    }
    // A fill picture inside the margins.
    ASSERT_TRUE(box.loadPixmap("parchment", HVPixmapFactory::kSkinImage));
    box.setContentMargins(10, 0, 0, 0);
    box.paintFrame();
    const QImage filled = box.grab().toImage();
    EXPECT_EQ(pixel(filled, 20, 20), skin::kBoxFill);
    // The loop left the box at 11, so its pixel 12 lies over window column 23, a kStripeB.
    EXPECT_EQ(pixel(filled, 12, 20), stripeAt(11 + 12));
}

TEST_F(FrameBoxTest, GreyingOutBuildsTheOverlayOnceAndAgainOnAResize)
{
    HVRoundedFrameBox box(mWindow.get(), "rounded", "box");
    box.setGeometry(10, 10, 80, 60);
    EXPECT_EQ(box.topHeight(), 3);
    box.setGrayedOut(true);
    ASSERT_NE(box.overlay(), nullptr);
    EXPECT_TRUE(box.overlay()->isVisible());
    EXPECT_EQ(box.overlay()->objectName(), "overlay");
    // A pixmap's cache key changes with its contents, so an equal key below means that the overlay
    // was not built again.
    const qint64 first = box.overlay()->pixmap().cacheKey();
    EXPECT_EQ(pixel(box, 40, 30), skin::kGray);
    box.setGrayedOut(true);
    EXPECT_EQ(box.overlay()->pixmap().cacheKey(), first);
    box.resize(100, 70);
    EXPECT_NE(box.overlay()->pixmap().cacheKey(), first);
    EXPECT_EQ(box.overlay()->size(), QSize(100, 70));
    box.setGrayedOut(false);
    EXPECT_FALSE(box.overlay()->isVisible());
}

} // namespace
