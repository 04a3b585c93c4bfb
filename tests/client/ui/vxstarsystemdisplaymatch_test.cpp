#include "gamescreenmatch.h"

#include "client/widgets/vxbuildeditor.h"
#include "client/widgets/vxstarsystemdisplay.h"
#include "common/widgets/hvpushbutton.h"

#include <QTest>

// In the planning of a practice match the player's home world, made an
// industrial planet with 10 free build points and scouts at 4, queues
// scouts through its panel: each click asks the match for one more than it
// last reported, the badge follows the match's answers, and the third
// scout, which the points do not pay for, is refused and changes nothing.
TEST_F(GameScreenMatchTest, TheBuildEditorQueuesUnitsAsTheMatchAccepts)
{
    // The editor's buttons wear faces of their own.
    writePictureStore(mData.path() + "/odbs/buildbuttons",
                      {{"less", {{16, 16}, Qt::lightGray}}, {"more", {{16, 16}, Qt::lightGray}}});
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("buildbuttons", HVPixmapFactory::kGeneralImage));
    openMatch();
    source()->handleTechSelected(0, 0);
    settle();
    ASSERT_FALSE(source()->isUIInteractionDisabled());
    const int home = homeSystem(1);
    auto* card = dynamic_cast<VXCard*>(mController->getPlayElement(home));
    ASSERT_NE(card, nullptr);
    card->setProperty(VXStarSystemDisplay::kTemporaryBuildPointsKey, integerValue(10));
    card->setProperty(20721, integerValue(4));
    source()->getStarSystem(home)->setSystemType(VXCard::kIndustrialSystem);
    mScreen->changeElementDisplay(0);
    mScreen->changeElementDisplay(home);
    auto* panel = qobject_cast<VXStarSystemDisplay*>(mScreen->getElementDisplay());
    ASSERT_NE(panel, nullptr);
    VXBuildEditor* scouts = nullptr;
    for (VXBuildEditor* editor : panel->findChildren<VXBuildEditor*>())
        if (editor->getBuildKey() == VXBuildEditor::kScoutQueueKey)
            scouts = editor;
    ASSERT_NE(scouts, nullptr);
    ASSERT_NE(scouts->getPlusButton(), nullptr);
    takeRecord();

    const std::string order = "changeProduction\t1\t" + std::to_string(home) + "\t20743\t";
    for (int asked : {1, 2, 3}) {
        SCOPED_TRACE(asked);
        QTest::mouseClick(scouts->getPlusButton(), Qt::LeftButton);
        settle();
        EXPECT_NE(takeRecord().find(order + std::to_string(asked)), std::string::npos);
        EXPECT_EQ(scouts->getCount(), std::min(asked, 2));
        EXPECT_TRUE(scouts->getCountLabel()->isVisible());
    }
    QTest::mouseClick(scouts->getMinusButton(), Qt::LeftButton);
    settle();
    EXPECT_NE(takeRecord().find(order + "1"), std::string::npos);
    EXPECT_EQ(scouts->getCount(), 1);
}
