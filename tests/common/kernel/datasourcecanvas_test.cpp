// A data source of generated pictures on a real canvas container: laid out,
// drawn, clicked and rested on.

#include "common/kernel/hvdatasource.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvpixmapsprite.h"
#include "testsupport/bundledfonts.h"
#include "testsupport/canvasfixture.h"
#include "testsupport/messagecapture.h"

#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

// Cards 30 by 40, each its own colour, named "card<id>".
class PictureDataSource : public HVDataSource
{
public:
    explicit PictureDataSource(std::vector<int> ids) : HVDataSource(nullptr), mIds(std::move(ids)) {}

    void dataChanged() override {}
    // All three lists are the same ids in the same order, so no element is left out of the layout
    // or goes without a sprite.
    void getAllElementIDs(std::vector<int>& ids) override { ids = mIds; }
    void getLayoutElementIDs(std::vector<int>& ids) override { ids = mIds; }
    void getSpriteElementIDs(std::vector<int>& ids) override { ids = mIds; }
    QString getElementText(int elementId, int key) override { return QString(); }
    HVCanvasItem* createSpriteForElement(HVCanvasContainer* container, int elementId) override
    {
        auto* sprite = new HVPixmapSprite(container, this, elementId);
        // The name has to match the pictures the fixture adds, "card1" to "card5".
        sprite->setPixmapName(QString("card%1").arg(elementId), HVPixmapFactory::kGeneralImage, false);
        sprite->setHittable(true);
        return sprite;
    }
    void updateCanvasElement(int elementId, int key) override {}
    void fillTableCell(int row, int elementId, int key, bool rebuilding) override {}
    int cellAlignment(int key) override { return 0x1; }

    std::vector<int> mIds;
};

// The same cards as plain items that note their deletion.
class NotingDataSource : public PictureDataSource
{
public:
    using PictureDataSource::PictureDataSource;
    HVCanvasItem* createSpriteForElement(HVCanvasContainer* container, int elementId) override
    {
        // The lookup enters the id with false. A map's entries stay where they are as others are
        // added, so the item can keep the flag's address until it is deleted.
        return new SolidItem(container, {30, 40}, Qt::red, &mDeleted[elementId]);
    }

    std::map<int, bool> mDeleted;
};

// Cards whose first creation of element 2 makes a sprite for it first, as
// a source that fills its canvas while it makes a sprite; every sprite notes
// its deletion in order of creation.
class NestingDataSource : public PictureDataSource
{
public:
    using PictureDataSource::PictureDataSource;
    HVCanvasItem* createSpriteForElement(HVCanvasContainer* container, int elementId) override
    {
        if (elementId == 2 && !mNested) {
            // Set before the nested call, which comes back into this method for element 2 and
            // would otherwise nest without end.
            mNested = true;
            createMissingSprite(elementId);
        }
        mDeleted.push_back(false);
        // The nested sprite is complete by now, so the outer one gets the later flag and the later
        // place in mMade.
        auto* sprite = new SolidItem(container, {30, 40}, Qt::red, &mDeleted.back());
        mMade.push_back(sprite);
        return sprite;
    }

    bool mNested = false;
    // A deque, because push_back leaves the addresses of its earlier elements valid and each
    // sprite holds a pointer to its flag.
    std::deque<bool> mDeleted;
    // Kept for comparing addresses only; the sprites may be deleted while their pointers are still
    // listed here.
    std::vector<HVCanvasItem*> mMade;
};

QColor cardColour(int id)
{
    // Gives valid channels for ids 1 to 6: id 1 is (40, 215, 100) and id 5 is (200, 55, 100),
    // while id 7 would make green negative.
    return QColor(40 * id, 255 - 40 * id, 100);
}

// Shows five picture cards in a flow layout of fixed size, so that the tests can state positions
// in pixels. The pictures are added before the rebuild that makes the sprites naming them, and the
// events are run afterwards so that posted work is done before a test looks.
class DataSourceCanvasTest : public BundledFontsTest
{
protected:
    void SetUp() override
    {
        BundledFontsTest::SetUp();
        std::map<std::string, SolidPicture> cards;
        for (const int id : {1, 2, 3, 4, 5})
            cards["card" + std::to_string(id)] = {{30, 40}, cardColour(id)};
        addPictures(cards);
        mContainer = std::make_unique<HVCanvasContainer>(nullptr);
        mContainer->buildCanvas();
        // A scroll bar would take width from the viewport and could change how many cards fit in a
        // row.
        mContainer->getCanvasView()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        mContainer->getCanvasView()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        mContainer->setScale(1.0f);
        mContainer->setMargin({5, 5});
        mContainer->setSpacing({4, 6});
        mContainer->setLayoutStrategy(HVDataSource::kFlowLayout);
        mContainer->resize(120, 200);
        mContainer->show();
        QCoreApplication::processEvents();
        mContainer->setDataSource(&mSource);
        mContainer->rebuild();
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        // The source is detached while both objects exist, and the container goes before the base
        // fixture is torn down.
        mContainer->setDataSource(nullptr);
        mContainer.reset();
        BundledFontsTest::TearDown();
    }

    // Sends one mouse event straight to the viewport, in viewport coordinates, and returns once it
    // is handled. Only a press reports the left button as held; a release names it as the button
    // that changed, and a move has no button at all, which makes it a hover and not a drag.
    void mouse(QEvent::Type type, QPoint at)
    {
        QWidget* viewport = mContainer->getCanvasView()->viewport();
        const QPointF point(at);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, point, viewport->mapToGlobal(point), button,
                          type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    }

    // Declared before the container, so it is also destroyed after it.
    PictureDataSource mSource{{1, 2, 3, 4, 5}};
    std::unique_ptr<HVCanvasContainer> mContainer;
};

TEST_F(DataSourceCanvasTest, EverySpriteStandsWhereTheFlowPutsIt)
{
    // Available 110: three cards of 30 and their gaps of 4 per row.
    const std::map<int, QPoint> expected = {
        {1, {5, 5}}, {2, {39, 5}}, {3, {73, 5}}, {4, {5, 51}}, {5, {39, 51}},
    };
    // Columns start at 5, 5 + 34 = 39 and 39 + 34 = 73; a fourth card would end at 137, past the
    // width of 120. The second row starts at 5 + 40 + 6 = 51.
    HVCanvas* canvas = mContainer->getCanvas();
    QImage image(canvas->sceneRect().size().toSize(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and the gap check below needs them transparent where
    // nothing is drawn.
    image.fill(Qt::transparent);
    {
        // The painter's scope ends before the pixels are read.
        QPainter painter(&image);
        canvas->render(&painter, QRectF(image.rect()), canvas->sceneRect());
    }
    for (const auto& [id, corner] : expected) {
        SCOPED_TRACE(id);
        const HVCanvasItem* sprite = mSource.spriteForElement(id);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(QPoint(sprite->getX(), sprite->getY()), corner);
        EXPECT_EQ(image.pixelColor(corner), cardColour(id));
        // The last pixel of a 30 by 40 card, so together with the corner this shows the picture
        // drawn at full size.
        EXPECT_EQ(image.pixelColor(corner + QPoint(29, 39)), cardColour(id));
    }
    // Card 1 covers x 5 to 34 and card 2 starts at 39, so x 36 lies in the gap between them.
    EXPECT_EQ(image.pixelColor(36, 20).alpha(), 0);
    // The width is the right edge of card 3, 73 + 30 = 103, plus the margin. The height counts a
    // row gap after the last row too: 5 + 2 * (40 + 6) = 97, plus the margin.
    EXPECT_EQ(mContainer->getCanvasView()->minimumCanvasSize(), QSize(103 + 5, 97 + 5));
}

TEST_F(DataSourceCanvasTest, AClickAndARestReachTheDataSource)
{
    std::vector<int> selected;
    QObject::connect(&mSource, &HVDataSource::elementSelected, [&selected](int id) { selected.push_back(id); });
    int focused = 0;
    QObject::connect(mContainer.get(), &HVContainer::elementFocused, [&focused](int id) { focused = id; });
    // Card 5 covers x 39 to 68 and y 51 to 90, so the point is inside it.
    mouse(QEvent::MouseButtonPress, {45, 60});
    mouse(QEvent::MouseButtonRelease, {45, 60});
    EXPECT_EQ(selected, std::vector<int>{5});
    EXPECT_EQ(mContainer->elementAt({80, 10}), 3);
    // The offset runs from the point to the card's corner: 73 - 80 = -7 and 5 - 10 = -5.
    EXPECT_EQ(mContainer->elementOffset(3, {80, 10}), QPoint(-7, -5));

    mouse(QEvent::MouseMove, {80, 10});
    QEventLoop loop;
    // The rest is noticed only while events run, so the loop goes on 200 milliseconds past the
    // hover time.
    QTimer::singleShot(HVCanvasContainer::kHoverMilliseconds + 200, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(focused, 3);
}

TEST_F(DataSourceCanvasTest, ARescaleResizesEverySprite)
{
    mContainer->changeScale(0.5f);
    // Pixmap sprites keep their picture's size; the scale reaches them.
    for (const int id : {1, 2, 3, 4, 5})
        EXPECT_EQ(mSource.spriteForElement(id)->getScale(), 0.5f);
    // The container hands its scale on to the source as well as to the sprites.
    EXPECT_FLOAT_EQ(mSource.getScale(), 0.5f);
}

// A canvas container that never built its canvas: the sprites its data
// source made are on no canvas, and they go with the container.
TEST(DataSourceWithoutCanvasTest, TheSpritesGoWithAContainerThatHasNoCanvas)
{
    testApplication();
    // Declared before the container because the items write their deletion into its map when the
    // container goes.
    NotingDataSource source{{1, 2, 3}};
    auto container = std::make_unique<HVCanvasContainer>(nullptr);
    container->setDataSource(&source);
    container->rebuild();
    QCoreApplication::processEvents();
    // One entry per item made, which shows that the sprites exist even without a canvas.
    ASSERT_EQ(source.mDeleted.size(), 3u);
    for (const auto& [id, deleted] : source.mDeleted)
        EXPECT_FALSE(deleted) << id;
    container.reset();
    for (const auto& [id, deleted] : source.mDeleted)
        EXPECT_TRUE(deleted) << id;
    // The source outlives the container and must no longer hand out the deleted sprites.
    EXPECT_EQ(source.spriteForElement(1), nullptr);
}

// A sprite made for an element that got one while it was made is not
// entered: the first stays in the map, the second is deleted, with a warning.
TEST(DataSourceWithoutCanvasTest, ASecondSpriteForAnElementIsDeletedWithAWarning)
{
    testApplication();
    NestingDataSource source{{1, 2, 3}};
    auto container = std::make_unique<HVCanvasContainer>(nullptr);
    container->setDataSource(&source);
    // Has to be in place before the rebuild, during which the warning is logged.
    MessageCapture log;
    container->rebuild();
    QCoreApplication::processEvents();
    // Made in order: 1, the nested 2, the outer 2, 3.
    ASSERT_EQ(source.mMade.size(), 4u);
    EXPECT_EQ(source.spriteForElement(2), source.mMade[1]);
    // Only the outer sprite for element 2, third in order of creation, is gone while the container
    // still stands.
    EXPECT_EQ(source.mDeleted, (std::deque<bool>{false, false, true, false}));
    const std::string warning = "sprite 2 is already in map! ";
    EXPECT_EQ(std::count_if(log.texts().begin(), log.texts().end(),
                            [&](const std::string& text) { return text.starts_with(warning); }),
              1);
    // The three sprites left go with the container; the flag of the third was set already.
    container.reset();
    EXPECT_EQ(source.mDeleted, (std::deque<bool>{true, true, true, true}));
}

} // namespace
