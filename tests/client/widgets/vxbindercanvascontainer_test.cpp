/*
 * Checks where the binder puts its set buttons, page arrows and card area, against positions
 * worked out from the view's size. The fixture paints pictures of known sizes, builds a binder
 * from them and sets its scale to 1, so the expected numbers are plain pixels. After a resize,
 * updateScale runs before positions are read. The last test builds its own binders, because the
 * page mode is set ahead of buildCanvas.
 */
#include "client/widgets/vxbindercanvascontainer.h"
#include "common/widgets/hvbuttonsprite.h"
#include "testsupport/bundledfonts.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QColor kButtonColour(30, 160, 30);

class GameBinderTest : public BundledFontsTest
{
protected:
    void SetUp() override
    {
        BundledFontsTest::SetUp();
        // The widths matter to the tests: 60 for the big button and 30 for a set button decide
        // where the next one in the row stands.
        std::map<std::string, SolidPicture> pictures{{"black", {{8, 8}, Qt::black}},
                                                     {"binder_button_big", {{60, 20}, kButtonColour}},
                                                     {"binder_lastpg", {{20, 20}, kButtonColour}},
                                                     {"binder_nextpg", {{20, 20}, kButtonColour}}};
        for (int set = 1; set <= 4; ++set)
            pictures["binder_set" + std::to_string(set)] = {{30, 20}, kButtonColour};
        // The pictures are added before the binder is built, as its buttons take their sizes from
        // them.
        addPictures(pictures);
        mBinder = std::make_unique<VXBinderCanvasContainer>(nullptr, "binder");
        mBinder->buildCanvas();
        mBinder->initBinder();
        mBinder->setScale(1.0f);
    }

    void TearDown() override
    {
        mBinder.reset();
        BundledFontsTest::TearDown();
    }

    void resizeTo(int width, int height)
    {
        mBinder->resize(width, height);
        mBinder->updateScale();
    }

    std::unique_ptr<VXBinderCanvasContainer> mBinder;
};

} // namespace

TEST_F(GameBinderTest, FiveSetButtonsPacksFirstAndNoneForTheSecondTab)
{
    const std::vector<HVButtonSprite*>& buttons = mBinder->setButtons();
    ASSERT_EQ(buttons.size(), 5u);
    std::vector<int> ids;
    for (HVButtonSprite* button : buttons) {
        ids.push_back(button->buttonID());
        EXPECT_EQ(button->zValue(), VXBinderCanvasContainer::kButtonDepth);
    }
    // The first button has id 0 and the next has 2: id 1, the second tab, gets no button.
    EXPECT_EQ(ids, (std::vector<int>{0, 2, 3, 4, 5}));
    EXPECT_EQ(buttons[0]->getWidth(), 60);
    EXPECT_EQ(buttons[1]->getWidth(), 30);
    // Made again, the row does not grow.
    mBinder->createSetButtons();
    EXPECT_EQ(mBinder->setButtons().size(), 5u);
    EXPECT_EQ(mBinder->getCardSize(), QSize(125, 227));
}

TEST_F(GameBinderTest, ButtonsAndArrowsFollowTheBottomEdge)
{
    // Two sizes show that the row moves with the view: y is 562 at a height of 600 and 662 at 700.
    for (const QSize size : {QSize(800, 600), QSize(900, 700)}) {
        resizeTo(size.width(), size.height());
        const qreal y = size.height() - 38;
        std::vector<QPointF> positions;
        for (HVButtonSprite* button : mBinder->setButtons()) {
            positions.push_back(button->pos());
            EXPECT_TRUE(button->isVisible());
        }
        // Each button starts 5 pixels after the one before: 100 + 60 + 5 = 165, then 165 + 30 + 5
        // = 200, and so on by 35.
        EXPECT_EQ(positions, (std::vector<QPointF>{{100, y}, {165, y}, {200, y}, {235, y}, {270, y}}));
        ASSERT_NE(mBinder->previousArrow(), nullptr);
        EXPECT_EQ(mBinder->previousArrow()->pos(), QPointF(10, y));
        // The next arrow keeps its distance from the right edge, so x is 735 at a width of 800 and
        // 835 at 900.
        EXPECT_EQ(mBinder->nextArrow()->pos(), QPointF(size.width() - 65.0, y));
        EXPECT_EQ(mBinder->previousArrow()->buttonID(), -2);
        EXPECT_EQ(mBinder->nextArrow()->buttonID(), -1);
    }
}

// The cards stand inside the page by the game's insets: 70, 15, 104 and 34
// pixels off its left, top, right and bottom edges, and 30 and 64 off the
// sides of a two-page spread. The page itself is the platform's: 10 pixels
// in from the sides and the top, ending 50 above the bottom.
TEST_F(GameBinderTest, CardsStandInsideThePageByTheGamesInsets)
{
    const struct {
        const char* name;
        int twoPage;
        int left;
        int right;
    } cases[] = {{"one page", 0, 70, 104}, {"two-page spread", 1, 30, 64}};
    const QSize size(800, 600);
    const QRect page(10, 10, size.width() - 20, size.height() - 60);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        VXBinderCanvasContainer binder(nullptr, "binder");
        binder.setTwoPage(each.twoPage);
        binder.buildCanvas();
        binder.initBinder();
        binder.setScale(1.0f);
        binder.resize(size);
        binder.updateScale();
        // QRect's right and bottom are the last pixels inside, here 789 and 549. One page
        // therefore gives corners (80, 25) and (685, 515), and the spread (40, 25) and (725, 515).
        EXPECT_EQ(binder.cardArea(),
                  QRect(QPoint(page.left() + each.left, page.top() + 15),
                        QPoint(page.right() - each.right, page.bottom() - 34)));
    }
}
