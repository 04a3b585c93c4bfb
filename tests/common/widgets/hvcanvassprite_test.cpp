/*
 * Checks sprites that are centred on their position and animated by the canvas's clock. Each
 * advance of the canvas moves an unfrozen sprite on by a thirtieth of a second, and its time picks
 * the frame and the scale. A frozen sprite stands at time 0 and shows its first frame. Sprites
 * paint themselves directly, so calling the cached render() on one is an error.
 */
#include "common/all/exception.h"
#include "common/widgets/hvcanvassprite.h"
#include "testsupport/canvasfixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

QPixmap solidPixmap(int width, int height, QColor colour)
{
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

class CanvasSpriteTest : public CanvasTest
{
protected:
    // The point becomes the middle of the picture, not its corner. The sprite has no picture until
    // the caller sets one.
    HVCanvasSprite* sprite(QPointF at)
    {
        auto* made = new HVCanvasSprite(mContainer.get(), nullptr, 4);
        made->setPos(at);
        return made;
    }
};

// A picture of 20 by 10 centred on (100, 100) covers x 90 to 109 and y 95 to 104, both ends
// included. A quarter turn swaps the sides, and its direction makes no difference to the
// rectangle.
TEST_F(CanvasSpriteTest, TheBoundingRectangleIsCentredOnThePosition)
{
    mContainer->getCanvas()->setSceneRect(0, 0, 512, 200);
    const struct {
        int rotation;
        QRect bounds;
    } cases[] = {
        {0, QRect(QPoint(90, 95), QPoint(109, 104))},
        {90, QRect(QPoint(95, 90), QPoint(104, 109))},
        {-90, QRect(QPoint(95, 90), QPoint(104, 109))},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.rotation);
        HVCanvasSprite* made = sprite(QPointF(100, 100));
        made->setPixmap(solidPixmap(20, 10, Qt::red));
        made->setSpriteRotation(each.rotation);
        EXPECT_EQ(QRect(QPoint(made->getX(), made->getY()), QPoint(made->getRight(), made->getBottom())),
                  each.bounds);
        EXPECT_EQ(made->sceneBoundingRect().toRect(), each.bounds);
        const QImage image = renderCanvas();
        EXPECT_EQ(image.pixelColor(each.bounds.topLeft()), QColor(Qt::red));
        EXPECT_EQ(image.pixelColor(each.bounds.bottomRight()), QColor(Qt::red));
        EXPECT_EQ(image.pixelColor(each.bounds.topLeft() - QPoint(1, 1)).alpha(), 0);
        // The next case paints at the same position, so this sprite must not remain on the canvas.
        delete made;
    }
}

// One frame makes no animation: once unfrozen, the sprite has no current picture and paints
// nothing.
TEST_F(CanvasSpriteTest, ASingleFrameShowsOnlyWhileFrozen)
{
    HVCanvasSprite* made = sprite(QPointF(50, 50));
    made->setPixmap(solidPixmap(10, 10, Qt::green));
    EXPECT_TRUE(made->isFrozen());
    EXPECT_EQ(renderCanvas().pixelColor(50, 50), QColor(Qt::green));
    made->setFrozen(false);
    QPixmap picture;
    EXPECT_FALSE(made->currentPixmap(picture));
    EXPECT_EQ(renderCanvas().pixelColor(50, 50).alpha(), 0);
}

// Six advances while frozen leave the time at 0. Six more after that make 6/30 = 0.2, before the
// second frame at 0.5, so red still shows. Ten further ones make 16/30, about 0.53, and blue
// appears. The canvas itself counts all 22, frozen or not.
TEST_F(CanvasSpriteTest, TheClockRunsWithTheCanvasWhenUnfrozen)
{
    HVCanvasSprite* made = sprite(QPointF(50, 50));
    made->setPixmap(solidPixmap(10, 10, Qt::red));
    made->addFrame(0.5f, solidPixmap(10, 10, Qt::blue));
    made->addFrame(1.0f, solidPixmap(10, 10, Qt::blue));
    EXPECT_EQ(made->frameCount(), 3);
    int advanced = 0;
    QObject::connect(mContainer->getCanvas(), &HVCanvas::advanced, [&advanced] { ++advanced; });
    for (int step = 0; step < 6; ++step)
        mContainer->getCanvas()->advance();
    EXPECT_EQ(made->time(), 0.0f);
    made->setFrozen(false);
    for (int step = 0; step < 6; ++step)
        mContainer->getCanvas()->advance();
    EXPECT_NEAR(made->time(), 0.2, 1e-5);
    EXPECT_EQ(renderCanvas().pixelColor(50, 50), QColor(Qt::red));
    for (int step = 0; step < 10; ++step)
        mContainer->getCanvas()->advance();
    EXPECT_EQ(renderCanvas().pixelColor(50, 50), QColor(Qt::blue));
    EXPECT_EQ(advanced, 22);
    // Frozen again: the first frame.
    made->setFrozen(true);
    EXPECT_EQ(renderCanvas().pixelColor(50, 50), QColor(Qt::red));
}

// Fifteen advances are half a second, halfway from scale 1 to 2, so the picture of 20 by 10 is
// shown as 30 by 15. While frozen the scale is the starting one.
TEST_F(CanvasSpriteTest, AnAnimatedScaleGrowsThePicture)
{
    HVCanvasSprite* made = sprite(QPointF(100, 100));
    made->setPixmap(solidPixmap(20, 10, Qt::red));
    made->setScaleAnimation(1.0f, 1.0f, 2.0f);
    float scale = 0;
    ASSERT_TRUE(made->currentScale(scale));
    EXPECT_FLOAT_EQ(scale, 1.0f);
    made->setFrozen(false);
    for (int step = 0; step < 15; ++step)
        mContainer->getCanvas()->advance();
    ASSERT_TRUE(made->currentScale(scale));
    EXPECT_NEAR(scale, 1.5f, 1e-4);
    // The frames no longer loop a single picture: give it two.
    made->addFrame(1.0f, solidPixmap(20, 10, Qt::red));
    // One is added because getRight() is the last column covered, not the one after it.
    EXPECT_EQ(made->getRight() - made->getX() + 1, 30);
    EXPECT_EQ(made->getBottom() - made->getY() + 1, 15);
}

TEST_F(CanvasSpriteTest, SpritesAreNeverRenderedThroughTheCache)
{
    HVCanvasSprite* made = sprite(QPointF(0, 0));
    EXPECT_EQ(made->rtti(), 1100);
    EXPECT_EQ(made->type(), QGraphicsItem::UserType + 1100);
    // The assertion throws a pointer, so it is caught as one and the catcher has to delete it.
    try {
        made->render();
        FAIL() << "no assertion";
    } catch (Exception* exception) {
        delete exception;
    }
}

} // namespace
