#include "common/kernel/hvdatasource.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvcanvastooltip.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvtiplabel.h"
#include "common/widgets/hvtipmanager.h"
#include "widgetfixture.h"

namespace {

// Tips name the element and the tip index they are for.
class TipSource : public HVDataSource
{
public:
    TipSource() : HVDataSource(nullptr) {}
    void dataChanged() override {}
    void getAllElementIDs(std::vector<int>& ids) override {}
    void getLayoutElementIDs(std::vector<int>& ids) override {}
    void getSpriteElementIDs(std::vector<int>& ids) override {}
    QString getElementText(int elementId, int key) override { return QString(); }
    HVCanvasItem* createSpriteForElement(HVCanvasContainer* container, int elementId) override { return nullptr; }
    void updateCanvasElement(int elementId, int key) override {}
    void fillTableCell(int row, int elementId, int key, bool rebuilding) override {}
    int cellAlignment(int key) override { return 0x1; }
    QString toolTipText(int elementId, int tipIndex) override
    {
        return QString("Sprite %1 tip %2").arg(elementId).arg(tipIndex);
    }
};

// A grey sprite 40 by 30 of the source.
class TippedSprite : public HVCanvasItem
{
public:
    TippedSprite(HVCanvasContainer* container, HVDataSource* source, int element)
        : HVCanvasItem(container, source, element)
    {
    }
    QSize baseSize() const override { return QSize(40, 30); }
    void render() override
    {
        QPixmap picture(getWidth(), getHeight());
        picture.fill(Qt::gray);
        setCache(picture);
        setRendered(true);
    }
};

class CanvasToolTipTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        mWindow = activeWindow(300, 200);
        mContainer = new HVCanvasContainer(mWindow.get());
        mContainer->buildCanvas();
        mContainer->setScale(1.0f);
        mContainer->setGeometry(0, 0, 300, 200);
        mContainer->show();
        for (const int element : {7, 8}) {
            auto* sprite = new TippedSprite(mContainer, &mSource, element);
            sprite->rescale();
            // Both at layout index 0, each with a tip index of its own.
            sprite->placeAt(0, element == 7 ? 10 : 100, 10, 0);
            sprite->setTipIndex(element - 4);
            sprite->show();
        }
        QTest::qWait(10);
    }

    QPoint onSprite(int x) const
    {
        return mContainer->getCanvasView()->mapFromScene(QPointF(x, 20));
    }

    TipSource mSource;
    std::unique_ptr<QWidget> mWindow;
    HVCanvasContainer* mContainer = nullptr;
};

TEST_F(CanvasToolTipTest, ARestOnASpriteShowsItsSourcesTextAndAnotherElementHidesIt)
{
    ASSERT_NE(mContainer->toolTip(), nullptr);
    HVTipManager* manager = HVTipManager::instance();
    QWidget* viewport = mContainer->getCanvasView()->viewport();
    QTest::mouseMove(viewport, onSprite(20));
    // A busy machine fires timers late: wait for the tip rather than a fixed time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->isLabelShown(); }, 5 * HVTipManager::kWakeUpDelay));
    EXPECT_EQ(manager->label()->text(), "Sprite 7 tip 3");
    QTest::mouseMove(viewport, onSprite(110));
    EXPECT_FALSE(manager->isLabelShown());
    // Resting on the other sprite shows its tip without the wake-up delay, as
    // a tip hid just now: with a delay far past the wait, only that way shows it.
    manager->setWakeUpDelay(3600 * 1000);
    QTest::mouseMove(viewport, onSprite(112));
    const bool shown = QTest::qWaitFor([&] { return manager->isLabelShown(); }, 5 * HVTipManager::kWakeUpDelay);
    manager->setWakeUpDelay(HVTipManager::kWakeUpDelay);
    ASSERT_TRUE(shown);
    EXPECT_EQ(manager->label()->text(), "Sprite 8 tip 4");
}

// A pointer moved in one step from a sprite whose tip shows onto the next
// sprite, and resting there, shows the next sprite's tip: no further move
// is needed to wake it.
TEST_F(CanvasToolTipTest, AStraightMoveOntoTheNextSpriteShowsItsTip)
{
    HVTipManager* manager = HVTipManager::instance();
    QWidget* viewport = mContainer->getCanvasView()->viewport();
    QTest::mouseMove(viewport, onSprite(20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->isLabelShown(); }, 5 * HVTipManager::kWakeUpDelay));
    QTest::mouseMove(viewport, onSprite(110));
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->isLabelShown(); }, 5 * HVTipManager::kWakeUpDelay));
    EXPECT_EQ(manager->label()->text(), "Sprite 8 tip 4");
}

} // namespace
