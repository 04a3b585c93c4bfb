#include "gamescreenmatch.h"

#include "client/kernel/vxbattledatasource.h"
#include "client/kernel/vxplaymatentity.h"
#include "client/kernel/vxplaymatsprite.h"
#include "client/kernel/vxplaymattext.h"
#include "client/ui/vxmainwindow.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/kernel/hvtextengine.h"
#include "common/all/datadirectory.h"
#include "client/widgets/vxvotinginterface.h"
#include "common/property/formatspecificdata.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvcanvassprite.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvcustommenuitem.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtextsprite.h"
#include "rules/property/vxarchetype.h"
#include "testsupport/messagecapture.h"

#include <QApplication>
#include <QPointer>
#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <algorithm>

namespace {

constexpr int32_t kGameTextKey = 630;

// The card of the definitions that explains a unit's state.
void defineStateCard(int32_t archetypeID, const std::string& title)
{
    auto archetype = std::make_unique<VXArchetype>();
    auto data = std::make_unique<FormatSpecificData>();
    data->setProperty(Archetype::kSetKey, integerValue(archetypeID / 1000000));
    data->setProperty(Archetype::kCardNumberKey, integerValue(archetypeID % 1000000));
    data->setProperty(Card::kTitleKey, stringValue(title));
    archetype->setFormatSpecificData(std::move(data));
    archetype->computeArchetypeID();
    ASSERT_EQ(archetype->getArchetypeID(), archetypeID);
    ASSERT_TRUE(ArchetypeDB::instance().addToCache(archetype.get()));
    archetype.release();
}

} // namespace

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
    // The side panel makes way for the battle.
    auto* sidePanel = mScreen->findChild<QWidget*>("displayArea");
    ASSERT_NE(sidePanel, nullptr);
    EXPECT_FALSE(sidePanel->isVisible());
    // A second start while the battle is shown fails its assertion and
    // changes nothing.
    {
        MessageCapture messages;
        emit source()->battleStarted(home);
        EXPECT_TRUE(messages.contains("NULL == this->battleDataSource"));
    }
    EXPECT_EQ(mScreen->getBattleDataSource(), battle);
    EXPECT_EQ(mScreen->getBattleCanvas(), canvas);
    settle();
    // The stars tile the battle's background where nothing else stands.
    const QImage shown = canvas->getCanvasView()->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, 100), QColor(0, 0, 40));
    EXPECT_NE(battle->getRoundBar(), nullptr);
    // The board is hidden: no card is shown on it.
    emit source()->displayCardAndWait(home, 0, home, 0, 0.2f, 5000, false);
    EXPECT_EQ(mScreen->playmatCardCount(), 0);

    emit source()->battleEnded();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mScreen->getBattleDataSource(), nullptr);
    EXPECT_EQ(mScreen->getBattleCanvas(), nullptr);
    EXPECT_EQ(mScreen->getPlayArea()->currentWidget(), mScreen->getGameCanvas());
    EXPECT_TRUE(mScreen->getGameCanvas()->isEnabled());
    EXPECT_TRUE(sidePanel->isVisible());
    // An end without a battle changes nothing.
    emit source()->battleEnded();
    EXPECT_EQ(mScreen->getPlayArea()->currentWidget(), mScreen->getGameCanvas());
}

// The battle's canvas advances by itself, so that an explosion plays its
// frames while its path follows the board's clock.
TEST_F(GameScreenMatchTest, ABattlesEffectsChangeFramesAsItsCanvasAdvances)
{
    // Each frame of the explosion in a colour of its own.
    std::map<std::string, SolidPicture> frames;
    for (int frame = 1; frame <= 80; ++frame)
        frames[QString::asprintf("explode%04d", frame).toStdString()] = {{8, 8}, QColor(3 * frame, 0, 0)};
    writePictureStore(mData.path() + "/odbs/effectimages", frames);
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("effectimages", HVPixmapFactory::kGeneralImage));
    openMatch();
    ASSERT_NE(source(), nullptr);
    const int home = homeSystem(1);
    constexpr int32_t kHumanCruiser = 101000003;
    const int cruiser = addUnit(1, home, kHumanCruiser, {})->getElementID();
    emit source()->battleStarted(home);
    emit source()->addShipToBattle(1, cruiser);
    VXBattleDataSource* battle = mScreen->getBattleDataSource();
    ASSERT_NE(battle, nullptr);
    settle();
    emit source()->entityExploded(cruiser);
    const QList<VXPlaymatSprite*> effects = battle->findChildren<VXPlaymatSprite*>();
    ASSERT_EQ(effects.size(), 1);
    const QPointer<VXPlaymatSprite> explosion = effects.front();
    ASSERT_EQ(explosion->getSprite()->rtti(), HVCanvasSprite::kRtti);
    const auto* sprite = static_cast<const HVCanvasSprite*>(explosion->getSprite());
    QPixmap first;
    ASSERT_TRUE(sprite->currentPixmap(first));
    ASSERT_FALSE(first.isNull());

    QSignalSpy advances(mScreen->getBattleCanvas()->getCanvas(), &HVCanvas::advanced);
    for (int wait = 0; wait < 50 && advances.size() < 3; ++wait)
        advances.wait(100);
    ASSERT_GE(advances.size(), 3);
    ASSERT_FALSE(explosion.isNull()) << "the explosion lasts longer than three frames";
    QPixmap now;
    ASSERT_TRUE(sprite->currentPixmap(now));
    EXPECT_GT(sprite->time(), 0.0f);
    EXPECT_NE(now.toImage(), first.toImage());
    emit source()->battleEnded();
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
    {
        MessageCapture messages;
        emit source()->votingStarted();
        EXPECT_TRUE(messages.contains("NULL == this->votingInterface"));
    }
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

// A right click on a unit in the battle view lists the unit and its states
// by the cards that explain them, leaving out a state no card explains; the
// row chosen is shown as when its card is double-clicked. An element without a board object offers
// no menu.
TEST_F(GameScreenMatchTest, ABattleUnitsMenuListsItsRelatedCardsAndShowsTheOneChosen)
{
    defineStateCard(VXPlaymatEntity::kAlertRelatedID, "On Alert");
    openMatch();
    ASSERT_NE(source(), nullptr);
    const int home = homeSystem(1);
    VXCard* scout = addUnit(1, home, 101000002, {},
                            {VXPlaymatEntity::kAlertKeyword, VXPlaymatEntity::kDisruptedKeyword});
    const int scoutID = scout->getElementID();
    emit source()->battleStarted(home);
    emit source()->addShipToBattle(1, scoutID);
    settle();
    HVCanvasContainer* canvas = mScreen->getBattleCanvas();
    ASSERT_NE(canvas, nullptr);
    HVCanvasItem* sprite = mScreen->getBattleDataSource()->spriteForElement(scoutID);
    ASSERT_NE(sprite, nullptr);
    QWidget* viewport = canvas->getCanvasView()->viewport();
    const QPoint onScout = canvas->getCanvasView()->mapFromScene(sprite->sceneBoundingRect().center());

    QSignalSpy executed(source(), &VXGameDataSource::elementExecuted);
    std::vector<std::pair<int, QString>> rows;
    QTimer::singleShot(50, [&rows, scoutID] {
        auto* menu = qobject_cast<HVPopupMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            rows.emplace_back(action->data().toInt(), menu->itemWidget(action->data().toInt())->text());
        QTest::mouseClick(menu->itemWidget(scoutID), Qt::LeftButton, {}, QPoint(5, 5));
    });
    // The context menu event of a right click on the unit.
    QContextMenuEvent click(QContextMenuEvent::Mouse, onScout, viewport->mapToGlobal(onScout));
    QApplication::sendEvent(viewport, &click);
    std::string name;
    scout->getName(name);
    EXPECT_EQ(rows, (std::vector<std::pair<int, QString>>{{scoutID, QString::fromStdString(name)},
                                                          {VXPlaymatEntity::kAlertRelatedID, "On Alert"}}));
    ASSERT_EQ(executed.count(), 1);
    EXPECT_EQ(executed.first().first().toInt(), scoutID);

    bool offered = false;
    QTimer::singleShot(50, [&offered] {
        offered = QApplication::activePopupWidget() != nullptr;
        if (offered)
            QApplication::activePopupWidget()->close();
    });
    mScreen->handleBattleElementRequestedContextMenu(99999, QPoint(10, 10));
    settle(80);
    EXPECT_FALSE(offered);
}

// While the battle is shown a fleet at its system takes the bonus of its
// player's battle leader, wherever the leader stands; once the battle is
// over the fleet's own leaders count again.
TEST_F(GameScreenMatchTest, FleetsInABattleTakeTheBattleLeadersBonusUntilItEnds)
{
    openMatch();
    ASSERT_NE(source(), nullptr);
    const int home = homeSystem(1);
    constexpr int32_t kHumanCitizen = 101000001;
    constexpr int32_t kHumanCruiser = 101000003;
    const int cruiser = addUnit(1, home, kHumanCruiser, {})->getElementID();
    // A unit at a system the board shows other than the given ones.
    const auto addElsewhere = [&](int32_t archetypeID, const std::vector<std::pair<int32_t, int32_t>>& values,
                                  const std::vector<int>& taken) {
        for (const auto& [systemID, system] : source()->starSystems()) {
            if (std::find(taken.begin(), taken.end(), systemID) != taken.end())
                continue;
            VXCard* unit = addUnit(1, systemID, archetypeID, values);
            if (source()->getEntity(unit->getElementID()))
                return unit;
        }
        return static_cast<VXCard*>(nullptr);
    };
    VXCard* leaderCard = addElsewhere(kHumanCitizen, {{VXCard::kLeadershipKey, 8}}, {home});
    ASSERT_NE(leaderCard, nullptr);
    const int leader = leaderCard->getElementID();
    const int leaderSystem = source()->getFleet(source()->getEntity(leader)->getFleetID())->getStarSystemID();
    const auto bonus = [this](int unitID) {
        return source()->getEntity(unitID)->getIntProperty(VXBattleDataSource::kLeadershipBonusKey);
    };
    ASSERT_EQ(bonus(cruiser), 0);

    emit source()->battleStarted(home);
    emit source()->addLeaderToBattle(1, leader);
    emit source()->addShipToBattle(1, cruiser);
    EXPECT_EQ(bonus(cruiser), 4);
    // A unit joining the fleet during the battle.
    const int joining = addUnit(1, home, kHumanCruiser, {})->getElementID();
    EXPECT_EQ(bonus(joining), 4);
    EXPECT_EQ(bonus(cruiser), 4);
    // Fleets elsewhere keep their own leaders.
    VXCard* away = addElsewhere(kHumanCruiser, {}, {home, leaderSystem});
    ASSERT_NE(away, nullptr);
    EXPECT_EQ(bonus(away->getElementID()), 0);

    emit source()->battleEnded();
    EXPECT_EQ(bonus(cruiser), 0);
    EXPECT_EQ(bonus(joining), 0);
    EXPECT_EQ(bonus(leader), 4);
}

// A card shown for a unit stands beside the unit's fleet, raised by half the
// fleet's picture, and the fleet's side panel is shown; a click takes it away.
TEST_F(GameScreenMatchTest, ACardShownForAUnitStandsBesideItsFleet)
{
    openMatch();
    ASSERT_NE(source(), nullptr);
    const int home = homeSystem(1);
    const int fleetID = addScout(1, home);
    VXPlaymatFleet* fleet = source()->getFleet(fleetID);
    ASSERT_NE(fleet, nullptr);
    IntegerList units;
    fleet->appendEntityIDs(units);
    ASSERT_EQ(units.size(), 1u);
    const int scoutID = units.front();
    emit source()->displayCardAndWait(home, 0, scoutID, 0, 0.2f, 5000, false);
    ASSERT_EQ(mScreen->playmatCardCount(), 1);
    EXPECT_EQ(mScreen->getDisplayedElementID(), fleetID);
    settle(300);
    auto* card = source()->findChild<VXPlaymatCard*>("playmatcard");
    ASSERT_TRUE(card && card->getCardSprite());
    QPixmap picture;
    ASSERT_TRUE(fleet->getSpritePixmap(picture));
    const QPoint anchor = fleet->getPosition() - QPoint(0, picture.height() / 2);
    const HVCanvasView* view = mScreen->getGameCanvas()->getCanvasView();
    const QRect visible(view->mapToScene(QPoint(0, 0)).toPoint(), view->viewport()->size());
    const QSize size = card->getCardImage().size();
    EXPECT_EQ(card->getCardSprite()->pos().toPoint(), VXPlaymatCard::placeBeside(anchor, size, size, visible).topLeft());

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->mapFromScene(card->getCardSprite()->sceneBoundingRect().center()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mScreen->playmatCardCount(), 0);
}

// A card shown big is the card as the card lists draw it: its frame, its
// title, its costs and its text, read from the match of the screen the main
// window shows.
TEST_F(GameScreenMatchTest, ACardShownBigShowsItsFrameTitleCostsAndText)
{
    const QColor frame(230, 220, 180);
    const QColor cost(0, 160, 0);
    std::map<std::string, SolidPicture> pieces;
    for (const char* race : {"Silica", "Android", "zz_generic"}) {
        for (const char* name : {"card_template_", "card_template_statbar_"})
            pieces[name + std::string(race)] = {VXPlaymatCard::kBigSize, frame};
    }
    for (const char* tech : {"order", "mind", "life", "cyber", "entropy"})
        pieces[std::string("icon_") + tech] = {{30, 30}, cost};
    writePictureStore(mData.path() + "/odbs/cardfaces", pieces);
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("cardfaces", HVPixmapFactory::kGeneralImage));
    setDataDirectory(VEXHALL_BUNDLED_STORES);
    HVTextEngine::instance()->initialize();
    setDataDirectory(mData.path() + "/");
    openMatch();
    ASSERT_NE(source(), nullptr);
    HVMainWindow* formerWindow = sMainWindow;
    auto window = std::make_unique<VXMainWindow>(nullptr, "mainWindow", false);
    sMainWindow = window.get();
    window->setInitialScreen(mScreen);
    window->show();

    CardList hand;
    mController->getPlayer(1)->getPlayArea()->getHand()->collectAllCards(hand);
    ASSERT_FALSE(hand.empty());
    Card* shown = hand.front();
    shown->setProperty(VXCard::kMindKey, integerValue(2));
    shown->setProperty(kGameTextKey, stringValue("Draw two cards, then discard one of them."));
    emit source()->displayCardAndWait(shown->getElementID(), 0, 0, 0, 0.0f, 5000, false);
    auto* card = source()->findChild<VXPlaymatCard*>("playmatcard");
    ASSERT_NE(card, nullptr);
    const QImage face = card->getCardImage();
    sMainWindow = formerWindow;
    delete mScreen.data();
    window.reset();
    HVTextEngine::deleteInstance();
    ASSERT_EQ(face.size(), VXPlaymatCard::kBigSize);

    // Pixels of the region in the colour, and pixels of the region in none
    // of the frame's and costs' colours: what is drawn over them.
    const auto count = [&face](const QRect& region, const std::function<bool(QColor)>& test) {
        int found = 0;
        for (int y = region.top(); y <= region.bottom(); ++y)
            for (int x = region.left(); x <= region.right(); ++x)
                found += test(face.pixelColor(x, y)) ? 1 : 0;
        return found;
    };
    const auto drawnOver = [&](QColor colour) { return colour.alpha() == 255 && colour != frame && colour != cost; };
    // The frame around the art, the title across the top, the first cost
    // below it and the card's text in its box.
    EXPECT_GT(count(QRect(0, 0, 240, 40), [&](QColor colour) { return colour == frame; }), 5000);
    EXPECT_GT(count(QRect(2, 3, 198, 14), drawnOver), 40);
    EXPECT_GT(count(QRect(4, 43, 35, 35), [&](QColor colour) { return colour == cost; }), 300);
    EXPECT_GT(count(QRect(4, 43, 35, 35), drawnOver), 10);
    EXPECT_GT(count(QRect(13, 234, 175, 134), drawnOver), 200);
}

// Before a battle "Combat" flashes above the system, red and white, three
// times, and then goes; nothing flashes for a system the board does not know.
TEST_F(GameScreenMatchTest, CombatFlashesAboveTheSystemBeforeABattle)
{
    openMatch();
    ASSERT_NE(source(), nullptr);
    emit source()->battlePreStarted(99999);
    EXPECT_EQ(source()->findChild<VXPlaymatText*>("battleText"), nullptr);

    const int home = homeSystem(1);
    emit source()->battlePreStarted(home);
    QPointer<VXPlaymatText> text = source()->findChild<VXPlaymatText*>("battleText");
    ASSERT_TRUE(text && text->getTextSprite());
    EXPECT_EQ(text->getTextSprite()->text(), "Combat");
    const QSize size = text->measureText();
    EXPECT_EQ(text->getPosition(), source()->getStarSystem(home)->getPosition() - QPoint(size.width() / 2, 60));
    // Each advance is a thirtieth of a second.
    struct Key {
        int advances;
        QColor colour;
    };
    int advanced = 0;
    for (const Key& key : {Key{12, Qt::white}, Key{24, Qt::red}, Key{36, Qt::white}, Key{48, Qt::red}}) {
        for (; advanced < key.advances; ++advanced)
            text->advance();
        EXPECT_EQ(text->getTextSprite()->color(), key.colour) << key.advances;
    }
    for (int i = 0; i < 30 && text; ++i) {
        text->advance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(text.isNull());
}
