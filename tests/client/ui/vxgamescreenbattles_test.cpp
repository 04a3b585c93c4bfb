#include "gamescreenmatch.h"

#include "client/kernel/vxbattledatasource.h"
#include "client/widgets/vxvotinginterface.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvpushbutton.h"

#include <QStackedWidget>

TEST_F(GameScreenMatchTest, ABattleTakesTheBoardsPlaceUntilItEnds)
{
    openMatch();
    ASSERT_NE(source(), nullptr);
    const int home = homeSystem(1);
    ASSERT_NE(home, 0);
    emit source()->battleStarted(home);
    VXBattleDataSource* battle = mScreen->getBattleDataSource();
    HVCanvasContainer* canvas = mScreen->getBattleCanvas();
    ASSERT_TRUE(battle && canvas);
    EXPECT_EQ(battle->getBattleSystemID(), home);
    EXPECT_EQ(mScreen->getPlayArea()->currentWidget(), canvas);
    EXPECT_FALSE(mScreen->getGameCanvas()->isEnabled());
    // A second start while the battle is shown changes nothing.
    emit source()->battleStarted(home);
    EXPECT_EQ(mScreen->getBattleDataSource(), battle);
    EXPECT_EQ(mScreen->getBattleCanvas(), canvas);
    settle();
    // The stars tile the battle's background where nothing else stands.
    const QImage shown = canvas->getCanvasView()->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, 100), QColor(0, 0, 40));
    EXPECT_NE(battle->getRoundBar(), nullptr);

    emit source()->battleEnded();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mScreen->getBattleDataSource(), nullptr);
    EXPECT_EQ(mScreen->getBattleCanvas(), nullptr);
    EXPECT_EQ(mScreen->getPlayArea()->currentWidget(), mScreen->getGameCanvas());
    EXPECT_TRUE(mScreen->getGameCanvas()->isEnabled());
    // An end without a battle changes nothing.
    emit source()->battleEnded();
    EXPECT_EQ(mScreen->getPlayArea()->currentWidget(), mScreen->getGameCanvas());
}

TEST_F(GameScreenMatchTest, AVoteShowsTheVotingViewAndTheGoButtonReadsVote)
{
    openMatch();
    ASSERT_NE(source(), nullptr);
    source()->handleTechSelected(0, 0);
    settle();
    emit source()->votingStarted();
    VXVotingInterface* voting = mScreen->getVotingInterface();
    ASSERT_NE(voting, nullptr);
    EXPECT_EQ(mScreen->getPlayArea()->currentWidget(), voting);
    EXPECT_FALSE(mScreen->getGameCanvas()->isEnabled());
    EXPECT_EQ(mScreen->getGoButton()->text(), "Vote");
    EXPECT_TRUE(mScreen->getGoButton()->isEnabled());
    EXPECT_NE(voting->getVotingDataSource(), nullptr);
    emit source()->votingStarted();
    EXPECT_EQ(mScreen->getVotingInterface(), voting);
    emit source()->votingLocked();
    EXPECT_FALSE(mScreen->getGoButton()->isEnabled());
    // A card is not shown over the board while the vote hides it.
    emit source()->displayCardAndWait(homeSystem(1), 0, 0, 0, 0.5f, 1000, false);
    EXPECT_EQ(mScreen->playmatCardCount(), 0);

    emit source()->votingEnded();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mScreen->getVotingInterface(), nullptr);
    EXPECT_EQ(mScreen->getPlayArea()->currentWidget(), mScreen->getGameCanvas());
    EXPECT_EQ(mScreen->getGoButton()->text(), "Go");
    EXPECT_TRUE(mScreen->getGoButton()->isEnabled());
}
