/*
 * Tests how a binder canvas draws its page or spread, fits the card scale to the widget and puts
 * off updates to the event loop. Each binder picture is one solid colour, so a pixel of the
 * rendered canvas tells which part was drawn there. The fixture adds the pictures before it
 * creates the binder, then builds the canvas before the steps that work on it. Some tests call the
 * drawing and resize steps directly on a hidden widget, others show it and let events run.
 */
#include "common/kernel/hvcmcarddatasource.h"
#include "common/widgets/hvbindercanvascontainer.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvpixmapsprite.h"
#include "testsupport/bundledfonts.h"

#include "common/kernel/hvpixmapfactory.h"

#include <QGraphicsRectItem>
#include <QPixmapCache>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QColor kFill(200, 30, 30), kCorner(30, 160, 30), kRing(30, 30, 200), kSpacer(220, 200, 20),
    kLower(120, 0, 120);

// The game's cell of a card with its info box, set buttons counted and
// arrows made as plain items.
class GameBinder : public HVBinderCanvasContainer
{
public:
    GameBinder() : HVBinderCanvasContainer(nullptr, "collection") {}
    QSize getCardSize() override { return QSize(125, 227); }
    void updateBinderSetButtons() override { ++mSetButtonUpdates; }
    void setupBinderArrowButtons() override
    {
        // A repeated call must not add a second pair of items to the canvas, which would leave the
        // first pair without an owner in this class.
        if (mPrevious)
            return;
        mPrevious = getCanvas()->addRect(0, 0, 5, 5);
        mNext = getCanvas()->addRect(0, 0, 5, 5);
        setArrowItems(mPrevious, mNext);
    }

    int mSetButtonUpdates = 0;
    QGraphicsItem* mPrevious = nullptr;
    QGraphicsItem* mNext = nullptr;
};

// The binder's pictures of a page and of a spread.
std::map<std::string, SolidPicture> binderPictures()
{
    std::map<std::string, SolidPicture> pictures;
    for (const std::string prefix : {"left_binder_", "binder_"}) {
        // The two sets differ in more than the prefix: a page has corner pictures, ul and ll,
        // where a spread has middle ones.
        const bool spread = prefix == "binder_";
        pictures[prefix + "fill"] = {{8, 8}, kFill};
        pictures[prefix + "bind_top"] = {{30, 20}, kCorner};
        pictures[prefix + "bind_bottom"] = {{30, 20}, kCorner};
        pictures[prefix + "bind_middle_ring"] = {{30, 25}, kRing};
        pictures[prefix + "bind_middle_spacer"] = {{30, 4}, kSpacer};
        pictures[prefix + (spread ? "top_middle" : "ul")] = {{10, 10}, kCorner};
        // At 40 wide this one sticks out past the binding of 30, so the tests can find its colour
        // beside the binding.
        pictures[prefix + (spread ? "bottom_middle" : "ll")] = {{40, 10}, kLower};
    }
    return pictures;
}

class BinderCanvasTest : public BundledFontsTest
{
protected:
    void SetUp() override
    {
        BundledFontsTest::SetUp();
        addPictures(binderPictures());
        mBinderWidget = std::make_unique<GameBinder>();
        binder().buildCanvas();
        binder().initBinder();
        binder().setScale(1.0f);
        binder().setLayoutStrategy(HVDataSource::kBinderLayout);
    }

    void TearDown() override
    {
        // The binder goes first, while what the base fixture set up is still there.
        mBinderWidget.reset();
        BundledFontsTest::TearDown();
    }

    QImage renderCanvas()
    {
        HVCanvas* canvas = binder().getCanvas();
        // The image is as large as the scene, so nothing is scaled. With a scene rectangle that
        // starts at 0,0, image pixels are scene coordinates.
        QImage image(canvas->sceneRect().size().toSize(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        canvas->render(&painter, QRectF(image.rect()), canvas->sceneRect());
        return image;
    }

    GameBinder& binder() { return *mBinderWidget; }

    std::unique_ptr<GameBinder> mBinderWidget;
};

TEST_F(BinderCanvasTest, SinglePageIsBoundOnTheLeft)
{
    // The rectangle only carries four insets: left 70, top 15, right 35, bottom 20. Its right edge
    // lies left of its left edge, so its width and height mean nothing.
    binder().setPageInsets(QRect(QPoint(70, 15), QPoint(35, 20)));
    binder().resize(420, 199);
    binder().drawBinder();
    // The page is the widget less 10 at the sides and top and 50 below.
    EXPECT_EQ(binder().pageSprite()->getRect(), QRect(10, 10, 400, 139));
    // QRect takes its second corner as inclusive: the page's last column is 10 + 399 = 409 and its
    // last row 148. Less the insets, the area runs from 80,25 to 374,128.
    EXPECT_EQ(binder().cardArea(), QRect(QPoint(80, 25), QPoint(10 + 399 - 35, 10 + 138 - 20)));
    binder().getCanvas()->setSceneRect(0, 0, 420, 199);
    const QImage image = renderCanvas();
    EXPECT_EQ(image.pixelColor(200, 80), kFill);
    EXPECT_EQ(image.pixelColor(15, 12), kCorner) << "binding top at the page's corner";
    EXPECT_EQ(image.pixelColor(45, 145), kLower) << "lower picture on the bottom edge";
    // 99 pixels between the binding's ends: spacers of 99 % 25 / 4 = 6, each
    // above a ring of 25 while a whole ring still fits, then spacer.
    for (const auto& [y, colour] : {std::pair{30, kSpacer}, {35, kSpacer}, {36, kRing}, {60, kRing}, {61, kSpacer},
                                    {67, kRing}, {122, kRing}, {123, kSpacer}, {128, kSpacer}, {129, kCorner}}) {
        // Three pairs of 6 + 25 rows fill 30 to 122: rings start at 36, 67 and 98. The 6 rows
        // left, 123 to 128, are too few for a ring, and the lower end starts at 129. Column 20 is
        // inside the binding, column 45 just beyond it.
        EXPECT_EQ(image.pixelColor(20, y), colour) << y;
        EXPECT_EQ(image.pixelColor(45, y), kFill) << y;
    }
}

// A skin without the ring picture draws no binding (its rings would be
// counted by a division by the ring's height): the page keeps the picture
// it had.
TEST_F(BinderCanvasTest, APageWithoutARingPictureKeepsItsFormerPicture)
{
    binder().resize(420, 199);
    binder().handleResize();
    const QSize drawn = binder().pageSprite()->getRect().size();
    ASSERT_EQ(drawn, QSize(400, 139));
    // A picture store of its own, the only one: the pictures without rings.
    HVPixmapFactory::deleteInstance();
    // The pixmap cache is global to the application, so pictures cached from the former store
    // could outlast the factory.
    QPixmapCache::clear();
    std::map<std::string, SolidPicture> pictures = binderPictures();
    pictures.erase("left_binder_bind_middle_ring");
    pictures.erase("binder_bind_middle_ring");
    writePictureStore(mPictures->path() + "/odbs/ringless", pictures);
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("ringless", HVPixmapFactory::kGeneralImage));
    // A redraw would make the page 480 by 200, so the old size below proves that none took place.
    binder().resize(500, 260);
    binder().handleResize();
    EXPECT_EQ(binder().pageSprite()->getRect().size(), drawn);
}

TEST_F(BinderCanvasTest, SpreadIsBoundInTheMiddle)
{
    binder().setTwoPage(1);
    binder().setPageInsets(QRect(QPoint(30, 15), QPoint(35, 20)));
    binder().resize(620, 360);
    binder().drawBinder();
    binder().getCanvas()->setSceneRect(0, 0, 620, 360);
    const QImage image = renderCanvas();
    // The spread is 600 wide and starts at 10. Around its centre at 310 the binding of 30 covers
    // columns 295 to 324, and the lower picture of 40 covers 290 to 329.
    const int centre = 10 + 300;
    EXPECT_EQ(image.pixelColor(centre, 12), kCorner);
    EXPECT_EQ(image.pixelColor(centre - 20, 305), kLower);
    EXPECT_EQ(image.pixelColor(centre - 15, 25), kCorner);
    EXPECT_EQ(image.pixelColor(centre - 16, 25), kFill) << "the binding top is centred";
    EXPECT_EQ(image.pixelColor(100, 150), kFill);
    EXPECT_EQ(image.pixelColor(500, 150), kFill);
    bool ring = false;
    // These rows lie between the binding's ends of 20 pixels each. One ring anywhere among them is
    // enough; the exact spacing is checked for the single page.
    for (int y = 30; y < 290 && !ring; ++y)
        ring = image.pixelColor(centre, y) == kRing;
    EXPECT_TRUE(ring);
    EXPECT_EQ(binder().cardArea(), QRect(QPoint(40, 25), QPoint(10 + 599 - 35, 10 + 299 - 20)));
}

TEST_F(BinderCanvasTest, CardScaleFitsTheGridAndNeverGrows)
{
    struct Case {
        QSize widget;
        int twoPage, gap, minRows, minColumns;
        double scale;
    };
    // The tighter direction decides. In the second case two rows leave 150 of height for a card of
    // 227, a scale of 0.66, while four columns leave 100 of width for 125, which is 0.8. With one
    // row, as in the third, only the columns limit. A minimum of -1 asks for no particular grid.
    const Case cases[] = {
        // 400 by 300 of cards: three columns of one row fit unscaled.
        {{420, 360}, 0, 0, -1, -1, 1.0},
        {{420, 360}, 0, 0, 2, 4, 150.0 / 227},
        {{420, 360}, 0, 0, 1, 4, 100.0 / 125},
        // A spread of 300 by 300 pages, 10 apart: 290 / 3 columns.
        {{620, 360}, 1, 10, 1, 3, (290.0 / 3) / 125},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.widget.width() << " spread " << each.twoPage << " min "
                                        << each.minRows << "," << each.minColumns);
        HVCMCardDataSource source(nullptr);
        binder().setTwoPage(each.twoPage);
        binder().setPageGap(each.gap);
        binder().setPageInsets(QRect(QPoint(0, 0), QPoint(0, 0)));
        binder().resize(each.widget);
        binder().setDataSource(&source);
        binder().rebuild();
        source.setMinimumGrid(each.minRows, each.minColumns);
        binder().handleResize();
        EXPECT_NEAR(binder().cardScale(), each.scale, 1e-6);
        EXPECT_NEAR(binder().getScale(), each.scale, 1e-6);
        // The same size again keeps the scale whatever changed.
        source.setMinimumGrid(4, 8);
        binder().handleResize();
        EXPECT_NEAR(binder().cardScale(), each.scale, 1e-6);
        // The source dies at the end of this pass, so the binder must let go of it first. The odd
        // size in between matters too: the first three cases share one widget size, and the next
        // would otherwise count as no change and keep this scale.
        binder().setDataSource(nullptr);
        binder().resize(10, 10);
        binder().handleResize();
    }
}

TEST_F(BinderCanvasTest, EveryResizeFromTheFirstRecomputesTheScale)
{
    HVCMCardDataSource source(nullptr);
    binder().setPageInsets(QRect(QPoint(0, 0), QPoint(0, 0)));
    binder().setDataSource(&source);
    binder().rebuild();
    source.setMinimumGrid(2, 4);
    binder().resize(420, 360);
    binder().show();
    QCoreApplication::processEvents();
    EXPECT_NEAR(binder().cardScale(), 150.0 / 227, 1e-6) << "the size it is shown at";
    EXPECT_EQ(binder().cardArea(), QRect(10, 10, 400, 300));
    // The page grows to 527 high. Two rows of 263 now hold a card of 227 unscaled, so the four
    // columns of 100 become the limit and the scale goes from 0.66 to 0.8. The widget is visible,
    // and the new scale comes only once events are processed.
    binder().resize(420, 360 + 227);
    EXPECT_NEAR(binder().cardScale(), 150.0 / 227, 1e-6) << "after this pass of the event loop";
    QCoreApplication::processEvents();
    EXPECT_NEAR(binder().cardScale(), 100.0 / 125, 1e-6);
    EXPECT_EQ(binder().cardArea(), QRect(10, 10, 400, 300 + 227));
    binder().setDataSource(nullptr);
}

TEST_F(BinderCanvasTest, SetAndArrowStateReachTheirItems)
{
    // Taken as a starting value, since setting up the binder may already have updated the buttons.
    const int before = binder().mSetButtonUpdates;
    binder().setCurrentSet(3);
    binder().setCurrentSet(3);
    EXPECT_EQ(binder().mSetButtonUpdates, before) << "refreshed after this pass only";
    // Both calls above end in a single update here.
    QCoreApplication::processEvents();
    EXPECT_EQ(binder().mSetButtonUpdates, before + 1);
    EXPECT_EQ(binder().currentSet(), 3);
    ASSERT_NE(binder().mPrevious, nullptr);
    // The arrows get opposite states in each pass, so a call that reached the wrong item would be
    // noticed.
    for (const bool shown : {true, false}) {
        binder().setPrevArrowShown(shown);
        binder().setNextArrowShown(!shown);
        EXPECT_EQ(binder().mPrevious->isVisible(), shown);
        EXPECT_EQ(binder().mNext->isVisible(), !shown);
        EXPECT_EQ(binder().isPrevArrowShown(), shown);
    }
}

} // namespace
