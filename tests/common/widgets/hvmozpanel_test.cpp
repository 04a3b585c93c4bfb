/*
 * Checks a panel that shows one card at a time, chosen through the main window. The fixture puts a
 * test window in the global sMainWindow before any panel is made and supplies a card source with
 * plain coloured pictures. Resize events to that window switch the panels between full and compact
 * size, and its updateMOZ call changes the card, so the tests steer the panel from outside and
 * read the result from its size, its source or its pixels.
 */
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvcmcarddatasource.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvmozpanel.h"
#include "solidcards.h"
#include "testsupport/testmainwindow.h"
#include "widgetfixture.h"

#include <QResizeEvent>

#include <memory>

namespace {

// A main window of the test stands in sMainWindow while the test runs.
class MozPanelTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        mFormerWindow = sMainWindow;
        mWindow = std::make_unique<TestMainWindow>(nullptr, "mainWindow", false);
        sMainWindow = mWindow.get();
        mSource = std::make_unique<HVCMCardDataSource>(nullptr);
        mSource->setHelper(new solidcards::CardHelper(QSize(250, 350)));
        addPictures(solidcards::pictures(QSize(250, 350)));
    }
    // The panels are locals of the tests, so they are gone before the source they were given is
    // destroyed here.
    void TearDown() override
    {
        mSource.reset();
        mWindow.reset();
        sMainWindow = mFormerWindow;
        WidgetTest::TearDown();
    }
    // The event is sent by hand and handled before the call returns, so a test can check the panel
    // at once. Only the height differs between calls.
    void resizeWindow(int height)
    {
        QResizeEvent resize(QSize(1000, height), mWindow->size());
        QCoreApplication::sendEvent(mWindow.get(), &resize);
    }
    std::vector<int> shownDataIDs() const
    {
        std::vector<int> ids;
        for (const HVCardRep* rep : mSource->topLevelReps())
            ids.push_back(rep->getDataID());
        return ids;
    }

    HVMainWindow* mFormerWindow = nullptr;
    std::unique_ptr<TestMainWindow> mWindow;
    std::unique_ptr<HVCMCardDataSource> mSource;
};

TEST_F(MozPanelTest, ThePanelFitsTheCardAndShrinksInCompactMode)
{
    HVMozPanel panel(nullptr, "moz");
    panel.setDataSource(mSource.get());
    // The card of 250 by 350 gets 10 more across and 15 more down. Equal least and greatest sizes
    // keep a layout from stretching the panel.
    EXPECT_EQ(panel.minimumSize(), QSize(260, 365));
    EXPECT_EQ(panel.maximumSize(), QSize(260, 365));
    EXPECT_FLOAT_EQ(panel.container()->getScale(), 1.0f);
    resizeWindow(650);
    EXPECT_EQ(panel.maximumHeight(), 195);
    EXPECT_FLOAT_EQ(panel.container()->getScale(), HVMozPanel::kCompactScale);
    // A new compact height takes effect at once while the panel is compact, and the full height of
    // 365 is untouched by it.
    panel.setCompactHeight(210);
    EXPECT_EQ(panel.maximumHeight(), 210);
    resizeWindow(800);
    EXPECT_EQ(panel.maximumHeight(), 365);
    EXPECT_FLOAT_EQ(panel.container()->getScale(), 1.0f);
    // A panel made in compact mode starts low, and stays so when it gets
    // its data source.
    resizeWindow(650);
    // No resize event follows this panel's making, so it has to find out the compact state by
    // itself.
    HVMozPanel compact(nullptr, "compact");
    EXPECT_EQ(compact.maximumHeight(), 195);
    compact.setDataSource(mSource.get());
    EXPECT_EQ(compact.maximumSize(), QSize(260, 195));
    resizeWindow(800);
    EXPECT_EQ(compact.maximumHeight(), 365);
}

TEST_F(MozPanelTest, ThePanelFollowsTheMainWindowAndIgnoresReservedAndRepeatedIds)
{
    HVMozPanel panel(nullptr, "moz");
    panel.setArchetypePreloadOff(true);
    panel.setDataSource(mSource.get());
    EXPECT_EQ(shownDataIDs(), std::vector<int>({HVMozPanel::kBlankCardID}));
    const HVCardRep* blank = mSource->getRepForDataID(HVMozPanel::kBlankCardID);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->getArchetypeID(), HVMozPanel::kBlankCardID);
    struct Step
    {
        int id;
        int shown;
    };
    // The steps run on one panel. The reserved ids and -1 leave the blank card in place, and the
    // second 41 must not add a second card.
    const Step steps[] = {{HVMozPanel::kBlankCardID, HVMozPanel::kBlankCardID},
                          {HVMozPanel::kPlaceholderID, HVMozPanel::kBlankCardID},
                          {-1, HVMozPanel::kBlankCardID},
                          {41, 41},
                          {41, 41},
                          {42, 42}};
    for (const Step& step : steps) {
        mWindow->updateMOZ(step.id);
        EXPECT_EQ(panel.shownElement(), step.shown) << step.id;
        // Comparing the whole list shows that the new card replaced the old one and was not put
        // beside it.
        EXPECT_EQ(shownDataIDs(), std::vector<int>({step.shown})) << step.id;
    }
}

TEST_F(MozPanelTest, ThePanelDrawsTheBlankCardAndThenTheCardShown)
{
    HVMozPanel panel(nullptr, "moz");
    panel.setArchetypePreloadOff(true);
    panel.setDataSource(mSource.get());
    panel.show();
    auto centre = [&panel] {
        // Pending events run first, so that a card just changed is drawn before the picture is
        // taken. The point (130, 180) lies near the middle of the panel of 260 by 365, well inside
        // the card's face.
        QCoreApplication::processEvents();
        QWidget* viewport = panel.container()->getCanvasView()->viewport();
        return pixel(viewport->grab().toImage(), 130, 180);
    };
    EXPECT_EQ(centre(), solidcards::kBlankFace);
    mWindow->updateMOZ(41);
    EXPECT_EQ(centre(), solidcards::kCardFace);
}

} // namespace
