#include "battlematch.h"

#include "client/kernel/vxplaymatcombatroundbar.h"
#include "client/kernel/vxplaymatentity.h"
#include "client/kernel/vxplaymatplayer.h"
#include "client/kernel/vxplaymatsprite.h"
#include "client/kernel/vxplaymattext.h"
#include "common/widgets/hvbuttonsprite.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvframebox.h"
#include "common/widgets/hvpixmapsprite.h"
#include "common/widgets/hvtextsprite.h"

#include <QStackedWidget>
#include <QTest>

namespace {

// The effects running on the battle view: shots, hits and explosions.
QList<VXPlaymatSprite*> runningEffects(const VXBattleDataSource& battle)
{
    return battle.findChildren<VXPlaymatSprite*>();
}

} // namespace

// The practice match's fleets meet at the human's home world: a cruiser with
// torpedoes and its leader against the computer's cruiser. The battle takes
// the board's place; in its first round the units stand in their players'
// columns, the torpedo flies, and the view shows the system's picture, the
// avatar panels and the marker over the torpedo step; the hit destroys the
// computer's cruiser. After the battle the board, the side panel and the
// fleet's own leadership bonus come back.
TEST_F(BattleMatchTest, AMatchsBattleTakesTheBoardsPlaceAndGivesItBack)
{
    openPlayedMatch();
    ASSERT_TRUE(playUntil([this] { return ordersAwaited(); }));
    const int home = homeSystem(1);
    ASSERT_NE(home, 0);
    VXCard* cruiser = addUnit(1, home, kHumanCruiser,
                              {{VXCard::kTorpedoKey, 2}, {VXCard::kTorpedoFireRateKey, 1}, {VXCard::kHullMaxKey, 20},
                               {VXCard::kHullCurrentKey, 20}},
                              {kTorpedoKeyword});
    VXCard* leader = addUnit(1, home, kHumanCitizen, {{VXCard::kLeadershipKey, 6}});
    VXCard* enemy = addUnit(2, home, kComputerCruiser,
                            {{VXCard::kCannonKey, 1}, {VXCard::kCannonFireRateKey, 1}, {VXCard::kHullMaxKey, 3},
                             {VXCard::kHullCurrentKey, 3}},
                            {kCannonKeyword});
    const int cruiserID = cruiser->getElementID();
    const int enemyID = enemy->getElementID();
    int torpedoes = 0;
    int explosions = 0;
    QObject::connect(source(), &VXGameDataSource::torpedoFired, source(), [&torpedoes] { ++torpedoes; });
    QObject::connect(source(), &VXGameDataSource::entityExploded, source(), [&explosions] { ++explosions; });
    auto* displayArea = mScreen->findChild<HVFrameBox*>("displayArea");
    ASSERT_NE(displayArea, nullptr);
    EXPECT_TRUE(displayArea->isVisible());

    // The torpedo is in flight while the board holds the next actions back.
    ASSERT_TRUE(playUntil([&] { return torpedoes > 0 && boardHolds(); }));
    VXBattleDataSource* battle = mScreen->getBattleDataSource();
    HVCanvasContainer* canvas = mScreen->getBattleCanvas();
    ASSERT_TRUE(battle && canvas);
    EXPECT_EQ(battle->getBattleSystemID(), home);
    EXPECT_EQ(mScreen->getPlayArea()->currentWidget(), canvas);
    EXPECT_FALSE(mScreen->getGameCanvas()->isEnabled());
    EXPECT_FALSE(displayArea->isVisible());
    EXPECT_FALSE(runningEffects(*battle).isEmpty());
    // The leader heads the human's column, the cruiser below it; the
    // computer's column starts at the right.
    const auto at = [battle](int id) {
        const HVCanvasItem* sprite = battle->spriteForElement(id);
        return sprite ? sprite->pos().toPoint() : QPoint(-1, -1);
    };
    const QPoint leaderAt = at(leader->getElementID());
    EXPECT_EQ(leaderAt, QPoint(battle->getColumnStart(battle->getPosition(1)), VXBattleDataSource::kFirstRow));
    EXPECT_EQ(at(cruiserID).x(), leaderAt.x());
    EXPECT_GT(at(cruiserID).y(), leaderAt.y());
    EXPECT_EQ(at(enemyID), QPoint(battle->getColumnStart(battle->getPosition(2)), VXBattleDataSource::kFirstRow));
    EXPECT_EQ(source()->getEntity(cruiserID)->getIntProperty(VXBattleDataSource::kLeadershipBonusKey), 3);

    const HVCanvasView* view = canvas->getCanvasView();
    const QImage shown = view->viewport()->grab().toImage();
    const auto pixel = [&shown, view](const QPoint& scenePoint) {
        return shown.pixelColor(view->mapFromScene(scenePoint));
    };
    // The system's picture stands at the bottom left, its owner holding
    // the first position; the stars tile the rest.
    const HVPixmapSprite* background = battle->getBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(pixel(background->pos().toPoint() + QPoint(200, 20)), kSystemPicture);
    EXPECT_EQ(pixel(QPoint(shown.width() / 2, 100)), QColor(0, 0, 40));
    EXPECT_EQ(pixel(at(cruiserID) + QPoint(1, 1)), QColor(Qt::black));
    ASSERT_EQ(battle->getPlayerPanels().size(), 2);
    for (const VXPlaymatPlayer* panel : battle->getPlayerPanels())
        EXPECT_EQ(pixel(panel->getAvatarButton()->pos().toPoint() + QPoint(3, 3)), kAvatarCavity)
            << panel->getPlayerID();
    const QPoint bar = battle->getRoundBar()->getPosition();
    EXPECT_EQ(pixel(bar + QPoint(35 + 2, -2)), skin::kRoundMarker);
    EXPECT_EQ(pixel(bar + QPoint(35 + 2, 5 + 2)), skin::kHighlight[0]);

    // The hit destroys the computer's cruiser: its explosion runs.
    ASSERT_TRUE(playUntil([&] { return explosions > 0 && boardHolds(); }));
    const QList<VXPlaymatSprite*> effects = runningEffects(*battle);
    EXPECT_TRUE(std::any_of(effects.begin(), effects.end(),
                            [enemyID](const VXPlaymatSprite* effect) { return effect->getElementID() == enemyID; }));

    // The board learns of a leadership raised during the battle; it counts
    // for the fleet once the battle is over.
    source()->getEntity(leader->getElementID())->setIntProperty(VXBattleDataSource::kLeadershipKey, 10);
    // The rest of the battle without its animations.
    source()->setSkipBattleAnimations(true);
    ASSERT_TRUE(playUntil([this] { return !mScreen->getBattleDataSource(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mScreen->getBattleCanvas(), nullptr);
    EXPECT_EQ(mScreen->getPlayArea()->currentWidget(), mScreen->getGameCanvas());
    EXPECT_TRUE(mScreen->getGameCanvas()->isEnabled());
    EXPECT_TRUE(displayArea->isVisible());
    EXPECT_EQ(source()->getEntity(cruiserID)->getIntProperty(VXBattleDataSource::kLeadershipBonusKey), 5);
}

// A player who skips the turn (F10) sees the battle's "Combat" flash over
// its system and the rest of the turn at once; the word goes with its
// battle and no longer stands over the system when the next planning opens.
TEST_F(BattleMatchTest, CombatGoesWithItsBattleWhenTheRestOfTheTurnIsSkipped)
{
    openPlayedMatch();
    ASSERT_TRUE(playUntil([this] { return ordersAwaited(); }));
    const int home = homeSystem(1);
    addUnit(1, home, kHumanCruiser,
            {{VXCard::kTorpedoKey, 2}, {VXCard::kTorpedoFireRateKey, 1}, {VXCard::kHullMaxKey, 20},
             {VXCard::kHullCurrentKey, 20}},
            {kTorpedoKeyword});
    addUnit(2, home, kComputerCruiser,
            {{VXCard::kCannonKey, 1}, {VXCard::kCannonFireRateKey, 1}, {VXCard::kHullMaxKey, 3},
             {VXCard::kHullCurrentKey, 3}},
            {kCannonKeyword});
    // The words "Combat" the board's canvas holds.
    const auto combatWords = [this] {
        int words = 0;
        for (QGraphicsItem* item : mScreen->getGameCanvas()->getCanvas()->items()) {
            const auto* text = dynamic_cast<const HVTextSprite*>(item);
            words += text && text->isVisible() && text->text() == "Combat";
        }
        return words;
    };
    // F10 pressed as the turn plays out, in its first phase.
    QObject::connect(source(), &VXGameDataSource::phaseTurnChange, mScreen, [this](int phase) {
        if (phase == VXGameDataSource::kDeployPhase)
            QTest::keyClick(mScreen->getGameCanvas(), Qt::Key_F10);
    });
    int flashed = 0;
    QObject::connect(source(), &VXGameDataSource::battlePreStarted, mScreen, [&] {
        EXPECT_TRUE(source()->isSkippingToNextTurn());
        flashed += combatWords();
    });
    const int turn = mController->getTurnNumber();
    ASSERT_TRUE(playUntil([&] { return mController->getTurnNumber() > turn && ordersAwaited(); }));
    EXPECT_EQ(flashed, 1);
    EXPECT_EQ(source()->getCurrentPhase(), VXGameScreen::kPlanningPhase);
    EXPECT_EQ(combatWords(), 0);
    EXPECT_TRUE(source()->findChildren<VXPlaymatText*>("battleText").isEmpty());
}

// The battle view's background tiles by the type of the battle's system;
// a system the board does not know gets the stars.
TEST_F(BattleMatchTest, TheBattleBackgroundFollowsTheSystemsType)
{
    openMatch();
    ASSERT_NE(source(), nullptr);
    const int home = homeSystem(1);
    struct Row {
        int type;
        int systemID;
        QColor tile;
    };
    for (const Row& row : {Row{20006, home, kAsteroids}, Row{20007, home, kNebula}, Row{20003, home, QColor(0, 0, 40)},
                           Row{20007, 99999, QColor(0, 0, 40)}}) {
        source()->getStarSystem(home)->handleSetStarSystemType(home, row.type, "this_card");
        emit source()->battleStarted(row.systemID);
        HVCanvasContainer* canvas = mScreen->getBattleCanvas();
        ASSERT_NE(canvas, nullptr);
        settle();
        const QImage shown = canvas->getCanvasView()->viewport()->grab().toImage();
        EXPECT_EQ(shown.pixelColor(shown.width() / 2, 100), row.tile) << row.type << " at " << row.systemID;
        emit source()->battleEnded();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
