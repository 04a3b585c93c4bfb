#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatcard.h"
#include "client/kernel/vxplaymatentity.h"
#include "client/kernel/vxplaymattext.h"
#include "client/startup/clientstartup.h"
#include "client/startup/startedclient.h"
#include "client/startup/windowgeometry.h"
#include "client/ui/vxcampaigndialog.h"
#include "client/ui/vxexitscreen.h"
#include "client/ui/vxgamescreen.h"
#include "client/ui/vxmainwindow.h"
#include "client/ui/vxmenuscreen.h"
#include "client/widgets/vxcardsprite.h"
#include "client/widgets/vxentitysprite.h"
#include "client/widgets/vxfleetdisplay.h"
#include "client/widgets/vxfleetdisplayelement.h"
#include "client/widgets/vxfleetcanvascontainer.h"
#include "common/all/animationpace.h"
#include "common/all/clock.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/game/game.h"
#include "common/state/statemachinestate.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventloop.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextengine.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvcategorylabel.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"
#include "rules/controller/vxmaincontroller.h"
#include "startedclientfixture.h"
#include "testsupport/boarddriver.h"
#include "testsupport/cuttexts.h"
#include "testsupport/bundledcontent.h"
#include "testsupport/computerseat.h"
#include "testsupport/distinctcolours.h"
#include "testsupport/handcard.h"
#include "testsupport/logdirectory.h"
#include "testsupport/messagecapture.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/qtapplication.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/temporarysettings.h"
#include "testsupport/temporaryworkingdirectory.h"
#include "testsupport/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QImage>
#include <QPointer>
#include <QStackedWidget>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kRoadTurnBound = 60;
// A road stuck on something nobody answers ends here rather than never.
constexpr int kRoadMinutesBound = 4;
constexpr int kBattleStartedAction = 20035;
constexpr int kRoundStartedAction = 20037;
// The board's picture is taken in the planning of this turn.
constexpr int kBoardShotTurn = 2;
// A list tile's title is written above its divider, in a few dozen pixels
// at least.
constexpr int kTileTitleBottom = 31;
constexpr int kTitlePixelsShown = 30;
// The card that carries one hit in a battle.
constexpr int32_t kHitCardArchetype = 100000582;
constexpr int64_t kRoadClockMilliseconds = int64_t(1760000000) * 1000;

// Counts the display actions of the two battle types on their way to the
// screens.
class BattleActions : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == HVDisplayActionEvent::kType) {
            const int type = static_cast<HVDisplayActionEvent*>(event)->displayAction()->getType();
            battles += type == kBattleStartedAction;
            rounds += type == kRoundStartedAction;
        }
        return QObject::eventFilter(watched, event);
    }

    int battles = 0;
    int rounds = 0;
};

// Where two records part: the number of the first line that differs, and
// the lines of both from there on, a few of each.
std::string firstDifference(const std::string& first, const std::string& second)
{
    std::istringstream one(first), other(second);
    std::string a, b;
    int line = 1;
    while (std::getline(one, a) && std::getline(other, b) && a == b)
        ++line;
    std::string shown = std::to_string(line) + ":\n< " + a + "\n";
    for (int more = 0; more < 4 && std::getline(one, a); ++more)
        shown += "< " + a + "\n";
    shown += "> " + b + "\n";
    for (int more = 0; more < 4 && std::getline(other, b); ++more)
        shown += "> " + b + "\n";
    return shown;
}

// What one road left behind.
struct Road
{
    bool reachedBoard = false;
    bool ended = false;
    int turn = 0;
    int battles = 0;
    int rounds = 0;
    bool battleShown = false;
    int damagedUnits = 0;
    // The most items the galaxy map showed at once for the cards that carry
    // single hits.
    int hitCardItems = 0;
    int turnsPlanned = 0;
    int fleetOrders = 0;
    int productionOrders = 0;
    int cardsPlayed = 0;
    int dialogsAnswered = 0;
    bool exitLabel = false;
    bool backAtStartMenu = false;
    bool exitScreenShown = false;
    std::string record;
    // Only the road of the screens takes their pictures.
    bool takesScreenshots = false;
    // The pictures, sounds and fonts asked for on the road that the bundled
    // content does not hold.
    std::vector<std::string> missing;
    // The screens on the way, by name.
    std::map<std::string, QImage> screenshots;
    // Where the battle's units stood in its screenshot, in the screen's
    // coordinates.
    QRect battleUnits;
    // Where the game-over box showed its text, its picture and its button,
    // in its screenshot, which the screen took of the main window.
    QRect gameOverText;
    QRect gameOverPicture;
    QRect gameOverButton;
    // The turns whose planning showed the hand, and the first hand card
    // drawn cut there, by element and point ("" for none).
    int handsLookedAt = 0;
    std::string cutHandCard;
    // The texts cut or drawn over on the battle's view and on the board at
    // the end of the match, by screen ("" for none).
    std::map<std::string, std::string> cutTexts;
};


// The client started through its start-up steps on a copy of the bundled
// data directory, on a fixed clock; a newcomer's road from the start menu
// through the first campaign's first scenario to the end of its match.
class PracticeRoadTest : public StartedClientTest
{
protected:
    void SetUp() override
    {
        StartedClientTest::SetUp();
        Clock::setFixedTime(kRoadClockMilliseconds);
        // The board's animations and holds pass without waiting: the same
        // frames and the same order, in no time.
        AnimationPace::setFactor(0.0);
    }

    static void takeScreenshot(Road& road, const char* name, QWidget& widget)
    {
        if (road.takesScreenshots)
            road.screenshots[name] = widget.grab().toImage();
    }

    // The box that tells the end of the match, once it shows, taken off the
    // screen before the board's driver answers it.
    void noteGameOverBox(VXGameScreen& screen, Road& road)
    {
        if (!road.takesScreenshots || road.screenshots.count("gameover"))
            return;
        HVGenericDialog* box = nullptr;
        for (HVGenericDialog* dialog : screen.findChildren<HVGenericDialog*>("infoBox"))
            if (dialog->isVisible())
                box = dialog;
        if (!box || !QTest::qWaitForWindowExposed(box))
            return;
        QCoreApplication::processEvents();
        QWidget& window = mClient->mainWindow();
        road.screenshots["gameover"] = screenGrab(window);
        const auto place = [&window](const QWidget* child) {
            return child ? QRect(window.mapFromGlobal(child->mapToGlobal(QPoint(0, 0))), child->size()) : QRect();
        };
        road.gameOverText = place(box->findChild<QWidget*>("textLabel"));
        road.gameOverPicture = place(box->findChild<QWidget*>("pixmapLabel"));
        HVPushButton* button = nullptr;
        for (HVPushButton* each : box->findChildren<HVPushButton*>())
            if (each->isVisible())
                button = each;
        road.gameOverButton = place(button);
    }

    static void click(QWidget* dialog, const char* button)
    {
        auto* pushButton = dialog ? dialog->findChild<HVPushButton*>(button) : nullptr;
        ASSERT_NE(pushButton, nullptr) << button;
        QTest::mouseClick(pushButton, Qt::LeftButton);
    }
    static VXCampaignDialog* shownCampaignDialog()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* dialog = qobject_cast<VXCampaignDialog*>(widget); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    // Whether the list's tile shows its title: its title's line differs from
    // the same tile rendered without the title.
    static bool showsTitle(HVCategoryLabel& tile)
    {
        const QString title = tile.title();
        const QImage shown = tile.grab().toImage();
        tile.setTitle(QString());
        tile.refresh();
        const QImage untitled = tile.grab().toImage();
        tile.setTitle(title);
        tile.refresh();
        int differing = 0;
        for (int y = 0; y < kTileTitleBottom; ++y)
            for (int x = 0; x < shown.width(); ++x)
                differing += shown.pixel(x, y) != untitled.pixel(x, y);
        return differing >= kTitlePixelsShown;
    }

    // Start menu → Campaigns → the first campaign → its first scenario →
    // Begin → the prologue's button → the board.
    VXGameScreen* openFirstScenario(Road& road)
    {
        VXMainWindow& window = mClient->mainWindow();
        auto* menu = qobject_cast<VXMenuScreen*>(window.currentScreen());
        if (!menu || !QTest::qWaitFor([&] { return menu->isDataReady(); }))
            return nullptr;
        takeScreenshot(road, "startmenu", window);
        QTest::mouseClick(menu->findChild<HVPushButton*>("campaignButton"), Qt::LeftButton);
        for (const int page : {VXCampaignDialog::kSplashPage, VXCampaignDialog::kCampaignsPage,
                               VXCampaignDialog::kScenariosPage}) {
            VXCampaignDialog* dialog = shownCampaignDialog();
            EXPECT_TRUE(dialog && dialog->getPage() == page) << page;
            if (!dialog || dialog->getPage() != page)
                return nullptr;
            if (page == VXCampaignDialog::kCampaignsPage)
                takeScreenshot(road, "campaigndialog", *dialog);
            for (HVCategoryLabel* tile : dialog->findChildren<HVCategoryLabel*>())
                EXPECT_TRUE(showsTitle(*tile)) << "the banner hides the title " << tile->title().toStdString();
            click(dialog, "rightbutton");
        }
        auto* prologue = window.findChild<HVGenericDialog*>("prologueDialog");
        EXPECT_NE(prologue, nullptr) << "the scenario's prologue comes before the board";
        if (!prologue)
            return nullptr;
        click(prologue, "rightbutton");
        // The match's record of every input, which the client keeps off,
        // from its first synch on: the match waits for the event loop.
        Game* match = Game::getCurrentGame();
        EXPECT_NE(match, nullptr) << "Begin starts the match";
        if (!match)
            return nullptr;
        match->setLoggingEnabled(true);
        if (!QTest::qWaitFor([&] { return qobject_cast<VXGameScreen*>(window.currentScreen()) != nullptr; }))
            return nullptr;
        return qobject_cast<VXGameScreen*>(window.currentScreen());
    }

    // Waits until the board reaches what the test waits for, the board's
    // dialogs answered on the way, for a minute at most.
    static bool waitAnswering(BoardDriver& driver, const std::function<bool()>& reached)
    {
        return QTest::qWaitFor(
            [&] {
                if (reached())
                    return true;
                driver.answerDialogs();
                return false;
            },
            60000);
    }

    // A unit shown in the rows of a fleet's side panel, where its row's view
    // shows it.
    struct PanelUnit
    {
        HVCanvasView* view = nullptr;
        QPoint at;
        int32_t id = 0;
    };

    // The side panel of the fleet opened, the first unit its rows show that
    // the test takes; id 0 when they show none.
    static PanelUnit panelUnit(VXGameScreen& screen, int fleetID, const std::function<bool(int32_t)>& takes)
    {
        screen.changeElementDisplay(fleetID);
        QCoreApplication::sendPostedEvents();
        PanelUnit found;
        auto* panel = qobject_cast<VXFleetDisplay*>(screen.getElementDisplay());
        if (!panel)
            return found;
        for (VXFleetDisplayElement* row : panel->findChildren<VXFleetDisplayElement*>()) {
            HVCanvasView* view = row->getUnitCanvas()->getCanvasView();
            for (QGraphicsItem* item : view->scene()->items()) {
                const auto* sprite = dynamic_cast<const HVCanvasItem*>(item);
                const int32_t id = sprite ? sprite->getElementIndex() : 0;
                if (!found.id && id != 0 && item->isVisible() && takes(id))
                    found = {view, view->mapFromScene(item->sceneBoundingRect().center()), id};
            }
        }
        return found;
    }

    // Ships and personas of the match below their full hull.
    static void noteDamage(std::set<int32_t>& damaged)
    {
        auto* game = dynamic_cast<VXMainController*>(Game::getCurrentGame());
        if (!game)
            return;
        CardList cards;
        game->collectAllCards(cards);
        for (Card* card : cards) {
            auto* unit = static_cast<VXCard*>(card);
            if ((unit->isCardType(VXCard::kShipType) || unit->isCardType(VXCard::kPersonaType))
                && unit->getAttributeValue(VXCard::kHullCurrentKey, nullptr)
                < unit->getAttributeValue(VXCard::kHullMaxKey, nullptr))
                damaged.insert(unit->getElementID());
        }
    }

    // The items of the galaxy map that stand for a card carrying one hit:
    // such a card is the rules' own and has nothing to show a player.
    static int hitCardItems(VXGameScreen& screen)
    {
        Game* game = screen.getGameDataSource()->getGame();
        int shown = 0;
        for (QGraphicsItem* item : screen.getGameCanvas()->getCanvas()->items()) {
            const auto* canvasItem = dynamic_cast<const HVCanvasItem*>(item);
            const auto* card = canvasItem && item->isVisible()
                                   ? dynamic_cast<Card*>(game->getPlayElement(canvasItem->getElementIndex()))
                                   : nullptr;
            if (card && card->getArchetypeID() == kHitCardArchetype)
                ++shown;
        }
        return shown;
    }

    // The battle's view once its units stand on it, and where they stand.
    static void noteBattleShown(VXGameScreen& screen, Road& road)
    {
        if (road.battleShown || screen.getPlayArea()->currentWidget() != screen.getBattleCanvas())
            return;
        HVCanvasView* view = screen.getBattleCanvas()->getCanvasView();
        QRect units;
        for (QGraphicsItem* item : view->scene()->items()) {
            if (dynamic_cast<VXEntitySprite*>(item) && item->isVisible())
                units |= view->mapFromScene(item->sceneBoundingRect()).boundingRect();
        }
        units &= view->viewport()->rect();
        if (units.isEmpty())
            return;
        road.battleShown = true;
        road.cutTexts["battle"] = allCutTexts(screen);
        road.battleUnits = QRect(view->viewport()->mapTo(&screen, units.topLeft()), units.size());
        takeScreenshot(road, "battle", screen);
    }

    // The start menu's Exit: the exit screen, once it is laid out.
    bool leaveThroughTheExitScreen(Road& road)
    {
        VXMainWindow& window = mClient->mainWindow();
        QTest::mouseClick(window.currentScreen()->findChild<HVPushButton*>("exitButton"), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return qobject_cast<VXExitScreen*>(window.currentScreen()) != nullptr; }))
            return false;
        QCoreApplication::sendPostedEvents();
        takeScreenshot(road, "exit", window);
        return true;
    }

    static std::string currentStateName(Game& game)
    {
        const StateMachineState* state = topStateOf(game);
        return state ? state->getStateName() : "no state";
    }

    // The hand as it shows in planning: every card's face covers its left
    // edge from top to bottom (the later cards of the row lie on the right
    // of the one before), and the top-most one its right edge too, with no
    // spot of the hand's black background showing through. The left edge is
    // looked at on the face's border, left of the text box, where the card
    // writes its words in black. The first card that does not, or "".
    static std::string cutHandCard(VXGameScreen& screen)
    {
        HVCanvasView* hand = screen.getHandContainer()->getCanvasView();
        const QImage shown = hand->viewport()->grab().toImage();
        std::vector<HVCanvasItem*> sprites;
        for (QGraphicsItem* item : hand->scene()->items(Qt::AscendingOrder))
            if (auto* card = dynamic_cast<VXCardSprite*>(item); card && card->isVisible())
                sprites.push_back(card);
        for (HVCanvasItem* sprite : sprites) {
            const QRect card = hand->mapFromScene(sprite->sceneBoundingRect()).boundingRect();
            std::vector<int> columns{card.left() + 3};
            if (sprite == sprites.back())
                columns.push_back(card.right() - 8);
            for (const int x : columns)
                for (int y = card.top() + 20; y < card.bottom() - 20; y += 8)
                    if (!shown.rect().contains(x, y) || shown.pixelColor(x, y) == QColor(Qt::black))
                        return "card " + std::to_string(sprite->getElementIndex()) + " at " + std::to_string(x - card.left()) + ", "
                               + std::to_string(y - card.top());
        }
        return "";
    }

    // The road to the end of the match, taking the screens' pictures on the
    // way or not.
    Road playRoad(bool takesScreenshots = false)
    {
        Road road;
        road.takesScreenshots = takesScreenshots;
        mBattleActions.battles = mBattleActions.rounds = 0;
        mClient = startClient(QString::fromStdString(mData.path()));
        // At the size the window starts with on a desktop: on the offscreen
        // screen, smaller than that, it starts on the whole screen, which the
        // platform tells the window once its events are handled.
        QWidget& window = mClient->mainWindow();
        QCoreApplication::processEvents();
        window.showNormal();
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window.resize(WindowGeometry::kStartWidth, WindowGeometry::kStartHeight);
        VXGameScreen* screen = openFirstScenario(road);
        if (!screen)
            return road;
        road.reachedBoard = screen->getGameDataSource() && screen->getGameDataSource()->getGame();
        if (!road.reachedBoard)
            return road;
        VXGameDataSource* source = screen->getGameDataSource();
        VXGame* game = source->getGame();
        // The last filter installed sees the display actions first, before
        // the board's filters take them.
        mSink.installEventFilter(&mBattleActions);
        BoardDriver driver(*screen);
        std::set<int32_t> damaged;
        HVPushButton* go = screen->getGoButton();
        const auto exitShown = [go] { return go->text() == "Exit" && go->isEnabled(); };
        // After the end the board still shows what the last turn did, then
        // Go reads Exit.
        QElapsedTimer played;
        played.start();
        const QPointer<VXGameScreen> board(screen);
        // A battle is looked at whenever its canvas changes while it is shown:
        // at the pace 0 it may start and end between two passes of the loop.
        QStackedWidget* playArea = screen->getPlayArea();
        QObject::connect(playArea, &QStackedWidget::currentChanged, screen, [&road, screen, playArea] {
            HVCanvasContainer* battle = screen->getBattleCanvas();
            if (!battle || playArea->currentWidget() != battle)
                return;
            QObject::connect(battle->getCanvas(), &QGraphicsScene::changed, battle,
                             [&road, screen] { noteBattleShown(*screen, road); });
        });
        while (board && !(game->isGameOver() && exitShown()) && game->getTurnNumber() <= kRoadTurnBound) {
            if (played.elapsed() > kRoadMinutesBound * 60 * 1000) {
                ADD_FAILURE() << "the road stands still in turn " << game->getTurnNumber() << " in "
                              << currentStateName(*game);
                break;
            }
            noteDamage(damaged);
            road.hitCardItems = std::max(road.hitCardItems, hitCardItems(*screen));
            const bool planning =
                source->getCurrentPhase() == VXGameDataSource::kPlanningPhase && !source->isUIInteractionDisabled();
            if (planning && road.handsLookedAt < game->getTurnNumber() && road.cutHandCard.empty()) {
                road.handsLookedAt = game->getTurnNumber();
                road.cutHandCard = cutHandCard(*screen);
            }
            if (!road.screenshots.count("board") && game->getTurnNumber() == kBoardShotTurn
                && source->getCurrentPhase() == VXGameDataSource::kPlanningPhase && !source->isUIInteractionDisabled())
                takeScreenshot(road, "board", mClient->mainWindow());
            if (!driver.step())
                QTest::qWait(5);
        }
        if (!board) {
            ADD_FAILURE() << "the board went away before the match ended: " << mLogs.read("hv_error.log");
            return road;
        }
        noteDamage(damaged);
        road.ended = game->isGameOver();
        if (road.ended) {
            // The board at rest: a card still shown big is taken away, as a
            // click on it takes it, and the last turn's floating texts go.
            for (VXPlaymatCard* card : source->findChildren<VXPlaymatCard*>())
                card->handleDone(true);
            EXPECT_TRUE(QTest::qWaitFor([source] {
                return source->findChildren<VXPlaymatText*>().isEmpty() && source->findChildren<VXPlaymatCard*>().isEmpty();
            }));
            road.cutTexts["end"] = allCutTexts(*screen);
            noteGameOverBox(*screen, road);
        }
        road.turn = game->getTurnNumber();
        road.exitLabel = exitShown();
        road.battles = mBattleActions.battles;
        road.rounds = mBattleActions.rounds;
        road.damagedUnits = static_cast<int>(damaged.size());
        road.turnsPlanned = driver.turnsPlanned();
        road.fleetOrders = driver.fleetOrders();
        road.productionOrders = driver.productionOrders();
        road.cardsPlayed = driver.cardsPlayed();
        road.dialogsAnswered = driver.dialogsAnswered();
        if (road.exitLabel) {
            QTest::mouseClick(go, Qt::LeftButton);
            road.backAtStartMenu = QTest::qWaitFor(
                [&] { return qobject_cast<VXMenuScreen*>(mClient->mainWindow().currentScreen()) != nullptr; });
        }
        if (road.backAtStartMenu)
            road.exitScreenShown = leaveThroughTheExitScreen(road);
        // Every picture asked for on the way, up to the exit screen, is
        // either in the stores or among the missing names.
        road.missing = missingContent();
        stopClient();
        // The record, once the match has stopped.
        const std::string name = "hv_game_" + std::to_string(VXMainController::kMatchID) + ".log";
        road.record = mWorkingDirectory.read(name);
        QFile::remove(QString::fromStdString(mWorkingDirectory.path(name)));
        return road;
    }

    TemporaryLogDirectory mLogs;
    TemporaryWorkingDirectory mWorkingDirectory;
    BattleActions mBattleActions;
};

// The newcomer's whole game: the board's driver answers the dialogs, plays
// cards of its hand, queues units and sends its fleets at the computer's
// home world, pressing Go each turn; at least one battle is fought and
// shown, a unit loses hull, the match ends within the bound, Go then reads
// Exit and brings back the start menu, whose Exit shows the exit screen.
// Every picture, sound and font asked for on the way is in the bundled
// content, none stood in for by another. On the same clock a second road
// plays the same record.
TEST_F(PracticeRoadTest, ANewcomerPlaysTheFirstScenarioToItsEndAndComesBackToTheStartMenu)
{
    const Road first = playRoad();
    ASSERT_TRUE(first.reachedBoard);
    EXPECT_TRUE(first.ended) << "turn " << first.turn;
    EXPECT_LE(first.turn, kRoadTurnBound);
    EXPECT_GE(first.turnsPlanned, 1);
    EXPECT_GE(first.productionOrders, 1);
    EXPECT_GE(first.fleetOrders, 1);
    EXPECT_GE(first.cardsPlayed, 1);
    EXPECT_GE(first.dialogsAnswered, 1) << "the research choices are answered through their dialog";
    EXPECT_GE(first.handsLookedAt, 2);
    EXPECT_EQ(first.cutHandCard, "") << "a hand card drawn cut in the planning of turn " << first.handsLookedAt;
    const std::map<std::string, std::string> wholeTexts{{"battle", ""}, {"end", ""}};
    EXPECT_EQ(first.cutTexts, wholeTexts) << "texts cut or drawn over on the battle's view or the board at the end";
    EXPECT_NE(first.record.find("changeProduction\t1\t"), std::string::npos) << "the build editor's order";
    EXPECT_NE(first.record.find("setWaypointForFleet\t1\t"), std::string::npos) << "a fleet's order";
    EXPECT_NE(first.record.find("cardPlayed\t1\t"), std::string::npos) << "a card of the hand played";
    EXPECT_EQ(first.record.find("# listItemSelected returned false!"), std::string::npos);
    EXPECT_GE(first.battles, 1);
    EXPECT_GE(first.rounds, first.battles);
    EXPECT_TRUE(first.battleShown);
    EXPECT_GE(first.damagedUnits, 1);
    EXPECT_EQ(first.hitCardItems, 0) << "the cards of single hits are shown on the galaxy map";
    EXPECT_TRUE(first.exitLabel);
    EXPECT_TRUE(first.backAtStartMenu);
    EXPECT_TRUE(first.exitScreenShown) << "the start menu's Exit shows the exit screen";
    std::string missing;
    for (const std::string& name : first.missing)
        missing += name + "\n";
    EXPECT_TRUE(first.missing.empty()) << first.missing.size() << " missing from the bundled content:\n" << missing;

    const Road second = playRoad();
    EXPECT_EQ(second.turn, first.turn);
    EXPECT_TRUE(second.record == first.record)
        << "the records of the same clock differ from line " << firstDifference(first.record, second.record);
}

// A volley played on the player's own home fleet in the first planning: in
// the deploy phase the board's status line shows what its shots ask for,
// the count of shots left filled in; each shot is answered by a click on a
// ship of the fleet panel, which takes the damage, and the turn goes on to
// the next planning.
TEST_F(PracticeRoadTest, AVolleyOnTheOwnFleetAsksForEachShotAndTheTurnGoesOnOnceTheyAreFired)
{
    Road road;
    mClient = startClient(QString::fromStdString(mData.path()));
    VXGameScreen* screen = openFirstScenario(road);
    ASSERT_NE(screen, nullptr);
    VXGameDataSource* source = screen->getGameDataSource();
    VXGame* game = source->getGame();
    BoardDriver driver(*screen);
    const auto waitFor = [&driver](const std::function<bool()>& reached) { return waitAnswering(driver, reached); };
    ASSERT_TRUE(waitFor([&] { return source->getCurrentPhase() == VXGameDataSource::kPlanningPhase && driver.awaitsOrders(); }));

    // The volley of two shots, taken into the hand from the deck where the
    // shuffle left it.
    const int me = source->getMyPlayerID();
    PlayerPlayArea* area = game->getPlayer(me)->getPlayArea();
    Card* volley = handCard(*area, [](const std::string& name) { return name == "Crystal Volley II"; });
    ASSERT_NE(volley, nullptr);
    ASSERT_TRUE(waitFor([&] { return screen->getHandDataSource()->spriteForElement(volley->getElementID()) != nullptr; }));

    IntegerList fleets;
    source->getStarSystem(static_cast<VXPlayer*>(game->getPlayer(me))->getHomePlanetID())->getFleetsOfPlayer(me, fleets);
    int homeFleet = 0;
    for (const int fleetID : fleets) {
        const VXPlaymatFleet* fleet = source->getFleet(fleetID);
        if (!homeFleet && fleet && fleet->getSprite() && fleet->getSprite()->isVisible())
            homeFleet = fleetID;
    }
    ASSERT_NE(homeFleet, 0) << "the home fleet shows on the map";
    ASSERT_TRUE(driver.playCardOn(volley->getElementID(), homeFleet));
    ASSERT_TRUE(waitFor([&] { return driver.awaitsOrders(); }));
    QTest::mouseClick(screen->getGoButton(), Qt::LeftButton);

    auto* status = screen->findChild<QTextEdit*>("gameStatus");
    ASSERT_NE(status, nullptr);
    // The first shot's prompt tells how many the volley fires; each next one
    // tells one fewer.
    ASSERT_TRUE(waitFor([&] { return !source->targetChoiceIDs().empty(); }))
        << "the deploy phase waits in " << currentStateName(*game);
    const QRegularExpressionMatch first =
        QRegularExpression("^Choose a ship to take 1 damage \\(shots left: (\\d+)\\)\\.$").match(status->toPlainText());
    ASSERT_TRUE(first.hasMatch()) << "the status line reads \"" << status->toPlainText().toStdString() << "\"";
    const int shots = first.captured(1).toInt();
    ASSERT_EQ(shots, 2) << "the second volley fires two shots";
    for (int left = shots; left >= 1; --left) {
        SCOPED_TRACE(left);
        ASSERT_TRUE(waitFor([&] { return !source->targetChoiceIDs().empty(); }))
            << "the deploy phase waits in " << currentStateName(*game);
        EXPECT_EQ(source->getCurrentPhase(), VXGameDataSource::kDeployPhase);
        // The last shot's prompt reads as the first's: no "1 shots".
        const QString prompt = QString("Choose a ship to take 1 damage (shots left: %1).").arg(left);
        EXPECT_EQ(status->toPlainText(), prompt);
        // The prompt is drawn: the status line's white text on its black.
        QCoreApplication::processEvents();
        EXPECT_TRUE(status->isVisible());
        const QImage shown = status->viewport()->grab().toImage();
        int lit = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                lit += qGray(shown.pixel(x, y)) > 128;
        EXPECT_GE(lit, 40) << "the prompt is not drawn";

        // A click on a ship of the home fleet in the fleet panel.
        const PanelUnit offered = panelUnit(*screen, homeFleet, [source](int32_t id) {
            const IntegerList& ids = source->targetChoiceIDs();
            return std::find(ids.begin(), ids.end(), id) != ids.end();
        });
        const int32_t ship = offered.id;
        HVCanvasView* units = offered.view;
        const QPoint at = offered.at;
        ASSERT_NE(ship, 0) << "no ship of the choice shows in the fleet panel";
        const auto strength = [&] {
            auto* unit = static_cast<VXCard*>(game->getPlayElement(ship));
            return unit->getAttributeValue(VXCard::kShieldsCurrentKey, nullptr)
                   + unit->getAttributeValue(VXCard::kHullCurrentKey, nullptr);
        };
        const int32_t before = strength();
        QTest::mouseClick(units->viewport(), Qt::LeftButton, {}, at);
        EXPECT_NE(status->toPlainText(), prompt) << "the answered prompt stays";
        EXPECT_EQ(strength(), before - 1) << "the shot missed its ship";
    }
    // The deploy phase ends and the next planning comes.
    EXPECT_TRUE(waitFor([&] {
        return game->getTurnNumber() == 2 && source->getCurrentPhase() == VXGameDataSource::kPlanningPhase;
    })) << "the turn stands still in " << currentStateName(*game);
    EXPECT_FALSE(status->toPlainText().contains("Choose a ship")) << status->toPlainText().toStdString();
}

// Two ship cards of the hand dropped in the first planning on a ship of the
// home fleet's side panel: each drop plays its card on the ship and leaves
// no target choice open on the board, and no warning that a choice failed
// is written, neither when the board shows the card's target on the ship
// nor on a click on the ship afterwards, as a player looks at it. Once
// the turn has run the cards' hull and shields are the ship's, maxima and
// current values, in the match, on the board and in its tip, and its row
// draws its current values.
TEST_F(PracticeRoadTest, ShipCardsDroppedOnAShipOfTheSidePanelLeaveNoTargetChoiceOpen)
{
    Road road;
    mClient = startClient(QString::fromStdString(mData.path()));
    VXGameScreen* screen = openFirstScenario(road);
    ASSERT_NE(screen, nullptr);
    VXGameDataSource* source = screen->getGameDataSource();
    VXGame* game = source->getGame();
    BoardDriver driver(*screen);
    const auto waitFor = [&driver](const std::function<bool()>& reached) { return waitAnswering(driver, reached); };
    ASSERT_TRUE(waitFor([&] { return source->getCurrentPhase() == VXGameDataSource::kPlanningPhase && driver.awaitsOrders(); }));
    const int me = source->getMyPlayerID();
    PlayerPlayArea* area = game->getPlayer(me)->getPlayArea();
    IntegerList fleets;
    source->getStarSystem(static_cast<VXPlayer*>(game->getPlayer(me))->getHomePlanetID())->getFleetsOfPlayer(me, fleets);
    ASSERT_FALSE(fleets.empty());
    HVCanvasView* hand = screen->getHandContainer()->getCanvasView();
    MessageCapture messages;
    std::string record;
    // The ship the first card is dropped on, and its maxima before.
    int32_t plated = 0;
    int32_t hullBefore = 0;
    int32_t shieldsBefore = 0;
    for (const std::string title : {"Crystal Shield Lattice I", "Crystal Hull Plating I"}) {
        SCOPED_TRACE(title);
        Card* card = handCard(*area, [&title](const std::string& name) { return name == title; });
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(waitFor([&] { return screen->getHandDataSource()->spriteForElement(card->getElementID()) != nullptr; }));
        const PanelUnit target = panelUnit(*screen, fleets.front(), [game](int32_t id) {
            const auto* unit = dynamic_cast<VXCard*>(game->getPlayElement(id));
            return unit && unit->isCardType(VXCard::kShipType);
        });
        const int32_t ship = target.id;
        HVCanvasView* units = target.view;
        const QPoint at = target.at;
        ASSERT_NE(ship, 0) << "no ship shows in the home fleet's panel";
        if (!plated) {
            plated = ship;
            auto* unit = dynamic_cast<VXCard*>(game->getPlayElement(ship));
            ASSERT_NE(unit, nullptr);
            hullBefore = unit->getAttributeValue(VXCard::kHullMaxKey, nullptr);
            shieldsBefore = unit->getAttributeValue(VXCard::kShieldsMaxKey, nullptr);
        }
        EXPECT_EQ(ship, plated);
        HVCanvasItem* sprite = screen->getHandDataSource()->spriteForElement(card->getElementID());
        hand->ensureVisible(sprite);
        const QPoint start = hand->mapFromScene(sprite->sceneBoundingRect().center());
        const QPoint drop = hand->viewport()->mapFromGlobal(units->viewport()->mapToGlobal(at));
        QTest::mousePress(hand->viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(hand->viewport(), start + QPoint(12, 12));
        QTest::mouseMove(hand->viewport(), drop + QPoint(1, 1));
        QTest::mouseMove(hand->viewport(), drop);
        QTest::mouseRelease(hand->viewport(), Qt::LeftButton, {}, drop);
        // Nothing is answered on the board from here on but by the click.
        ASSERT_TRUE(QTest::qWaitFor([&] { return driver.awaitsOrders(); }, 60000));
        // The display actions the pump handed on so far reach the board.
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(source->targetChoiceIDs().empty()) << "the drop answered the card's target";
        QTest::mouseClick(units->viewport(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return driver.awaitsOrders(); }, 60000));
        record += "cardSelected\t1\t" + std::to_string(ship) + "\n";
    }
    EXPECT_FALSE(messages.contains("game->cardSelected failed"));
    const std::string played = mWorkingDirectory.read("hv_game_" + std::to_string(VXMainController::kMatchID) + ".log");
    std::string selected;
    for (size_t at = played.find("cardSelected\t1\t"); at != std::string::npos; at = played.find("cardSelected\t1\t", at + 1))
        selected += played.substr(at, played.find('\n', at) + 1 - at);
    EXPECT_EQ(selected, record) << "each card is played on the ship it was dropped on";

    // Once the turn has run, the two cards' effects are the ship's: its
    // shields' and hull's maxima one higher in the match and on the board,
    // its current values with them, and the ship's row in the fleet's panel
    // draws the ship's current values.
    QTest::mouseClick(screen->getGoButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] {
        return game->getTurnNumber() == 2 && source->getCurrentPhase() == VXGameDataSource::kPlanningPhase
               && driver.awaitsOrders();
    }));
    auto* ship = dynamic_cast<VXCard*>(game->getPlayElement(plated));
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->getAttributeValue(VXCard::kHullMaxKey, nullptr), hullBefore + 1);
    EXPECT_EQ(ship->getAttributeValue(VXCard::kShieldsMaxKey, nullptr), shieldsBefore + 1);
    const VXPlaymatEntity* shown = source->getEntity(plated);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getIntProperty(VXCard::kHullMaxKey), hullBefore + 1);
    EXPECT_EQ(shown->getIntProperty(VXCard::kShieldsMaxKey), shieldsBefore + 1);
    const PanelUnit row = panelUnit(*screen, shown->getFleetID(), [plated](int32_t id) { return id == plated; });
    ASSERT_NE(row.view, nullptr);
    const VXEntitySprite* sprite = nullptr;
    for (QGraphicsItem* item : row.view->scene()->items())
        if (const auto* each = dynamic_cast<const VXEntitySprite*>(item); each && each->getElementIndex() == plated)
            sprite = each;
    ASSERT_NE(sprite, nullptr);
    QStringList written;
    for (const auto& line : sprite->writtenTexts())
        written.append(line.text);
    EXPECT_EQ(written, QStringList{shown->getExtraText()});
    // The hull and shields the cards add are the ship's own: it stays whole,
    // and the tip gives one value each.
    const QString tip = sprite->toolTipText();
    for (const auto& [label, current, maximum] :
         {std::tuple{"Hull: %1\n", VXCard::kHullCurrentKey, VXCard::kHullMaxKey},
          std::tuple{"Shields: %1\n", VXCard::kShieldsCurrentKey, VXCard::kShieldsMaxKey}}) {
        EXPECT_EQ(ship->getAttributeValue(current, nullptr), ship->getAttributeValue(maximum, nullptr));
        EXPECT_TRUE(tip.contains(QString::fromLatin1(label).arg(ship->getAttributeValue(maximum, nullptr))))
            << tip.toStdString();
    }
}

// In an X server (CTest runs this case as test_startup_screens under Xvfb)
// the screens on the road, written beside the test's output, show their
// pictures: the start menu's backdrop and buttons, the campaign dialog's
// page, the galaxy with its systems in planning, the battle's view; at the
// end of the match the game-over box, as the screen shows it, its text,
// its picture and its button's face drawn, nothing of the road missing
// from the bundled content.
TEST_F(PracticeRoadTest, UnderXTheScreensOfTheRoadShowTheirPictures)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "taken in an X server: ctest -R test_startup_screens";
    const Road road = playRoad(true);
    ASSERT_TRUE(road.reachedBoard);
    ASSERT_TRUE(road.battleShown);
    EXPECT_TRUE(road.ended) << "turn " << road.turn;
    for (const char* name : {"startmenu", "campaigndialog", "board", "battle"}) {
        SCOPED_TRACE(name);
        const auto shot = road.screenshots.find(name);
        ASSERT_NE(shot, road.screenshots.end());
        const QImage& image = shot->second;
        EXPECT_TRUE(saveScreenshot(image, QString("road_") + name));
        // The campaign dialog's picture heads its page, the battle's units
        // stand on its view; the others fill the middle.
        const std::string shotName = name;
        const QRect pictured =
            shotName == "campaigndialog" ? QRect(image.width() / 8, image.height() / 8, image.width() * 3 / 4, image.height() / 5)
            : shotName == "battle"       ? road.battleUnits
                                         : QRect(image.width() / 4, image.height() / 4, image.width() / 2, image.height() / 2);
        EXPECT_GE(distinctColours(image, pictured), 16) << "the picture is blank there";
    }
    const auto gameOver = road.screenshots.find("gameover");
    ASSERT_NE(gameOver, road.screenshots.end()) << "the match ends with its game-over box";
    const QImage& box = gameOver->second;
    EXPECT_TRUE(saveScreenshot(box, "road_gameover"));
    const struct {
        const char* area;
        QRect place;
        int colours;
    } areas[] = {{"text", road.gameOverText, kTextColours},
                 {"picture", road.gameOverPicture, 16},
                 {"button", road.gameOverButton, kTextColours}};
    for (const auto& area : areas) {
        EXPECT_FALSE(area.place.isEmpty()) << area.area;
        EXPECT_GE(distinctColours(box, area.place), area.colours) << "the game-over box's " << area.area << " is blank";
    }
    EXPECT_TRUE(road.missing.empty()) << road.missing.size() << " missing from the bundled content, the first "
                                      << (road.missing.empty() ? "" : road.missing.front());
}

} // namespace
