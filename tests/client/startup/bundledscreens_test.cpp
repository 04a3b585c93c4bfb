#include "client/kernel/vxbattledatasource.h"
#include "client/kernel/vxcarddatasourcehelper.h"
#include "client/kernel/vxfleetdatasource.h"
#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatcard.h"
#include "client/kernel/vxplaymatcombatroundbar.h"
#include "client/kernel/vxplaymatedge.h"
#include "client/kernel/vxplaymatentity.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/kernel/vxplaymatplayer.h"
#include "client/kernel/vxplaymatsummary.h"
#include "client/startup/clientstartup.h"
#include "client/startup/windowgeometry.h"
#include "client/ui/vxcollectionmanagerscreen.h"
#include "client/ui/vxexitscreen.h"
#include "client/ui/vxgamescreen.h"
#include "client/ui/vxmainwindow.h"
#include "client/ui/vxmenuscreen.h"
#include "client/widgets/vxbuildeditor.h"
#include "client/widgets/vxelementdisplay.h"
#include "client/widgets/vxfleetdisplay.h"
#include "client/widgets/vxgalaxydisplay.h"
#include "client/widgets/vxfleetdisplayelement.h"
#include "client/widgets/vxnavtabbar.h"
#include "client/widgets/vxplayerinfopanel.h"
#include "client/widgets/vxstarsystemdisplay.h"
#include "client/widgets/vxpopuphistorydialog.h"
#include "client/widgets/vxpowerplaydialog.h"
#include "client/widgets/vxtechslider.h"
#include "client/widgets/vxtextdialog.h"
#include "client/widgets/vxvoterlistview.h"
#include "client/widgets/vxvoterlistviewitem.h"
#include "client/widgets/vxvotingcategory.h"
#include "client/widgets/vxvotinginterface.h"
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/animationpace.h"
#include "common/all/clock.h"
#include "common/all/propertyset.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/game/containmenttype.h"
#include "common/game/playerplayarea.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvcmcarddatasource.h"
#include "common/kernel/hvdatasourcehelper.h"
#include "common/kernel/hvlaunchservice.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvstyle.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/textcleaning.h"
#include "common/node/expressiontreenode.h"
#include "common/node/nodekey.h"
#include "common/property/action.h"
#include "common/property/archetypedb.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"
#include "common/ui/hvgenericdialog.h"
#include "common/property/collectionitem.h"
#include "common/rules/rulesetdata.h"
#include "common/ui/hvpreferencesdialog.h"
#include "common/widgets/hvbindercanvascontainer.h"
#include "common/widgets/hvbinderinfoboxsprite.h"
#include "common/widgets/hvbuttonsprite.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvcategorylabel.h"
#include "common/widgets/hvcategorylist.h"
#include "common/widgets/hvcardsprite.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvcustommenuitem.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvpicklistdialog.h"
#include "common/widgets/hvpixmapsprite.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvstaticcard.h"
#include "common/widgets/hvtabbar.h"
#include "common/widgets/hvtextsprite.h"
#include "common/widgets/hvtextedit.h"
#include "common/widgets/hvtiplabel.h"
#include "common/widgets/hvtipmanager.h"
#include "common/widgets/hvtooltip.h"
#include "rules/controller/vxmaincontroller.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"
#include "startedclientfixture.h"
#include "testsupport/boarddriver.h"
#include "testsupport/cuttexts.h"
#include "testsupport/distinctcolours.h"
#include "testsupport/handcard.h"
#include "testsupport/values.h"
#include "testsupport/screenshot.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QLayout>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The campaign's first scenario.
constexpr const char* kScenarioStore = "campaign1_1";
// The player's account, which owns a copy of each card below.
constexpr int kAccount = 4711;
// Both races' units, the Silica's first deck cards and the Android's.
constexpr int kOwnedRanges[][2] = {{101000001, 101000012}, {1000001, 1000010}, {2000001, 2000010}};
// A Silica cruiser: its tip shows its costs, hull, shields and weapons.
constexpr int kTippedCard = 101000005;
// A Silica deck card that costs order and life.
constexpr int kCostlyCard = 1000002;
// The research pictures of Order, which the scenario's popups show.
constexpr const char* kPopupPicture = "100000170";
// A volley's question to the player, as the match asks it.
constexpr const char* kTargetPrompt = "Choose a ship to take 1 damage (shots left: 2).";
// A Silica purge (Crystal Purge I), whose pick list names a ship design.
constexpr int kPurgeCard = 1000041;

// What a screen showed: the widget to render and the areas of it, in its
// own coordinates, where a picture stands.
struct Shown
{
    QWidget* widget = nullptr;
    std::vector<QRect> pictured;
};

// A rectangle of the child, in the coordinates of the widget it stands in.
QRect placeOf(const QWidget& child, const QWidget& within)
{
    return QRect(child.mapTo(&within, QPoint(0, 0)), child.size());
}

// What a card's pick list asks, as the card's effect in the bundled data
// gives it: its title and its options; empty when the card has none.
struct PickListQuestion
{
    QString title;
    QStringList options;
};

PickListQuestion pickListOf(int32_t archetypeID)
{
    Archetype* card = ArchetypeDB::instance().getArchetype(archetypeID);
    ActionList plays;
    if (card)
        card->getPlayActions(plays);
    RuleSetData* effect = plays.empty() ? nullptr : plays.front()->getRuleSet();
    ExpressionTreeNode* pick = effect ? effect->getExpressionTree() : nullptr;
    if (!pick)
        return {};
    const IntValueMap& values = pick->getNodeKeyMap();
    if (!values.contains(kTargetTextKey) || !values.contains(kValueDataListKey))
        return {};
    PickListQuestion question{QString::fromStdString(values.at(kTargetTextKey)->getValueAsString()), {}};
    for (const std::string& option : values.at(kValueDataListKey)->getValueAsStringList())
        question.options << QString::fromStdString(option);
    return question;
}

// The pixels of the area that are a bright yellow.
int yellowPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += qRed(pixel) > 200 && qGreen(pixel) > 160 && qBlue(pixel) < 120;
        }
    return count;
}

// The client started on a copy of the bundled data, as the player starts
// it, and the screens the practice road does not reach built directly on
// it: each screen asks for its pictures, fonts and sounds, and shows them.
class BundledScreensTest : public StartedClientTest
{
protected:
    void SetUp() override
    {
        StartedClientTest::SetUp();
        mClient = startClient(QString::fromStdString(mData.path()));
        auto* menu = qobject_cast<VXMenuScreen*>(mClient->mainWindow().currentScreen());
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isDataReady(); }));
        mFormerAccount = HVSettings::getAccountID();
        HVSettings::setAccountID(kAccount);
        storeOwnedCards();
    }
    void TearDown() override
    {
        HVToolTip::hide();
        mHistory.reset();
        mGame.reset();
        StartedClientTest::TearDown();
        HVSettings::setAccountID(mFormerAccount);
    }

    // The account's collection, as the server sends it to a player who
    // logged in: a copy of each card of the ranges.
    static void storeOwnedCards()
    {
        auto* collection = new CollectionData;
        collection->setCollectionID(std::to_string(kAccount));
        collection->setCollectionName("Binder");
        collection->setCollectionType(kOnlineCollection);
        for (const auto& [first, last] : kOwnedRanges) {
            for (int card = first; card <= last; ++card) {
                ASSERT_NE(ArchetypeDB::instance().getArchetype(card), nullptr) << card;
                collection->itemFor(card).addInstance(card, 1);
            }
        }
        ASSERT_TRUE(CollectionDB::instance()->cacheAndSave(collection));
        CollectionDB::instance()->releaseCollection(collection);
    }

    VXMainWindow& window() const { return mClient->mainWindow(); }

public:
    // The screens, each opened as the client opens it, and where they show
    // pictures. A screen of the navigator, laid out in the main window; the icons and
    // bars of its filter panel's tech sliders stand on pictures.
    Shown showScreen(int screenId)
    {
        HVChangeScreenEvent::send(screenId);
        settle();
        QWidget* screen = window().currentScreen();
        Shown shown{screen, {}};
        for (const VXTechSlider* slider : screen->findChildren<VXTechSlider*>())
            shown.pictured.push_back(placeOf(*slider, *screen));
        EXPECT_EQ(shown.pictured.size(), 5u);
        return shown;
    }

    // The start menu, shown again as the navigator shows it when another
    // screen stands.
    Shown startMenu()
    {
        if (!qobject_cast<VXMenuScreen*>(window().currentScreen())) {
            HVChangeScreenEvent::send(VXMainWindow::kMenuScreen);
            settle();
        }
        return {window().currentScreen(), {}};
    }

    // The shown top-level window of that name, or null.
    static QWidget* shownWindow(const char* name)
    {
        for (QWidget* each : QApplication::topLevelWidgets())
            if (each->objectName() == name && each->isVisible())
                return each;
        return nullptr;
    }

    static void click(QWidget* button)
    {
        ASSERT_NE(button, nullptr);
        click(button, button->rect().center());
    }
    static void click(QWidget* widget, const QPoint& at)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        settle();
    }

    // The campaign dialog's page, reached from the start menu as the player
    // reaches it: Campaigns, then the page's right-hand button as many times
    // (Campaigns, Begin, Begin); the last Begin opens the first scenario's
    // prologue.
    QWidget* campaignPage(int presses)
    {
        for (const char* name : {"campaignDialog", "prologueDialog"})
            while (QWidget* open = shownWindow(name))
                open->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        click(startMenu().widget->findChild<HVPushButton*>("campaignButton"));
        QWidget* page = shownWindow("campaignDialog");
        for (int press = 0; press < presses && page; ++press) {
            click(page->findChild<HVPushButton*>("rightbutton"));
            page = shownWindow(press == 2 ? "prologueDialog" : "campaignDialog");
        }
        return page;
    }

    Shown campaignGames() { return {campaignPage(0), {}}; }
    Shown campaigns() { return {campaignPage(1), {}}; }
    Shown scenarios() { return {campaignPage(2), {}}; }
    Shown prologue() { return {campaignPage(3), {}}; }

    // The exit screen, as the start menu's Exit shows it, with its three
    // links' pictures.
    Shown exitScreen()
    {
        click(startMenu().widget->findChild<HVPushButton*>("exitButton"));
        QWidget* screen = window().currentScreen();
        std::vector<QRect> links;
        for (const char* link : {"palsterLogo", "hvpLogo", "vexhallLink"}) {
            const QWidget* label = screen ? screen->findChild<QWidget*>(link) : nullptr;
            EXPECT_NE(label, nullptr) << link;
            if (label)
                links.push_back(placeOf(*label, *screen));
        }
        return {screen, links};
    }

    // The look at the difficulty menu of the scenarios' page, opened by a
    // press on its drop-down; it runs in the menu's own loop, which then
    // ends. A menu that never opened leaves the look to die with the test
    // instead of running in the next one.
    static void lookAtDifficultyMenu(QWidget* page, const std::function<void(HVPopupMenu&)>& look)
    {
        ASSERT_NE(page, nullptr);
        auto* difficulty = page->findChild<HVDropDownButton*>("diffDrop");
        ASSERT_NE(difficulty, nullptr);
        bool looked = false;
        QObject guard;
        QTimer::singleShot(0, &guard, [&] {
            if (HVPopupMenu* menu = difficulty->popup(); menu && menu->isVisible()) {
                look(*menu);
                looked = true;
                menu->close();
            }
        });
        QTest::mousePress(difficulty, Qt::LeftButton, {}, difficulty->rect().center());
        QTest::mouseRelease(difficulty, Qt::LeftButton, {}, difficulty->rect().center());
        EXPECT_TRUE(looked) << "no menu shown";
    }

    Shown deckBuilder() { return showScreen(VXMainWindow::kDeckBuilderScreen); }
    Shown collectionManager() { return showScreen(VXMainWindow::kCollectionScreen); }

    Shown preferences()
    {
        HVPreferencesDialog* dialog = window().showPreferences();
        settle();
        const QWidget* avatar = dialog->findChild<QWidget*>("avatarLabel");
        EXPECT_NE(avatar, nullptr);
        return {dialog, {avatar ? placeOf(*avatar, *dialog) : QRect()}};
    }

    Shown cardToolTip() { return cardToolTip(kTippedCard); }

    // A card of the collection, its tip shown where the pointer rests on it.
    Shown cardToolTip(int tipped)
    {
        auto* screen = qobject_cast<VXCollectionManagerScreen*>(collectionManager().widget);
        EXPECT_NE(screen, nullptr);
        HVCMCardDataSource* cards = screen ? screen->onlineDataSource() : nullptr;
        HVCardRep* card = cards ? cards->getRepForDataID(tipped) : nullptr;
        EXPECT_NE(card, nullptr);
        if (!card)
            return {};
        // A spot of the binder's, where the card lies; the binder owns it.
        auto* spot = new QWidget(screen->binderContainer());
        spot->setGeometry(0, 0, 100, 100);
        spot->show();
        window().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
        HVToolTip::showNow(spot, QRect(40, 40, 20, 20), cards->getHelper()->toolTipText(card->getElementID(), 0),
                           QRect(-1, -1, -1, -1), QRect(-1, -1, -1, -1));
        QTest::mouseMove(spot, QPoint(50, 50));
        EXPECT_TRUE(QTest::qWaitFor([] { return HVTipManager::instance()->isLabelShown(); }));
        return {HVTipManager::instance()->label(), {}};
    }

    // The main window at the size it starts with on a desktop: the offscreen
    // screen is smaller than a desktop's.
    bool atStartSize()
    {
        window().resize(WindowGeometry::kStartWidth, WindowGeometry::kStartHeight);
        settle();
        return window().size() == QSize(WindowGeometry::kStartWidth, WindowGeometry::kStartHeight);
    }

    // The campaign's first scenario started as its dialog starts it, its
    // board shown in the main window at its start size.
    VXGameScreen* shownBoard()
    {
        if (!atStartSize())
            return nullptr;
        AnimationPace::setFactor(0.0);
        // The campaign is played offline.
        HVSettings::setAccountID(0);
        // The board's data source owns the match once it is shown.
        auto* match = new VXMainController;
        match->loadTutorialDB(kScenarioStore);
        EXPECT_TRUE(match->startGame());
        VXGameScreen* board = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            board = qobject_cast<VXGameScreen*>(window().currentScreen());
            return board && board->getGameDataSource() && board->getGameDataSource()->getGame();
        }));
        return board;
    }

    // The shown board played by the board's driver up to its first planning.
    // The main window made the active one, so that the pointer's moves and
    // the keys reach the board.
    void activateWindow()
    {
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }

    VXGameScreen* planningBoard()
    {
        VXGameScreen* board = shownBoard();
        if (!board)
            return nullptr;
        BoardDriver driver(*board);
        VXGameDataSource* source = board->getGameDataSource();
        IntegerList players;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            if (!driver.step())
                QTest::qWait(5);
            players.clear();
            source->collectPlayerIDs(players, true, true);
            return players.size() == 2 && source->getCurrentPhase() == VXGameDataSource::kPlanningPhase;
        }, 60000));
        // The planning's own questions (the first turn's research) answered,
        // the board waits for the player's orders.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !driver.answerDialogs() && driver.awaitsOrders(); }, 60000));
        settle();
        return board;
    }

    // The board played by the driver from one turn's planning to the next
    // turn's, where it waits for the player's orders; false when that is
    // not reached.
    static bool nextPlanning(VXGameScreen& board, BoardDriver& driver)
    {
        VXGameDataSource* source = board.getGameDataSource();
        const VXGame* match = source->getGame();
        const int turn = match->getTurnNumber();
        const bool reached = QTest::qWaitFor([&] {
            if (!driver.step())
                QTest::qWait(5);
            return match->getTurnNumber() > turn && source->getCurrentPhase() == VXGameDataSource::kPlanningPhase
                   && !driver.answerDialogs() && driver.awaitsOrders();
        }, 120000);
        settle();
        return reached;
    }

    // The board of the first planning on a fixed clock whose deal gives the
    // hand cards played on ships and systems, with the cards of that hand;
    // null when the board is not reached.
    VXGameScreen* modificationsBoard(CardList& held)
    {
        Clock::setFixedTime(int64_t(1760000000) * 1000);
        VXGameScreen* board = planningBoard();
        if (board) {
            VXGameDataSource* source = board->getGameDataSource();
            source->getGame()->getPlayer(source->getMyPlayerID())->getPlayArea()->getHand()->collectAllCards(held);
        }
        return board;
    }

    // The player's scout's fleet, sent to a neighbour of its system, so
    // that its row says where and when; 0 when it cannot be sent. The
    // scout's: the home world's platform never leaves it, nor does the
    // citizen alone at the council's system.
    static int fleetOnItsWay(VXGameDataSource& source)
    {
        const auto* player = dynamic_cast<const VXPlayer*>(source.getGame()->getPlayer(source.getMyPlayerID()));
        const int32_t scout = player ? player->getScoutArchetypeID() : 0;
        int ownFleet = 0;
        for (const auto& [fleetID, fleet] : source.fleets()) {
            IntegerList units;
            fleet->appendEntityIDs(units);
            for (const int unitID : units) {
                const auto* unit = dynamic_cast<const VXCard*>(source.getGame()->getPlayElement(unitID));
                if (fleet->getOwnerID() == source.getMyPlayerID() && unit && unit->getArchetypeID() == scout)
                    ownFleet = fleetID;
            }
        }
        EXPECT_NE(ownFleet, 0) << "the campaign's player starts with a scout";
        VXPlaymatFleet* fleet = source.getFleet(ownFleet);
        int neighbour = 0;
        for (const auto& [laneID, lane] : source.jumpLanes()) {
            const VXPlaymatNode* ends[] = {lane->getStartNode(), lane->getEndNode()};
            if (!fleet || !ends[0] || !ends[1])
                continue;
            for (int end = 0; end < 2; ++end)
                if (ends[end]->getElementID() == fleet->getStarSystemID())
                    neighbour = ends[1 - end]->getElementID();
        }
        if (neighbour == 0)
            return 0;
        source.handleWaypointSet(ownFleet, neighbour);
        EXPECT_TRUE(QTest::qWaitFor([fleet, neighbour] { return fleet->getDestinationSystemID() == neighbour; }));
        return ownFleet;
    }

    // The board of the campaign's first planning with the council's vote
    // page opened on it as a vote opens it.
    Shown councilVote()
    {
        VXGameScreen* board = planningBoard();
        if (!board)
            return {};
        board->handleVotingStarted();
        settle();
        EXPECT_NE(board->getVotingInterface(), nullptr);
        Shown shown{board, {}};
        for (const VXVotingCategory* category : board->findChildren<VXVotingCategory*>())
            shown.pictured.push_back(placeOf(*category, *board));
        EXPECT_EQ(shown.pictured.size(), 6u) << "three categories of each of the two players";
        return shown;
    }

    // The scenario's prologue and a turn's popup with its picture, as the
    // match records them.
    Shown scenarioHistory()
    {
        mGame = std::make_unique<VXGame>();
        ValueData& history = mGame->getInfoBoxMessages();
        history.ensureIntValueMap();
        const struct {
            int key;
            const char* text;
            const char* picture;
        } popups[] = {{VXPopupHistoryDialog::kPrologueKey, "The Android fleets gather at the council's system.", kPopupPicture},
                      {3, "Your research is done.", nullptr}};
        for (const auto& each : popups) {
            auto popup = std::make_unique<ValueData>();
            popup->ensureIntValueMap();
            const ValueData text = stringValue(each.text);
            popup->setIntValueMapEntry(3, &text);
            if (each.picture) {
                const ValueData picture = stringValue(each.picture);
                popup->setIntValueMapEntry(5, &picture);
            }
            auto list = std::make_unique<ValueData>();
            list->ensureValueDataList();
            list->getValueAsValueDataList().push_back(std::move(popup));
            history.getValueAsIntValueMap()[each.key] = std::move(list);
        }
        mHistory = std::make_unique<VXPopupHistoryDialog>(&window(), nullptr);
        mHistory->setAttribute(Qt::WA_DeleteOnClose, false);
        mHistory->setGame(mGame.get());
        mHistory->buildFrame();
        mHistory->show();
        settle();
        return {mHistory.get(), {placeOf(*mHistory->pictureLabel(), *mHistory)}};
    }

protected:
    // The screen rendered and written beside the test's output: nothing it
    // asked for is missing since the last screen, no picture of it plain.
    void checkShown(const char* name, const Shown& shown)
    {
        ASSERT_NE(shown.widget, nullptr);
        ASSERT_TRUE(shown.widget->isVisible());
        const QImage image = shown.widget->grab().toImage();
        EXPECT_TRUE(saveScreenshot(image, QString("bundled_") + name));
        std::string missing;
        for (const std::string& picture : missingContent())
            if (mReported.insert(picture).second)
                missing += picture + "\n";
        EXPECT_EQ(missing, "");
        for (const QRect& area : shown.pictured)
            EXPECT_GE(distinctColours(image, area), 16) << "a plain field at " << area.x() << "," << area.y();
    }

    // The screen's picture of what was shown, written beside the test's
    // output as screen_<name>.png: nothing asked for is missing, each
    // picture and each text drawn where it stands.
    void checkOnScreen(const char* name, const Shown& shown, const std::vector<QRect>& texts)
    {
        ASSERT_TRUE(shown.widget->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.widget->window()));
        settle();
        const QImage image = screenGrab(*shown.widget);
        EXPECT_TRUE(saveScreenshot(image, QString("screen_") + name));
        const std::vector<std::string> missing = missingContent();
        EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first " << (missing.empty() ? "" : missing.front());
        for (const QRect& area : shown.pictured)
            EXPECT_GE(distinctColours(image, area), 16) << "a plain field at " << area.x() << "," << area.y();
        for (const QRect& area : texts)
            EXPECT_GE(distinctColours(image, area), kTextColours) << "no text drawn at " << area.x() << "," << area.y();
    }

    // The hand as the board shows it, written beside the test's output as
    // bundled_hand_<name>.png: each card inside the hand's view and drawn
    // there as it draws alone, no part of it under another card, and no
    // scroll bar.
    void expectHandCardsWhole(VXGameScreen& board, const char* name)
    {
        settle();
        const HVCardDataSource* hand = board.getHandDataSource();
        const HVCanvasView* view = board.getHandContainer()->getCanvasView();
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << "the cards wider than the hand";
        QWidget* viewport = view->viewport();
        const QImage drawn = viewport->grab().toImage();
        EXPECT_TRUE(saveScreenshot(drawn, QString("bundled_hand_") + name));
        std::vector<int> cards;
        board.getHandDataSource()->getLayoutElementIDs(cards);
        ASSERT_FALSE(cards.empty());
        const QList<QGraphicsItem*> items = board.getHandContainer()->getCanvas()->items();
        for (const int card : cards) {
            SCOPED_TRACE(card);
            const HVCanvasItem* sprite = hand->spriteForElement(card);
            ASSERT_NE(sprite, nullptr);
            const QRect place = sprite->getViewportRect();
            EXPECT_TRUE(viewport->rect().contains(place)) << place.x() << "," << place.y() << " " << place.width();
            EXPECT_GE(distinctColours(drawn, place), 16) << "the card's face";
            std::vector<QGraphicsItem*> others;
            for (QGraphicsItem* item : items) {
                const auto* each = dynamic_cast<const HVCanvasItem*>(item);
                if (each && each->getElementIndex() != card && item->isVisible())
                    others.push_back(item);
            }
            for (QGraphicsItem* item : others)
                item->hide();
            const QImage alone = viewport->grab().toImage();
            for (QGraphicsItem* item : others)
                item->show();
            EXPECT_TRUE(drawn.copy(place) == alone.copy(place)) << "another card drawn over it";
        }
    }

    // Scouts of the player enter play at the system, as units enter play,
    // and are each split off into a fleet of their own as the player splits
    // them; the fleets, once the match has formed them all (empty when it
    // did not).
    static std::set<int> scoutFleets(VXGameDataSource& source, int systemID, int count)
    {
        auto* match = dynamic_cast<VXMainController*>(source.getGame());
        const VXPlaymatNode* node = source.getStarSystem(systemID);
        const int archetype = node ? node->getBuildQueueArchetypeID(VXBuildEditor::kScoutQueueKey) : 0;
        auto* system = match ? dynamic_cast<VXCard*>(match->getPlayElement(systemID)) : nullptr;
        auto* player = match ? dynamic_cast<VXPlayer*>(match->getPlayer(source.getMyPlayerID())) : nullptr;
        EXPECT_NE(archetype, 0);
        if (archetype == 0 || !system || !player)
            return {};
        std::vector<int> scouts;
        for (int made = 0; made < count; ++made) {
            auto* unit = new VXCard;
            unit->addCardToGameForPlayer(match, player->getPlayerID());
            unit->setArchetypeID(archetype);
            unit->moveTo(player->getDeploymentLimbo(), kPlayAreaContainmentType);
            unit->setInPlay(true);
            unit->moveToElement(system);
            settle();
            scouts.push_back(unit->getElementID());
        }
        const auto formed = [&source, &scouts] {
            std::set<int> fleets;
            for (const int scout : scouts)
                if (const VXPlaymatEntity* unit = source.getEntity(scout))
                    fleets.insert(unit->getFleetID());
            return fleets;
        };
        for (const int scout : scouts)
            source.handleMoveEntityToFleet(scout, -1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return formed().size() == scouts.size(); }));
        return formed().size() == scouts.size() ? formed() : std::set<int>{};
    }

    static void settle()
    {
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
    }

    // Where the item is drawn in the view's viewport.
    static QRect onView(const HVCanvasView& view, const HVCanvasItem& item)
    {
        return view.mapFromScene(item.sceneBoundingRect()).boundingRect();
    }

    // The pointer taken off the view's marks (to its bottom edge) until no
    // tip shows, then rested on the item's middle: whether a tip came.
    static bool pointAt(const HVCanvasView& view, const HVCanvasItem& item)
    {
        QWidget* viewport = view.viewport();
        HVTipManager* manager = HVTipManager::instance();
        QTest::mouseMove(viewport, QPoint(viewport->width() / 2, viewport->height() - 5));
        EXPECT_TRUE(QTest::qWaitFor([manager] { return !manager->isLabelShown(); }));
        QTest::mouseMove(viewport, view.mapFromScene(QRectF(item.getRect()).center()));
        return QTest::qWaitFor([manager] { return manager->isLabelShown(); }, 5 * HVTipManager::kWakeUpDelay);
    }

    static std::string describe(const QRect& place)
    {
        return std::to_string(place.x()) + "," + std::to_string(place.y()) + " " + std::to_string(place.width()) + "x"
               + std::to_string(place.height());
    }

    static const HVCanvasView& boardView(const VXGameDataSource& source)
    {
        return *source.getCanvasContainer()->getCanvasView();
    }

    // Where each star system's picture is drawn in the board's view, by
    // element id; the black hole is not among them.
    static std::map<int, QRect> systemPlaces(const VXGameDataSource& source)
    {
        std::map<int, QRect> places;
        for (const auto& [id, system] : source.starSystems())
            if (!system->isSystemType(VXPlaymatNode::kBlackHoleType) && system->getSprite())
                places[id] = onView(boardView(source), *system->getSprite());
        return places;
    }

    static int councilSystem(const VXGameDataSource& source)
    {
        for (const auto& [id, system] : source.starSystems())
            if (system->isSystemType(VXPlaymatNode::kVexhallType))
                return id;
        return 0;
    }

    static int homeSystem(const VXGameDataSource& source)
    {
        for (const auto& [id, system] : source.starSystems())
            if (system->getOwnerID() == source.getMyPlayerID())
                return id;
        return 0;
    }

    // What the board draws over the map at the view's edges: the map's
    // frame with its boxes, the player panels and the black hole, where
    // each is drawn in the view.
    static std::vector<QRect> boardOverlays(const VXGameDataSource& source)
    {
        std::set<int> elements{VXPlaymatSummary::kSummaryElementID};
        for (const auto& [id, system] : source.starSystems())
            if (system->isSystemType(VXPlaymatNode::kBlackHoleType))
                elements.insert(id);
        IntegerList players;
        source.collectPlayerIDs(players, true, true);
        for (const int player : players)
            if (const VXPlaymatPlayer* panel = source.getPlayerByPlayerID(player))
                elements.insert(panel->getElementID());
        std::vector<QRect> overlays;
        for (QGraphicsItem* item : source.getCanvasContainer()->getCanvas()->items()) {
            const auto* each = dynamic_cast<const HVCanvasItem*>(item);
            if (each && each->isVisible() && elements.count(each->getElementIndex()))
                overlays.push_back(onView(boardView(source), *each));
        }
        return overlays;
    }

    // The black hole's picture stands in the view's lower right corner.
    static void expectBlackHoleInTheCorner(const VXGameDataSource& source)
    {
        const HVCanvasItem* hole = nullptr;
        for (const auto& [id, system] : source.starSystems())
            if (system->isSystemType(VXPlaymatNode::kBlackHoleType))
                hole = system->getSprite();
        ASSERT_NE(hole, nullptr);
        ASSERT_TRUE(hole->isVisible());
        const QRect place = onView(boardView(source), *hole);
        const QPoint corner = boardView(source).viewport()->rect().bottomRight();
        EXPECT_LE((place.bottomRight() - corner).manhattanLength(), 3)
            << "the black hole at " << describe(place) << ", the view's corner at " << corner.x() << "," << corner.y();
    }

    std::unique_ptr<VXGame> mGame;
    std::unique_ptr<VXPopupHistoryDialog> mHistory;
    // What the screens checked so far asked for and the stores lack.
    std::set<std::string> mReported;
    int mFormerAccount = 0;
};

// Each screen, rendered on the bundled data, finds every picture, font and
// sound it asks for, and shows a picture, not a plain stand-in, where it
// places one.
TEST_F(BundledScreensTest, EveryScreenFindsAndShowsItsPictures)
{
    const struct {
        const char* name;
        Shown (BundledScreensTest::*open)();
    } screens[] = {
        {"cardtooltip", &BundledScreensTest::cardToolTip},
        {"scenariohistory", &BundledScreensTest::scenarioHistory},
        {"deckbuilder", &BundledScreensTest::deckBuilder},
        {"collectionmanager", &BundledScreensTest::collectionManager},
        {"preferences", &BundledScreensTest::preferences},
        {"prologue", &BundledScreensTest::prologue},
        // Last: the exit screen takes the start menu's place.
        {"exit", &BundledScreensTest::exitScreen},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        checkShown(screen.name, (this->*screen.open)());
    }
}

// Whether the picture stands whole somewhere in the image: each of its
// opaque pixels at the same place of one spot.
bool holdsPicture(const QImage& image, const QImage& picture)
{
    for (int top = 0; top + picture.height() <= image.height(); ++top)
        for (int left = 0; left + picture.width() <= image.width(); ++left) {
            bool whole = true;
            for (int y = 0; y < picture.height() && whole; ++y)
                for (int x = 0; x < picture.width() && whole; ++x)
                    whole = qAlpha(picture.pixel(x, y)) < 255 || image.pixel(left + x, top + y) == picture.pixel(x, y);
            if (whole)
                return true;
        }
    return false;
}

// A deck card's tip writes each of its costs with its tech's symbol, the
// picture the cost's markup names, not the number alone.
TEST_F(BundledScreensTest, ACardsTipShowsItsCostsWithTheirTechsSymbols)
{
    const Shown tip = cardToolTip(kCostlyCard);
    ASSERT_NE(tip.widget, nullptr);
    const QImage image = tip.widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(saveScreenshot(image, "bundled_cardtooltip_costs"));
    for (const char* symbol : {"text_icon_order", "text_icon_life"}) {
        SCOPED_TRACE(symbol);
        QPixmap picture;
        ASSERT_TRUE(HVPaintUtils::getPixmap(symbol, 0, picture));
        EXPECT_TRUE(holdsPicture(image, picture.toImage().convertToFormat(QImage::Format_ARGB32)));
    }
}

// The collection manager shown as the client first shows it, at the one
// size it is laid out at: its binder lays out the page of the set shown
// (the Silica's first deck cards) and draws each card inside the binder's
// card area, at the scale the page's grid fits it.
TEST_F(BundledScreensTest, TheCollectionBinderDrawsItsPageAtTheSizeItIsFirstShownAt)
{
    auto* screen = qobject_cast<VXCollectionManagerScreen*>(collectionManager().widget);
    ASSERT_NE(screen, nullptr);
    HVBinderCanvasContainer* binder = screen->binderContainer();
    ASSERT_TRUE(binder->isVisible());
    const QImage image = binder->grab().toImage();
    const QRect area = binder->cardArea();
    ASSERT_FALSE(area.isEmpty());
    EXPECT_GE(distinctColours(image, binder->pageSprite()->sceneBoundingRect().toRect()), 16) << "the binder's page";
    std::vector<int> page;
    screen->onlineDataSource()->pageElementIDs(page);
    EXPECT_EQ(page.size(), std::size_t(kOwnedRanges[1][1] - kOwnedRanges[1][0] + 1));
    const HVCanvasView* view = binder->getCanvasView();
    for (const int element : page) {
        SCOPED_TRACE(element);
        const HVCanvasItem* card = screen->onlineDataSource()->spriteForElement(element);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->isVisible());
        const QRect drawn =
            view->mapFromScene(card->sceneBoundingRect()).boundingRect().translated(view->mapTo(binder, QPoint(0, 0)));
        EXPECT_TRUE(area.contains(drawn)) << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();
        EXPECT_NEAR(drawn.width(), 120 * binder->cardScale(), 2);
        EXPECT_GE(distinctColours(image, drawn), 16) << "the card drawn";
    }
}

// The binder's info boxes on the bundled pictures: each box's minus and
// plus stand on its plain field, none over a row's word or number, which
// are drawn beside them.
TEST_F(BundledScreensTest, TheBindersInfoBoxesDrawTheirButtonsBesideTheirTexts)
{
    auto* screen = qobject_cast<VXCollectionManagerScreen*>(collectionManager().widget);
    ASSERT_NE(screen, nullptr);
    HVBinderCanvasContainer* binder = screen->binderContainer();
    QWidget* viewport = binder->getCanvasView()->viewport();
    std::vector<HVButtonSprite*> buttons;
    std::vector<const HVBinderInfoBoxSprite*> boxes;
    for (QGraphicsItem* item : binder->getCanvas()->items()) {
        const auto* box = dynamic_cast<const HVBinderInfoBoxSprite*>(item);
        if (!box || !box->isVisible())
            continue;
        boxes.push_back(box);
        std::vector<QRect> taken;
        for (const int id : {HVBinderInfoBoxSprite::kOwnedMinus, HVBinderInfoBoxSprite::kOwnedPlus,
                             HVBinderInfoBoxSprite::kWantMinus, HVBinderInfoBoxSprite::kWantPlus}) {
            HVButtonSprite* button = box->button(id);
            if (!button->isVisible())
                continue;
            const QRect place = button->getViewportRect();
            EXPECT_TRUE(box->getViewportRect().contains(place)) << "button " << id << " on its box";
            for (const QRect& other : taken)
                EXPECT_FALSE(other.intersects(place)) << "button " << id << " over another";
            taken.push_back(place);
            buttons.push_back(button);
        }
    }
    ASSERT_FALSE(boxes.empty());
    ASSERT_FALSE(buttons.empty());
    const QImage drawn = viewport->grab().toImage();
    for (HVButtonSprite* button : buttons)
        button->hide();
    const QImage bare = viewport->grab().toImage();
    for (HVButtonSprite* button : buttons)
        button->show();
    for (const HVButtonSprite* button : buttons) {
        const QRect place = button->getViewportRect();
        SCOPED_TRACE(std::to_string(place.x()) + "," + std::to_string(place.y()));
        EXPECT_GE(distinctColours(drawn, place), 3) << "the button's face";
        EXPECT_LE(distinctColours(bare, place), 2) << "a text under the button";
    }
    for (const HVBinderInfoBoxSprite* box : boxes) {
        const QRect place = box->getViewportRect();
        // The rows' words at the box's left, their numbers at its right.
        const QRect words(place.topLeft(), QSize(place.width() / 4, place.height()));
        const QRect numbers(QPoint(place.right() - place.width() / 5, place.top()), place.bottomRight());
        EXPECT_GE(distinctColours(drawn, words), kTextColours) << "the words";
        EXPECT_GE(distinctColours(drawn, numbers), kTextColours) << "the numbers";
    }
}

// Each of the shell's screens and dialogs, opened as the client opens it in
// the main window at the size it starts with on a desktop, on the bundled
// pictures and faces: every one-line text of its labels, buttons, tabs,
// panel titles and list tiles is whole, on every page of its tabs, and
// within its window.
TEST_F(BundledScreensTest, NoTextOfTheShellsScreensIsCutOff)
{
    ASSERT_TRUE(atStartSize());
    const struct {
        const char* name;
        Shown (BundledScreensTest::*open)();
        // The one-line texts it shows at least.
        int texts;
    } screens[] = {
        // Six buttons.
        {"start menu", &BundledScreensTest::startMenu, 6},
        // The title on its plate and two buttons; the campaigns' and
        // scenarios' pages a tile each more, the scenarios' the difficulty's
        // label and drop-down too; the prologue and the history their title
        // and buttons.
        {"campaign games", &BundledScreensTest::campaignGames, 3},
        {"campaigns", &BundledScreensTest::campaigns, 4},
        {"scenarios", &BundledScreensTest::scenarios, 6},
        {"prologue", &BundledScreensTest::prologue, 3},
        {"scenario history", &BundledScreensTest::scenarioHistory, 2},
        // Buy Now and Exit.
        {"exit screen", &BundledScreensTest::exitScreen, 2},
        // The filter panel's and the containers' labels, buttons and tabs.
        {"deck builder", &BundledScreensTest::deckBuilder, 20},
        {"collection manager", &BundledScreensTest::collectionManager, 15},
        // Four tabs and three buttons beside the first page's labels.
        {"preferences", &BundledScreensTest::preferences, 18},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        const Shown shown = (this->*screen.open)();
        ASSERT_NE(shown.widget, nullptr);
        ASSERT_TRUE(shown.widget->isVisible());
        int checked = 0;
        EXPECT_EQ(cutTexts(*shown.widget, checked), "");
        EXPECT_GE(checked, screen.texts);
        // Each page of a tabbed panel, its tab clicked.
        for (HVTabBar* tabs : shown.widget->findChildren<HVTabBar*>()) {
            for (int index = 0; index < tabs->count() && tabs->isVisible(); ++index) {
                SCOPED_TRACE(tabs->labelText(index).toStdString());
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->labelRect(index).center());
                settle();
                EXPECT_EQ(tabs->currentIndex(), index);
                EXPECT_EQ(cutTexts(*shown.widget, checked), "");
            }
        }
    }
    // The difficulty's menu, opened by a press on the scenarios' page.
    std::string menuCut = "no menu shown";
    int rows = 0;
    lookAtDifficultyMenu(scenarios().widget, [&](HVPopupMenu& menu) { menuCut = cutTexts(menu, rows); });
    EXPECT_EQ(menuCut, "");
    EXPECT_GE(rows, 4) << "Ensign, Lieutenant, Captain and Admiral";
}

// Another player's profile with a personal message, under the client's
// style, skin and faces: every text of the dialog is whole, and the
// message's view shows the dialog's own background behind its text; the
// screenshot is written as bundled_user_info.png for a look.
TEST_F(BundledScreensTest, TheUserInfoShowsThePersonalMessageOnTheDialogsBackground)
{
    AccountRegistry::instance()->findOrCreate(20)->setName("Ann");
    PropertySet profile;
    profile.setProperty(4040, integerValue(1650));
    profile.setProperty(4038, stringValue("Back after the league final."));
    DisplayAction action(75);
    action.addArg(20);
    action.addArg(profile);
    window().showUserInfo(action);
    settle();
    auto* message = window().findChild<HVTextEdit*>("personalMessage");
    ASSERT_NE(message, nullptr);
    QWidget* dialog = message->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    int checked = 0;
    EXPECT_EQ(cutTexts(*dialog, checked), "");
    EXPECT_GE(checked, 2) << "the head and the message's label";
    const QImage shown = dialog->grab().toImage();
    EXPECT_TRUE(saveScreenshot(shown, "bundled_user_info"));
    const QPoint below = message->viewport()->mapTo(dialog, message->viewport()->rect().bottomRight() - QPoint(4, 4));
    message->hide();
    const QImage behind = dialog->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(below)), QColor(behind.pixel(below)));
    dialog->close();
}

// The start menu's six buttons fill the row the menu makes for them: no
// field of the row's black beside them wider than the gaps between them,
// and a face at the row's right end.
TEST_F(BundledScreensTest, TheStartMenusButtonsFillTheirRow)
{
    ASSERT_TRUE(atStartSize());
    QWidget* menu = startMenu().widget;
    ASSERT_NE(menu, nullptr);
    const QWidget* row = menu->findChild<QWidget*>("buttonParent");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->layout(), nullptr);
    const QImage image = menu->grab().toImage();
    EXPECT_TRUE(saveScreenshot(image, "bundled_startmenu"));
    const QRect place = placeOf(*row, *menu);
    const auto blackColumn = [&](int x) {
        for (int y = place.top(); y <= place.bottom(); ++y)
            if (image.pixel(x, y) != qRgb(0, 0, 0))
                return false;
        return true;
    };
    int run = 0;
    int widest = 0;
    for (int x = place.left(); x <= place.right(); ++x) {
        run = blackColumn(x) ? run + 1 : 0;
        widest = std::max(widest, run);
    }
    EXPECT_LE(widest, row->layout()->spacing()) << "a field of black in the row of " << place.width();
    EXPECT_FALSE(blackColumn(place.right())) << "black right of Exit";
}

// The campaign dialog's help button wears its face whole: a question mark
// on a face as high as the button, beside the close button.
TEST_F(BundledScreensTest, TheCampaignDialogsHelpButtonShowsAQuestionMark)
{
    ASSERT_TRUE(atStartSize());
    QWidget* dialog = campaignGames().widget;
    ASSERT_NE(dialog, nullptr);
    auto* help = dialog->findChild<HVPushButton*>("helpbutton");
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->isVisible());
    EXPECT_EQ(help->facePixmap().height(), help->height()) << "the face cut by its button";
    const QImage image = help->grab().toImage();
    // The mark's pale strokes inside the face's rim.
    const QRect inside = QRect(QPoint(0, 0), help->facePixmap().size()).adjusted(3, 3, -3, -3) & image.rect();
    int pale = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            pale += qRed(pixel) > 220 && qGreen(pixel) > 220 && qBlue(pixel) > 220;
        }
    EXPECT_GE(pale, 6) << "no mark on the face";
}

// On a desktop that opens no page, the campaign dialog's "?" and the
// board's Help and Web Site tabs, each pressed, say so in a notice in
// front of the window pressed in, titled by what it tells, no "Error", as that window's own, with the page's
// address and the path of the help page, which the player may open by
// hand; the box writes its text whole. OK closes it. Written as
// bundled_page_not_opened_<row>.png.
// The client publishes no online manual, so the campaign dialog's "?" opens
// the bundled help page as the Help tab does; a box for a web site's page
// names that page alone, the help page only where help was asked for.
// Without a web site's address (a fresh installation sets none) the Web
// Site tab asks the desktop for the game's page of the exit screen.
TEST_F(BundledScreensTest, APageTheDesktopDoesNotOpenIsToldInABoxWithTheHelpPagesPathWhereHelpWasAsked)
{
    ASSERT_TRUE(atStartSize());
    static QStringList asked;
    asked.clear();
    HVLaunchService::instance()->setOpener([](const QUrl& url) {
        asked << url.toString();
        return false;
    });
    const QString home = "https://home.vexhall.example/";
    const auto setHome = [](const QString& address) {
        HVSettings::instance()->writeEntry(
            QString("%1/web/%2").arg(HVSettings::sBaseDirName, VXNavTabBar::kHomePage), address);
    };
    setHome(home);
    const QString helpPath = QDir::toNativeSeparators(QUrl(HVLaunchService::helpPageAddress()).toLocalFile());
    VXGameScreen* board = nullptr;
    // A press in the middle of the board's tab of that position.
    const auto pressTab = [&](int position) -> QWidget* {
        board = board ? board : shownBoard();
        auto* bar = board ? board->findChild<VXNavTabBar*>("navTabBar") : nullptr;
        EXPECT_TRUE(bar && bar->isVisible());
        if (!bar)
            return nullptr;
        std::vector<int> rows;
        for (int y = 0; y < bar->height(); ++y)
            if (bar->idAt(QPoint(bar->width() / 2, y)) == position)
                rows.push_back(y);
        EXPECT_FALSE(rows.empty()) << "no tab at " << position;
        if (rows.empty())
            return nullptr;
        click(bar, QPoint(bar->width() / 2, rows[rows.size() / 2]));
        return &window();
    };
    const struct {
        const char* name;
        std::function<QWidget*()> press;
        // The address the desktop was asked to open (none when empty), what
        // the box names, whether it names the help page's path, and its title.
        QString address;
        QString named;
        bool namesHelpPage;
        QString title = "Not Opened";
    } rows[] = {
        {"campaign_help",
         [&]() -> QWidget* {
             QWidget* dialog = campaignGames().widget;
             EXPECT_NE(dialog, nullptr);
             if (dialog)
                 click(dialog->findChild<HVPushButton*>("helpbutton"));
             return dialog;
         },
         HVLaunchService::helpPageAddress(), helpPath, true},
        {"help_tab", [&] { return pressTab(1); }, HVLaunchService::helpPageAddress(), helpPath, true},
        {"website_tab", [&] { return pressTab(0); }, home, home, false},
        {"website_unset",
         [&] {
             setHome("");
             return pressTab(0);
         },
         VXExitScreen::kGamePage, VXExitScreen::kGamePage, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        asked.clear();
        QWidget* pressedIn = row.press();
        EXPECT_EQ(asked, row.address.isEmpty() ? QStringList{} : QStringList{row.address});
        ASSERT_NE(pressedIn, nullptr);
        std::vector<HVGenericDialog*> boxes;
        for (QWidget* each : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<HVGenericDialog*>(each); box && box->isVisible())
                if (box->dialogTitle() == row.title)
                    boxes.push_back(box);
        ASSERT_EQ(boxes.size(), 1u);
        HVGenericDialog* box = boxes.front();
        // In front of the window: its own, kept above it by the desktop, and
        // within it.
        EXPECT_EQ(box->parentWidget(), pressedIn);
        ASSERT_NE(box->windowHandle(), nullptr);
        EXPECT_EQ(box->windowHandle()->transientParent(), pressedIn->windowHandle());
        EXPECT_TRUE(pressedIn->frameGeometry().contains(box->frameGeometry()))
            << box->frameGeometry().x() << "," << box->frameGeometry().y() << " " << box->width() << "x"
            << box->height();
        // The text in a read-only view, which breaks the long address and
        // path and lets them be copied.
        auto* view = box->findChild<HVTextEdit*>();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isReadOnly());
        const QString text = view->toPlainText();
        EXPECT_EQ(text.contains(helpPath), row.namesHelpPage) << text.toStdString();
        EXPECT_TRUE(text.contains(row.named)) << text.toStdString();
        int checked = 0;
        EXPECT_EQ(cutTexts(*box, checked), "");
        EXPECT_GE(checked, 1);
        // All of it in the view, nothing to scroll to.
        EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
        const QImage shown = box->grab().toImage();
        EXPECT_TRUE(saveScreenshot(shown, QString("bundled_page_not_opened_") + row.name));
        // The text's dark ink on the view's light field, down to its last
        // line.
        const QRect place = placeOf(*view->viewport(), *box);
        EXPECT_GT(QColor(shown.pixel(place.bottomRight() - QPoint(2, 2))).lightness(), 200);
        int inked = 0;
        int lowest = -1;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                if (QColor(shown.pixel(x, y)).lightness() < 100) {
                    ++inked;
                    lowest = y;
                }
        EXPECT_GT(inked, 200);
        const QTextBlock last = view->document()->lastBlock();
        const QRectF lastLine = view->document()->documentLayout()->blockBoundingRect(last);
        EXPECT_GE(lowest - place.top(), qRound(lastLine.top())) << "no ink on the last line";
        const QPointer<HVGenericDialog> closing = box;
        click(box->findChild<HVPushButton*>("leftbutton"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(closing.isNull()) << "the box still open";
    }
}

// The campaign dialog's close button shows its cross whole on every page:
// the cross's red ink stays clear of the button's top and bottom rows, is
// as high as it is wide and is centred on the button.
TEST_F(BundledScreensTest, TheCampaignDialogsCloseButtonShowsAWholeCross)
{
    ASSERT_TRUE(atStartSize());
    const struct {
        const char* name;
        Shown (BundledScreensTest::*open)();
    } pages[] = {{"campaign games", &BundledScreensTest::campaignGames},
                 {"campaigns", &BundledScreensTest::campaigns},
                 {"scenarios", &BundledScreensTest::scenarios}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        QWidget* dialog = (this->*page.open)().widget;
        ASSERT_NE(dialog, nullptr);
        auto* close = dialog->findChild<HVPushButton*>("closebutton");
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(close->isVisible());
        const QImage image = close->grab().toImage();
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qRed(pixel) > 180 && qRed(pixel) - qBlue(pixel) > 80)
                    ink |= QRect(x, y, 1, 1);
            }
        ASSERT_FALSE(ink.isEmpty()) << "no cross on the button";
        EXPECT_GT(ink.top(), 0) << "the cross cut at the top";
        EXPECT_LT(ink.bottom(), image.height() - 1) << "the cross cut at the bottom";
        EXPECT_LE(std::abs(ink.width() - ink.height()), 1) << "a cross of " << ink.width() << " by " << ink.height();
        EXPECT_LE(std::abs(ink.left() + ink.right() - (image.width() - 1)), 1) << "off the middle across";
        EXPECT_LE(std::abs(ink.top() + ink.bottom() - (image.height() - 1)), 1) << "off the middle down";
    }
}

// A campaign's and a scenario's tile shows that it is chosen: a press
// beside the tiles leaves it unchosen and drawn otherwise, a click on it
// chooses it and draws it as it was drawn chosen.
TEST_F(BundledScreensTest, AChosenCampaignOrScenarioShowsItIsChosen)
{
    ASSERT_TRUE(atStartSize());
    const struct {
        const char* name;
        Shown (BundledScreensTest::*open)();
    } pages[] = {{"campaigns", &BundledScreensTest::campaigns}, {"scenarios", &BundledScreensTest::scenarios}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        QWidget* dialog = (this->*page.open)().widget;
        ASSERT_NE(dialog, nullptr);
        auto* list = dialog->findChild<HVCategoryList*>();
        ASSERT_NE(list, nullptr);
        ASSERT_FALSE(list->labels().empty());
        HVCategoryLabel* tile = list->labels().front();
        ASSERT_TRUE(tile->isSelected()) << "the list chooses its first tile";
        const QImage chosen = tile->grab().toImage();
        EXPECT_TRUE(saveScreenshot(dialog->grab().toImage(), QString("bundled_campaign_chosen_") + page.name));
        const QPoint beside(tile->x() + 20, tile->geometry().bottom() + 40);
        ASSERT_FALSE(list->container()->childAt(beside));
        QTest::mouseClick(list->container(), Qt::LeftButton, {}, beside);
        settle();
        EXPECT_FALSE(tile->isSelected());
        const QImage unchosen = tile->grab().toImage();
        // A spot of the tile's field, below its text.
        const QPoint field(tile->width() - 20, tile->height() - 10);
        const QColor was(chosen.pixel(field));
        const QColor now(unchosen.pixel(field));
        EXPECT_GE(std::abs(was.value() - now.value()) + std::abs(was.hue() - now.hue()), 20)
            << "the chosen tile drawn as the others";
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        settle();
        EXPECT_TRUE(tile->isSelected());
        EXPECT_TRUE(tile->grab().toImage() == chosen) << "the tile chosen by a click drawn otherwise";
    }
}

// The difficulty's menu ends at its frame's rim: its mask keeps every
// pixel of the frame and cuts the corners outside the frame's rounded rim,
// so that no corner of the window stands beside it.
TEST_F(BundledScreensTest, TheDifficultyMenuIsCutAlongItsFramesRim)
{
    ASSERT_TRUE(atStartSize());
    QWidget* dialog = scenarios().widget;
    ASSERT_NE(dialog, nullptr);
    QImage drawn;
    QRegion kept;
    QPoint at;
    lookAtDifficultyMenu(dialog, [&](HVPopupMenu& menu) {
        drawn = menu.grab().toImage();
        kept = menu.mask();
        at = dialog->mapFromGlobal(menu.mapToGlobal(QPoint(0, 0)));
    });
    ASSERT_FALSE(drawn.isNull());
    ASSERT_FALSE(kept.isEmpty()) << "no mask";
    // What the screen shows: the dialog and the menu over it, as its mask cuts it.
    QImage shown = dialog->grab().toImage();
    {
        QPainter painter(&shown);
        painter.setClipRegion(kept.translated(at));
        painter.drawImage(at, drawn);
    }
    EXPECT_TRUE(saveScreenshot(shown, "bundled_difficulty_menu"));
    const QRect all = drawn.rect();
    for (const QPoint& corner : {all.topLeft(), all.topRight(), all.bottomLeft(), all.bottomRight()})
        EXPECT_FALSE(kept.contains(corner)) << "the corner at " << corner.x() << "," << corner.y();
    // The frame alone, as the menu draws it: the mask keeps what it covers
    // and cuts what it leaves clear.
    QImage frame(all.size(), QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    {
        QPainter painter(&frame);
        HVPaintUtils::drawFrame("dd", HVPixmapFactory::kSkinImage, painter, all, dialog);
    }
    int covered = 0;
    int cut = 0;
    int clear = 0;
    int keptBeside = 0;
    for (int y = 0; y < all.height(); ++y)
        for (int x = 0; x < all.width(); ++x) {
            const int alpha = qAlpha(frame.pixel(x, y));
            const bool inMask = kept.contains(QPoint(x, y));
            if (alpha >= 192) {
                ++covered;
                cut += !inMask;
            } else if (alpha == 0) {
                ++clear;
                keptBeside += inMask;
            }
        }
    EXPECT_GT(covered, all.width() * all.height() / 2) << "the frame drawn";
    EXPECT_GT(clear, 0) << "the frame's rounded corners";
    EXPECT_EQ(cut, 0) << "pixels of the frame cut";
    EXPECT_EQ(keptBeside, 0) << "pixels beside the frame kept of " << clear;
}

// The difficulty menu's rows end alike: each row's face, as the menu draws
// it under the client's style and skin, shows at its left end's corners the
// mirror of what it shows at its right end's, rounded at both ends or at
// neither.
TEST_F(BundledScreensTest, TheDifficultyMenusRowsEndAlikeAtBothEnds)
{
    ASSERT_TRUE(atStartSize());
    QWidget* dialog = scenarios().widget;
    ASSERT_NE(dialog, nullptr);
    QImage drawn;
    std::vector<QRect> rows;
    lookAtDifficultyMenu(dialog, [&](HVPopupMenu& menu) {
        drawn = menu.grab().toImage();
        for (const HVCustomMenuItem* row : menu.findChildren<HVCustomMenuItem*>())
            if (row->isVisible())
                rows.push_back(placeOf(*row, menu));
    });
    EXPECT_TRUE(saveScreenshot(drawn, "bundled_difficulty_rows"));
    ASSERT_GE(rows.size(), 4u) << "Ensign, Lieutenant, Captain and Admiral";
    // The corners of an end, above and below the row's text.
    constexpr int kCorner = 4;
    for (const QRect& row : rows) {
        SCOPED_TRACE(row.y());
        ASSERT_TRUE(drawn.rect().contains(row));
        std::string unlike;
        for (const int y : {0, 1, 2, 3, row.height() - 4, row.height() - 3, row.height() - 2, row.height() - 1})
            for (int x = 0; x < kCorner; ++x) {
                const QColor left(drawn.pixel(row.left() + x, row.top() + y));
                const QColor right(drawn.pixel(row.right() - x, row.top() + y));
                const int apart = std::max({std::abs(left.red() - right.red()), std::abs(left.green() - right.green()),
                                            std::abs(left.blue() - right.blue())});
                if (apart > 8)
                    unlike += std::to_string(x) + "," + std::to_string(y) + " ";
            }
        EXPECT_EQ(unlike, "") << "the columns from each end and the rows where the ends differ";
    }
}

// The council's vote page, which only a match shows, on the board of the
// campaign's first match.
TEST_F(BundledScreensTest, TheCouncilVotePageFindsAndShowsItsPictures)
{
    checkShown("councilvote", councilVote());
}

// The vote page's fields are its pictures, each where the page asks for
// it: the canvas's backdrop across the whole page, with no strip of the
// canvas's black beside it; each category's frame on its own background, not
// the base colour of the view it stands in; its stakes' bar and the icon on
// it on its dark fill.
TEST_F(BundledScreensTest, TheCouncilVotePageDrawsEachFieldWithItsPicture)
{
    const Shown vote = councilVote();
    auto* board = qobject_cast<VXGameScreen*>(vote.widget);
    ASSERT_NE(board, nullptr);
    const QImage image = board->grab().toImage();
    const auto colourOf = [](const char* picture) {
        QPixmap pixmap;
        HVPaintUtils::getPixmap(picture, 0, pixmap);
        return pixmap.isNull() ? QRgb(0) : pixmap.toImage().pixel(pixmap.width() / 2, pixmap.height() / 2);
    };
    const QWidget* canvas = board->getVotingInterface()->getCanvasContainer()->getCanvasView()->viewport();
    const QRect page = placeOf(*canvas, *board);
    const QList<VXVotingCategory*> categories = board->findChildren<VXVotingCategory*>();
    ASSERT_FALSE(categories.empty());
    // Between the first row of categories and the second, across the page.
    const int between = placeOf(*categories.front(), *board).bottom() + 5;
    const QRgb backdrop = colourOf("bg_gameslobby");
    for (const int x : {page.left() + page.width() / 16, page.center().x(), page.right() - page.width() / 16})
        EXPECT_EQ(image.pixel(x, between), backdrop) << "the backdrop at " << x;
    const QRgb frame = colourOf("bluewindow_fill");
    const QRgb stakes = colourOf("voting_stakes_fill2");
    for (const VXVotingCategory* category : categories) {
        const QRect cell = placeOf(*category, *board);
        SCOPED_TRACE(cell.y());
        EXPECT_EQ(image.pixel(cell.left() + 5, cell.center().y()), frame) << "inside the frame's left edge";
        const QWidget* bar = category->findChild<HVLabel*>("influenceTotal")->parentWidget();
        const QRect field = placeOf(*bar, *board);
        EXPECT_EQ(image.pixel(field.right() - 2, field.center().y()), stakes) << "the stakes' bar past its icon";
        // The icon's label stands on the bar's fill below its picture.
        const QRect icon = placeOf(*category->findChild<HVLabel*>("atStake"), *board);
        ASSERT_FALSE(icon.isEmpty());
        EXPECT_EQ(image.pixel(icon.left(), icon.bottom()), stakes) << "below the stakes' icon";
    }
}

// A voter's menu on the vote page is the game's popup menu, in the skin's
// frame and row face, each row's name written whole; the screenshot of the
// menu is written as bundled_voter_menu.png for a look.
TEST_F(BundledScreensTest, AVotersMenuIsTheGamesPopupMenuWithItsNamesWhole)
{
    const Shown vote = councilVote();
    auto* board = qobject_cast<VXGameScreen*>(vote.widget);
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    int home = 0;
    for (const auto& [systemID, system] : source->starSystems())
        if (system->getDisplayPlayerID() == source->getMyPlayerID() && system->isSystemType(VXCard::kIndustrialSystem))
            home = systemID;
    ASSERT_NE(home, 0);
    const std::set<int> fleets = scoutFleets(*source, home, 1);
    ASSERT_EQ(fleets.size(), 1u);
    IntegerList units;
    source->getFleet(*fleets.begin())->appendEntityIDs(units);
    ASSERT_FALSE(units.empty());
    const auto power = static_cast<eVotingCategory>(20002);
    emit source->voterAdded(source->getMyPlayerID(), power, units.front(), false);
    settle();
    VXVotingCategory* category = board->getVotingInterface()->findCategory(source->getMyPlayerID(), power);
    ASSERT_NE(category, nullptr);
    VXVoterListView* list = category->getVoterList();
    ASSERT_NE(list->findItem(units.front()), nullptr);

    std::string cut = "no menu shown";
    int rows = 0;
    QImage shot;
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
        auto* menu = qobject_cast<HVPopupMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        cut = cutTexts(*menu, rows);
        shot = menu->grab().toImage();
        menu->close();
    });
    const QPoint at = list->visualItemRect(list->findItem(units.front())).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list->viewport(), &click);
    EXPECT_EQ(cut, "");
    EXPECT_GE(rows, 1) << "the voter's own row";
    EXPECT_TRUE(saveScreenshot(shot, "bundled_voter_menu"));
}

// The board's hand in the main window's first width of 1024 pixels, where
// the opening hand's cards at their own size overlap: each card is drawn
// whole in the hand, at the size the hand's width leaves it, and so are
// the cards that stay once a card has left the hand.
TEST_F(BundledScreensTest, TheBoardsHandDrawsEachCardWholeAtTheWidthItHas)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    expectHandCardsWhole(*board, "opening");
    std::vector<int> cards;
    board->getHandDataSource()->getLayoutElementIDs(cards);
    ASSERT_GE(cards.size(), 6u) << "the opening hand";
    const HVCanvasItem* card = board->getHandDataSource()->spriteForElement(cards.front());
    ASSERT_NE(card, nullptr);
    EXPECT_LT(card->getWidth(), 120) << "shrunk to fit";
    // Each card says what it does in its face's text box, at the size it
    // is drawn: the box a small card's layout gives its text, at 5, 110,
    // 93 x 61 of a card of 120 x 179, holds written words, not a plain
    // field.
    const QImage hand = board->getHandContainer()->getCanvasView()->viewport()->grab().toImage();
    for (const int each : cards) {
        SCOPED_TRACE(each);
        const HVCanvasItem* sprite = board->getHandDataSource()->spriteForElement(each);
        const QRect face = sprite->getViewportRect();
        const double scale = face.width() / 120.0;
        const QRect box(face.x() + qRound(5 * scale), face.y() + qRound(110 * scale), qRound(93 * scale),
                        qRound(61 * scale));
        EXPECT_GE(distinctColours(hand, box), kTextColours) << "no rule text in the card's box";
    }

    emit board->getGameDataSource()->removeCardFromHand(cards[1]);
    expectHandCardsWhole(*board, "played");
}

// The big card, magnified from the hand, stands at (15, 15) of the screen
// with its face's outline keeping the title's box from the card's left edge
// and the illustrator's line whole; a card the match shows on the board may
// use the whole view, its headings included, until it is clicked away, and
// shows the card's face with no words of ours drawn on it.
TEST_F(BundledScreensTest, TheBigCardShowsItsTitleWholeAndAShownCardUsesTheWholeView)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    std::vector<int> cards;
    board->getHandDataSource()->getLayoutElementIDs(cards);
    ASSERT_FALSE(cards.empty());

    board->showCardMOZ(cards.front());
    settle();
    HVStaticCard* magnified = board->getMozCard();
    ASSERT_TRUE(magnified->isVisible());
    EXPECT_TRUE(saveScreenshot(board->grab().toImage(), "bundled_bigcard"));
    EXPECT_EQ(magnified->pos(), QPoint(15, 15));
    // The title's box of a card without the unique icon, and the
    // illustrator's line, on the face of 240 x 385.
    const QRect title(2, 3, 198, 14);
    const QRect illustrator(8, 373, 187, 10);
    const QRegion outline = magnified->mask().isEmpty() ? QRegion(magnified->rect()) : magnified->mask();
    EXPECT_TRUE(QRegion(title).subtracted(outline).isEmpty()) << "the title's box cut by the card's outline";
    EXPECT_TRUE(QRegion(illustrator).subtracted(outline).isEmpty()) << "the illustrator cut by the card's outline";
    board->hideMoz();

    // Shown beside the board's topmost system, from where it reaches up
    // past the view's top: pushed down to the top, over the headings.
    int topmost = 0;
    for (const auto& [id, system] : board->getGameDataSource()->starSystems())
        if (!topmost || system->getPosition().y() < board->getGameDataSource()->starSystems().at(topmost)->getPosition().y())
            topmost = id;
    board->handleDisplayCardAndWait(cards.front(), 0, topmost, 0, 0.0f, 60000, false);
    auto* shown = board->getGameDataSource()->findChild<VXPlaymatCard*>("playmatcard");
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([shown] { return shown->getCardSprite() && shown->getCardSprite()->isVisible() &&
                                                  !shown->isAnimating(); }));
    settle();
    EXPECT_TRUE(saveScreenshot(board->grab().toImage(), "bundled_shown_card"));
    const QPoint system = board->getGameCanvas()->getCanvasView()->mapFromScene(
        board->getGameDataSource()->starSystems().at(topmost)->getPosition());
    ASSERT_LT(system.y() - VXPlaymatCard::kBigSize.height() / 2, 0) << "the system's card would stay inside anyway";
    EXPECT_EQ(shown->getCardSprite()->getViewportRect().top(), 0);
    // The face's last text line, which this card's rules leave empty, stays
    // one field.
    EXPECT_EQ(distinctColours(shown->getCardImage(), QRect(13, 346, 186, 14)), 1) << "words drawn on the card";
    shown->handleDone(true);
}

// The board of the campaign's first planning in the main window at its
// desktop start size and larger, up to a desktop's whole screen, written
// beside the test's output as bundled_board_<width>x<height>.png: every
// star system of the bundled map, its picture and its name strip, lies
// inside the board's view, clear of the map's frame, the player panels and
// the black hole, and is drawn there.
TEST_F(BundledScreensTest, TheFirstPlanningShowsEveryStarSystemInsideTheBoard)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    const VXGameDataSource* source = board->getGameDataSource();
    const HVCanvasView* view = source->getCanvasContainer()->getCanvasView();
    for (const QSize size : {QSize(WindowGeometry::kStartWidth, WindowGeometry::kStartHeight), QSize(1280, 1024),
                             QSize(1920, 1080)}) {
        const std::string shown = std::to_string(size.width()) + "x" + std::to_string(size.height());
        SCOPED_TRACE(shown);
        // The window may grow past the offscreen screen as on a desktop.
        window().setMaximumSize(size);
        window().resize(size);
        settle();
        ASSERT_EQ(window().size(), size);
        EXPECT_TRUE(saveScreenshot(window().grab().toImage(), "bundled_board_" + QString::fromStdString(shown)));
        const QImage drawn = view->viewport()->grab().toImage();
        const std::vector<QRect> overlays = boardOverlays(*source);
        EXPECT_GE(overlays.size(), 10u) << "the frame's pieces, the player panels and the black hole";
        int systems = 0;
        for (const auto& [id, system] : source->starSystems()) {
            if (system->isSystemType(VXPlaymatNode::kBlackHoleType))
                continue;
            SCOPED_TRACE(system->getDisplayName().toStdString());
            ++systems;
            for (const HVCanvasItem* item : {system->getSprite(), static_cast<HVCanvasItem*>(system->getTitleSprite())}) {
                ASSERT_NE(item, nullptr);
                const QRect place = onView(*view, *item);
                EXPECT_TRUE(view->viewport()->rect().contains(place)) << describe(place);
                for (const QRect& overlay : overlays)
                    EXPECT_FALSE(overlay.intersects(place)) << describe(place) << " under " << describe(overlay);
                EXPECT_GE(distinctColours(drawn, place), 16) << "nothing drawn at " << describe(place);
            }
        }
        EXPECT_EQ(systems, 7) << "the bundled map's systems";
    }
}

// The sum of the red, green and blue of the pixels in the place.
long brightness(const QImage& image, const QRect& place)
{
    long sum = 0;
    const QRect inside = place & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            sum += qRed(pixel) + qGreen(pixel) + qBlue(pixel);
        }
    return sum;
}

// A card of the hand picked up and held over the board of the first
// planning darkens the title strip of every system it cannot be played on
// and of none it can, a ship card and a system card alike; put back in the
// hand, each strip is drawn as before. The board during each drag is
// written as bundled_draghint_<kind>.png.
TEST_F(BundledScreensTest, ADraggedCardDarkensTheTitleOfEachSystemItCannotBePlayedOn)
{
    // The deal draws on the clock: on this fixed one the hand holds cards
    // for ships and for systems.
    Clock::setFixedTime(int64_t(1760000000) * 1000);
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    HVCanvasView* view = source->getCanvasContainer()->getCanvasView();
    HVCanvasView* hand = board->getHandContainer()->getCanvasView();
    const auto titles = [&] {
        const QImage drawn = view->viewport()->grab().toImage();
        std::map<int, long> drawnTitles;
        for (const auto& [id, system] : source->starSystems())
            if (system->getTitleSprite() && system->getTitleSprite()->isVisible())
                drawnTitles[id] = brightness(drawn, onView(*view, *system->getTitleSprite()));
        return drawnTitles;
    };
    const std::map<int, long> before = titles();
    ASSERT_EQ(before.size(), 7u) << "the bundled map's systems, the black hole without a strip";
    std::vector<int> cards;
    board->getHandDataSource()->getLayoutElementIDs(cards);
    std::set<std::string> kinds;
    for (const int card : cards) {
        if (!source->prepareCardDrag(card))
            continue;
        const IntegerList targets = source->dropTargetIDs();
        source->clearDragHints();
        // Any card may also be ditched in the black hole.
        const bool onSystems = std::any_of(targets.begin(), targets.end(), [&](int id) {
            return source->getStarSystem(id) != nullptr && id != source->getGame()->getBlackHoleID();
        });
        const std::string kind = onSystems ? "system" : "ship";
        if (!kinds.insert(kind).second)
            continue;
        SCOPED_TRACE(kind);
        HVCanvasItem* sprite = board->getHandDataSource()->spriteForElement(card);
        ASSERT_NE(sprite, nullptr);
        const QPoint start = hand->mapFromScene(sprite->sceneBoundingRect().center());
        const QPoint overBoard = hand->viewport()->mapFromGlobal(view->viewport()->mapToGlobal(
            view->viewport()->rect().center() + QPoint(0, 40)));
        QTest::mousePress(hand->viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(hand->viewport(), start + QPoint(12, -12));
        QTest::mouseMove(hand->viewport(), overBoard);
        settle();
        EXPECT_TRUE(saveScreenshot(view->viewport()->grab().toImage(), "bundled_draghint_" + QString::fromStdString(kind)));
        for (const auto& [id, drawn] : titles()) {
            SCOPED_TRACE(source->getStarSystem(id)->getDisplayName().toStdString());
            if (std::find(targets.begin(), targets.end(), id) == targets.end())
                EXPECT_LT(drawn, before.at(id) * 19 / 20) << "a system the card cannot be played on not darkened";
            else
                EXPECT_EQ(drawn, before.at(id)) << "a system the card can be played on darkened";
        }
        QTest::mouseMove(hand->viewport(), start);
        QTest::mouseRelease(hand->viewport(), Qt::LeftButton, {}, start);
        settle();
        EXPECT_EQ(titles(), before) << "the strips after the drag";
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"ship", "system"})) << "the hand's cards";
}

// A greeting typed into the chat line of the first planning's board shows
// whole in the line, as wide as the chat's frame leaves it beside the text
// toggle and Go; the chat's frame is written as bundled_chatline.png.
TEST_F(BundledScreensTest, TheBoardsChatLineShowsAGreetingWhole)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    HVLineEdit* line = board->getChatPanel()->inputLine();
    ASSERT_NE(line, nullptr);
    const QImage empty = line->grab().toImage();
    const QString greeting = QStringLiteral("hello there");
    QTest::keyClicks(line, greeting);
    QTest::keyClick(line, Qt::Key_Home);
    settle();
    const QImage typed = line->grab().toImage();
    EXPECT_TRUE(saveScreenshot(board->getChatPanel()->parentWidget()->grab().toImage(), "bundled_chatline"));
    int first = typed.width();
    int last = -1;
    for (int x = 0; x < typed.width(); ++x)
        for (int y = 0; y < typed.height(); ++y)
            if (typed.pixel(x, y) != empty.pixel(x, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    const int advance = QFontMetrics(line->font()).horizontalAdvance(greeting);
    EXPECT_GE(last - first + 1, advance - 4) << "the line " << line->width() << " wide shows " << last - first + 1
                                             << " of the text's " << advance << " pixels";
    // Whole in its line, the text does not scroll when the cursor goes to
    // its end.
    QTest::keyClick(line, Qt::Key_End);
    const QRect inner(first + 2, 0, std::max(1, last - first - 4), typed.height());
    EXPECT_TRUE(line->grab().toImage().copy(inner) == typed.copy(inner)) << "the text scrolled in its line";
}

// Zoomed in on the board of the first planning, where the fleets' icons
// grow over the places of the influence boxes beside them, each box shown
// is drawn whole over them: its outline all of its player's colour and
// inside it nothing but its number in that colour on black. The board is
// written as bundled_board_zoomed.png.
TEST_F(BundledScreensTest, ZoomedInTheInfluenceBoxesShowTheirNumbersOverTheFleets)
{
    // On this fixed clock both players' fleets stand at the council's system.
    Clock::setFixedTime(int64_t(1760000000) * 1000);
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    for (int step = 0; step < 4; ++step)
        source->zoomBy(120);
    settle();
    ASSERT_GE(source->getScaleFactor(), 2.0);
    HVCanvasView* view = source->getCanvasContainer()->getCanvasView();
    const QImage drawn = view->viewport()->grab().toImage();
    EXPECT_TRUE(saveScreenshot(drawn, "bundled_board_zoomed"));
    IntegerList players;
    source->collectPlayerIDs(players, false, false);
    int boxes = 0;
    for (const auto& [id, system] : source->starSystems())
        for (const int player : players) {
            const HVPixmapSprite* box = system->getInfluenceMarker(player);
            const VXPlaymatPlayer* panel = source->getPlayerByPlayerID(player);
            if (!box || !box->isVisible() || !panel)
                continue;
            // The box of 17 x 14 pixels; the polygon's bounds take one more.
            const QRect place(onView(*view, *box).topLeft(), QSize(17, 14));
            if (!view->viewport()->rect().contains(place))
                continue;
            SCOPED_TRACE(system->getDisplayName().toStdString() + " " + std::to_string(player));
            ++boxes;
            const QColor colour = panel->getPlayerColor();
            int wrong = 0;
            for (int y = place.top(); y <= place.bottom(); ++y)
                for (int x = place.left(); x <= place.right(); ++x) {
                    const QColor pixel = drawn.pixelColor(x, y);
                    const bool ring = x == place.left() || x == place.right() || y == place.top() || y == place.bottom();
                    const double share = std::max({pixel.redF(), pixel.greenF(), pixel.blueF()}) /
                                         std::max({colour.redF(), colour.greenF(), colour.blueF()});
                    const bool shade = std::abs(pixel.red() - share * colour.red()) <= 4 &&
                                       std::abs(pixel.green() - share * colour.green()) <= 4 &&
                                       std::abs(pixel.blue() - share * colour.blue()) <= 4;
                    wrong += ring ? pixel != colour : !shade;
                }
            EXPECT_EQ(wrong, 0) << "pixels of something else over the box at " << place.x() << "," << place.y();
        }
    EXPECT_GE(boxes, 2) << "both players' boxes at the council's system";
}

// The board of the first planning moved by a drag of its background: every
// system follows the drag, while the black hole keeps its place in the
// view's lower right corner; the zoom pad's middle button ("Reset centering
// of the map.") brings every system back to where it first stood, drawn as
// it was.
TEST_F(BundledScreensTest, TheZoomPadsMiddleButtonBringsTheDraggedMapBack)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    const HVCanvasView* view = source->getCanvasContainer()->getCanvasView();
    QWidget* viewport = view->viewport();
    const std::map<int, QRect> first = systemPlaces(*source);
    ASSERT_EQ(first.size(), 7u);
    // Empty space left of the council's system, where the drag starts; a
    // click there first, so that the home world is no more selected, as
    // the first picture shows it.
    const QPoint from = first.at(councilSystem(*source)).center() - QPoint(110, 0);
    ASSERT_EQ(view->itemAt(from), nullptr) << "the drag starts on an item";
    QTest::mouseClick(viewport, Qt::LeftButton, {}, from);
    settle();
    ASSERT_EQ(systemPlaces(*source), first);
    const QImage firstDrawn = viewport->grab().toImage();
    expectBlackHoleInTheCorner(*source);

    const QPoint by(-90, -50);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 6; ++step)
        QTest::mouseMove(viewport, from + by * step / 6);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + by);
    settle();
    for (const auto& [id, place] : systemPlaces(*source))
        EXPECT_EQ(place, first.at(id).translated(by)) << id;
    expectBlackHoleInTheCorner(*source);
    // The system selected before a drag of the map stays selected: the
    // drag's end is no click on the empty space.
    const int home = homeSystem(*source);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, first.at(home).translated(by).center());
    settle();
    ASSERT_EQ(board->getDisplayedElementID(), home);
    const QPoint further(40, 20);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from + by);
    for (int step = 1; step <= 6; ++step)
        QTest::mouseMove(viewport, from + by + further * step / 6);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + by + further);
    settle();
    EXPECT_EQ(board->getDisplayedElementID(), home) << "the drag chose the empty space";
    EXPECT_EQ(systemPlaces(*source).at(home), first.at(home).translated(by + further));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, from + by + further);
    settle();

    HVButtonSprite* reset = source->getSummary()->getZoomButton(VXPlaymatSummary::kZoomResetButton);
    ASSERT_NE(reset, nullptr);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, onView(*view, *reset).center());
    settle();
    const QImage drawn = viewport->grab().toImage();
    for (const auto& [id, place] : systemPlaces(*source)) {
        EXPECT_EQ(place, first.at(id)) << id;
        EXPECT_TRUE(drawn.copy(place) == firstDrawn.copy(place)) << "the system " << id << " drawn otherwise";
    }
    expectBlackHoleInTheCorner(*source);
}

// The wheel rolled over the board of the first planning, or the zoom pad's
// plus or minus clicked, zooms the map about the view's centre, whatever
// the pointer points at: each system keeps its direction from the centre
// at the new zoom's distance, the pictures grow or stay, and the black hole
// keeps its corner.
TEST_F(BundledScreensTest, TheWheelAndTheZoomPadZoomTheMapAboutTheViewsCentre)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    const HVCanvasView* view = source->getCanvasContainer()->getCanvasView();
    QWidget* viewport = view->viewport();
    const std::map<int, QRect> first = systemPlaces(*source);
    ASSERT_EQ(first.size(), 7u);
    const int home = homeSystem(*source);
    const auto roll = [&](int delta) {
        // Over the player's home world, far from the view's centre.
        const QPoint at = first.at(home).center();
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
    };
    const auto press = [&](int button) {
        HVButtonSprite* sprite = source->getSummary()->getZoomButton(button);
        ASSERT_NE(sprite, nullptr);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, onView(*view, *sprite).center());
    };
    const struct {
        const char* name;
        std::function<void()> zoom;
        double scale;
    } zooms[] = {
        {"wheel away", [&] { roll(120); }, 1.25},
        {"wheel towards", [&] { roll(-120); }, 0.95},
        {"plus", [&] { press(VXPlaymatSummary::kZoomInButton); }, 1.25},
        {"minus", [&] { press(VXPlaymatSummary::kZoomOutButton); }, 0.95},
    };
    const QPointF centre = QRectF(viewport->rect()).center();
    for (const auto& each : zooms) {
        SCOPED_TRACE(each.name);
        source->setScaleFactor(1.0, true);
        settle();
        ASSERT_EQ(systemPlaces(*source), first);
        each.zoom();
        settle();
        EXPECT_DOUBLE_EQ(source->getScaleFactor(), each.scale);
        for (const auto& [id, place] : systemPlaces(*source)) {
            const QPointF expected = centre + (QRectF(first.at(id)).center() - centre) * each.scale;
            const QPointF apart = QRectF(place).center() - expected;
            EXPECT_LE(apart.manhattanLength(), 3.0) << id << " at " << describe(place);
            if (each.scale > 1.0) {
                EXPECT_GT(place.width(), first.at(id).width()) << id;
            }
        }
        expectBlackHoleInTheCorner(*source);
    }
}

// The share of the area's pixels, a rim of two left out, whose colour is not
// the one most of them have: none on a blank plate, whose inside is one
// field, a good part on a picture that draws what it stands for.
double inkOfItsOwn(const QImage& image, const QRect& area)
{
    std::map<QRgb, int> counts;
    const QRect inside = area.adjusted(2, 2, -2, -2) & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    int commonest = 0;
    for (const auto& [colour, count] : counts)
        commonest = std::max(commonest, count);
    const int all = inside.width() * inside.height();
    return all > 0 ? 1.0 - double(commonest) / all : 0.0;
}

// How much of a square has to be a picture's own ink.
constexpr double kOwnInk = 0.1;

// The player panel that drops down from a portrait, opened with a click on
// the player's own portrait on the campaign's first planning, shows beside
// each of its four counts a picture of what it counts (the hand, the deck,
// the discard pile, the black hole's ring): each square has ink of its own,
// not a blank plate's one field, and no two are alike. The board with the
// panel open is written as bundled_player_counts.png.
TEST_F(BundledScreensTest, ThePlayerPanelsCountsEachShowWhatTheyCount)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    VXPlaymatPlayer* me = source->getPlayerByPlayerID(source->getMyPlayerID());
    ASSERT_TRUE(me && me->getAvatarButton());
    const HVCanvasView& view = boardView(*source);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onView(view, *me->getAvatarButton()).center());
    settle();
    VXPlayerInfoPanel* info = me->getInfoPanel();
    ASSERT_TRUE(info && info->isVisible()) << "no panel dropped down from the portrait";
    const QImage shown = info->grab().toImage();
    std::vector<std::pair<const char*, QImage>> squares;
    for (const char* count : {"playerinfo_hand", "playerinfo_drawdeck", "playerinfo_discard", "playerinfo_ditch"}) {
        SCOPED_TRACE(count);
        // The count's picture and its number are labels of the same name.
        const HVLabel* icon = nullptr;
        for (const HVLabel* label : info->findChildren<HVLabel*>(count))
            if (label->text().isEmpty())
                icon = label;
        ASSERT_NE(icon, nullptr);
        ASSERT_FALSE(icon->size().isEmpty());
        const QRect place = placeOf(*icon, *info);
        EXPECT_GE(inkOfItsOwn(shown, place), kOwnInk) << "a blank square at " << describe(place);
        for (const auto& [other, square] : squares)
            EXPECT_NE(shown.copy(place), square) << "drawn as " << other;
        squares.emplace_back(count, shown.copy(place));
    }
    EXPECT_TRUE(saveScreenshot(board->grab().toImage(), "bundled_player_counts"));
}

// The other pictures the match and its vote page show, loaded as the
// screens load them: the vote page's lock over a voter and the tiebreaker's
// pips, the drag cursors of a unit, a hero, a fleet and a card's aim, a
// card's influence (big and small) and kind, a cannon's shell in battle.
// Each has ink of its own, and no two that stand for different things are
// alike.
TEST_F(BundledScreensTest, ThePicturesOfTheMatchShowWhatTheyStandFor)
{
    ASSERT_NE(planningBoard(), nullptr);
    // The small influence and the kinds are those of the race the
    // campaign's player plays.
    const struct {
        const char* name;
        const char* shows;
    } pictures[] = {
        {"voting_lock", "a locked voter"},       {"voting_tiebreaker1", "the first tiebreaker"},
        {"voting_tiebreaker2", "the second tiebreaker"}, {"voting_tiebreaker3", "the third tiebreaker"},
        {"cursor_single", "a ship"},             {"cursor_persona", "a persona"},
        {"cursor_fleet", "a fleet"},             {"cursor_fleetmap", "a fleet"},
        {"cursor_target", "an aim"},             {"cursor_valid", "an aim on its target"},
        {"icon_influence", "influence"},         {"icon_influence_silica", "influence"},
        {"icon_silica_ship", "a ship"},          {"icon_silica_persona", "a persona"},
        {"icon_silica_modification", "a modification"}, {"icon_silica_zap", "a zap"},
        {"cannon0001", "a shell"},
    };
    std::vector<QImage> loaded;
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.name);
        QPixmap pixmap;
        ASSERT_TRUE(HVPaintUtils::getPixmap(picture.name, 0, pixmap));
        loaded.push_back(pixmap.toImage().convertToFormat(QImage::Format_ARGB32));
        EXPECT_GE(inkOfItsOwn(loaded.back(), loaded.back().rect()), kOwnInk);
    }
    for (size_t first = 0; first < loaded.size(); ++first)
        for (size_t second = first + 1; second < loaded.size(); ++second)
            if (std::string(pictures[first].shows) != pictures[second].shows) {
                EXPECT_NE(loaded[first], loaded[second]) << pictures[first].name << " " << pictures[second].name;
            }
}

// The row of the cards whose abilities are active, along the board's foot,
// starts left of the black hole pinned in the lower right corner, as the
// column of the cards played on the map starts above it: with the hand's
// cards in both, no icon of the row meets the black hole's picture or an
// icon of the column, and the first stands right beside the hole. The
// board's corner is written as bundled_abilities.png.
TEST_F(BundledScreensTest, TheRowOfCardsWithAbilitiesStartsLeftOfTheBlackHole)
{
    constexpr int kModificationType = 20013;
    CardList held;
    VXGameScreen* board = modificationsBoard(held);
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    VXGame* match = source->getGame();
    IntegerList abilities;
    for (Card* card : held) {
        abilities.push_back(card->getElementID());
        if (card->isCardType(kModificationType))
            card->moveTo(match->getGalaxy(), kBorneContainmentType);
    }
    emit source->modificationsUpdated(0);
    emit source->activatedAbilitiesUpdated(abilities);
    settle();
    const HVCanvasView& view = boardView(*source);
    const VXPlaymatNode* hole = source->getStarSystem(match->getBlackHoleID());
    ASSERT_TRUE(hole && hole->getSprite() && hole->getSprite()->isVisible());
    const QRect holePlace = onView(view, *hole->getSprite());
    const QList<HVPixmapSprite*>& row = source->getSummary()->getAbilityIcons();
    const QList<HVPixmapSprite*>& column = source->getSummary()->getModificationIcons();
    ASSERT_EQ(row.size(), static_cast<qsizetype>(abilities.size()));
    ASSERT_FALSE(column.empty()) << "no modification in the hand";
    for (const HVPixmapSprite* icon : row) {
        const QRect place = onView(view, *icon);
        EXPECT_TRUE(icon->isVisible());
        EXPECT_FALSE(place.intersects(holePlace)) << "an icon at " << describe(place) << " under the black hole at "
                                                  << describe(holePlace);
        for (const HVPixmapSprite* played : column)
            EXPECT_FALSE(place.intersects(onView(view, *played))) << "an icon at " << describe(place)
                                                                  << " under the column's";
    }
    const QRect first = onView(view, *row.front());
    EXPECT_GE(first.right(), holePlace.left() - 30) << "the row starts right beside the black hole";
    EXPECT_GE(first.bottom(), holePlace.bottom() - 40) << "along the board's foot";
    const QRect corner(holePlace.left() - 26 * row.size() - 40, holePlace.top() - 26 * column.size() - 40,
                       view.viewport()->width(), view.viewport()->height());
    EXPECT_TRUE(saveScreenshot(view.viewport()->grab().toImage().copy(corner & view.viewport()->rect()),
                               "bundled_abilities"));
}

// Closing the main window during the campaign's first match asks as the
// board's Exit asks: "No" keeps the window and the match, "Yes" concedes
// the match (the leave confirmed), which the computer wins, and lets the
// window close.
TEST_F(BundledScreensTest, ClosingTheWindowDuringTheMatchAsksWhetherToConcede)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    const VXGame* game = board->getGame();
    ASSERT_NE(game, nullptr);
    for (const char* answer : {"leftbutton", "rightbutton"}) {
        SCOPED_TRACE(answer);
        // The question runs modally: it is answered once it shows.
        std::string asked;
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            for (HVGenericDialog* dialog : board->findChildren<HVGenericDialog*>()) {
                if (!dialog->isVisible() || dialog->dialogTitle() != "Warning" || !asked.empty())
                    continue;
                for (const HVLabel* label : dialog->findChildren<HVLabel*>())
                    asked += label->text().toStdString();
                QTest::mouseClick(dialog->findChild<HVPushButton*>(answer), Qt::LeftButton);
            }
        });
        answerer.start(20);
        window().windowHandle()->close();
        answerer.stop();
        EXPECT_NE(asked.find("Leaving the game now will concede your game. Do you wish to concede?"), std::string::npos)
            << asked;
        if (std::string(answer) == "leftbutton") {
            EXPECT_TRUE(window().isVisible());
            EXPECT_FALSE(game->isGameOver());
        }
    }
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(ClientApplication::instance()->isLeaveConfirmed()) << "the concession not sent";
    ClientApplication::instance()->setLeaveConfirmed(false);
    // No service hears the standalone match: it concedes itself, and the
    // other side wins.
    ASSERT_TRUE(board->getGame() == game);
    EXPECT_TRUE(game->isGameOver()) << "nothing conceded";
    std::map<int32_t, int32_t> outcomes;
    for (const auto& [accountID, outcome] : game->getWinMap())
        outcomes[game->getPlayerByAccountID(accountID)->getPlayerID()] = outcome;
    EXPECT_EQ(outcomes, (std::map<int32_t, int32_t>{{1, -1}, {2, 1}}));
}

// A card of the hand on its way to the target it was played on is veiled
// over its whole face, not in one corner: each quarter of the face is drawn
// darker than before.
TEST_F(BundledScreensTest, AHandCardOnItsWayIsVeiledOverItsWholeFace)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    HVCardDataSource* hand = board->getHandDataSource();
    std::vector<int> cards;
    hand->getLayoutElementIDs(cards);
    ASSERT_FALSE(cards.empty());
    auto* card = dynamic_cast<HVCardSprite*>(hand->spriteForElement(cards.front()));
    auto* helper = dynamic_cast<VXCardDataSourceHelper*>(hand->getHelper());
    ASSERT_NE(card, nullptr);
    ASSERT_NE(helper, nullptr);
    QWidget* viewport = board->getHandContainer()->getCanvasView()->viewport();
    const QRect place = card->getViewportRect();
    const QImage open = viewport->grab(place).toImage();
    helper->handleSetCardTarget(cards.front(), board->getGameDataSource()->getMyPlayerID(), false);
    settle();
    ASSERT_TRUE(card->isMasked());
    const QImage veiled = viewport->grab(place).toImage();
    const auto brightness = [](const QImage& image, const QRect& area) {
        double sum = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                sum += qGray(image.pixel(x, y));
        return sum / (area.width() * area.height());
    };
    const QSize quarter(open.width() / 2, open.height() / 2);
    for (const QPoint& corner : {QPoint(0, 0), QPoint(quarter.width(), 0), QPoint(0, quarter.height()),
                                 QPoint(quarter.width(), quarter.height())}) {
        const QRect area(corner, quarter);
        SCOPED_TRACE(std::to_string(corner.x()) + "," + std::to_string(corner.y()));
        EXPECT_LT(brightness(veiled, area), 0.75 * brightness(open, area));
    }
}

// In an X server (CTest runs this case in test_startup_screens under Xvfb)
// a card's tip and the council's vote page, taken off the screen as a
// player sees them and written beside the test's output, draw every text
// they hold, and the vote page its pictures and its button's face; nothing
// either asks for is missing from the bundled content.
TEST_F(BundledScreensTest, UnderXTheCardTipAndTheVotePageShowTheirTextsOnTheScreen)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "taken in an X server: ctest -R test_startup_screens";
    const Shown tip = cardToolTip();
    ASSERT_NE(tip.widget, nullptr);
    checkOnScreen("cardtooltip", tip, {tip.widget->rect()});
    const Shown vote = councilVote();
    ASSERT_NE(vote.widget, nullptr);
    std::vector<QRect> texts;
    for (const HVLabel* total : vote.widget->findChildren<HVLabel*>("influenceTotal"))
        texts.push_back(placeOf(*total, *vote.widget));
    EXPECT_EQ(texts.size(), 6u) << "each category's total";
    const auto* board = qobject_cast<VXGameScreen*>(vote.widget);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getGoButton()->text(), "Vote");
    texts.push_back(placeOf(*board->getGoButton(), *board));
    checkOnScreen("councilvote", vote, texts);
}

// The board's hand under X, the pointer moved by the server as a person
// moves it: resting on a card until its tip shows, then taken in one move
// onto the next card, where the first card's tip lies (it stands right of
// its card, over the next one): that card's own tip shows there, whole.
TEST_F(BundledScreensTest, UnderXAStraightMoveOntoTheNextHandCardShowsItsTip)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "taken in an X server: ctest -R test_startup_screens";
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_NO_FATAL_FAILURE(activateWindow());
    HVCardDataSource* hand = board->getHandDataSource();
    std::vector<int> cards;
    hand->getLayoutElementIDs(cards);
    ASSERT_GE(cards.size(), 3u) << "the opening hand";
    QWidget* viewport = board->getHandContainer()->getCanvasView()->viewport();
    HVTipManager* manager = HVTipManager::instance();
    const auto centreOf = [&](int card) {
        return viewport->mapToGlobal(hand->spriteForElement(card)->getViewportRect().center());
    };
    const auto tipShows = [&](int card) {
        const QString text = hand->toolTipText(card, 0);
        return !text.isEmpty() && QTest::qWaitFor([&] { return manager->isLabelShown() && manager->label()->text() == text; },
                                                  5 * HVTipManager::kWakeUpDelay);
    };
    QCursor::setPos(centreOf(cards[0]));
    ASSERT_TRUE(tipShows(cards[0]));
    for (size_t next = 1; next < 3; ++next) {
        SCOPED_TRACE(next);
        EXPECT_TRUE(manager->label()->geometry().contains(centreOf(cards[next])))
            << "the tip before lies over the next card";
        QCursor::setPos(centreOf(cards[next]));
        ASSERT_TRUE(tipShows(cards[next]));
        int checked = 0;
        EXPECT_EQ(cutTexts(*manager->label(), checked), "");
        EXPECT_GE(distinctColours(manager->label()->grab().toImage(), manager->label()->rect()), kTextColours);
    }
    QCursor::setPos(window().mapToGlobal(QPoint(window().width() / 2, 5)));
}

// The match's own screens on the board of the campaign's first match, each
// opened as the match opens it, on the bundled pictures and faces: no
// label's, button's or canvas text's one-line text is wider than its place,
// and no canvas text is drawn over by another or by a picture. The target
// choice of a volley, its prompt over the map and its ships lit in the
// fleet's panel, is written beside the test's output as
// bundled_targetchoice.png.
TEST_F(BundledScreensTest, TheMatchsScreensShowTheirTextsWhole)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    const int ownFleet = fleetOnItsWay(*source);
    ASSERT_NE(ownFleet, 0);
    const int gameID = source->getGame()->getGameID();
    const struct
    {
        const char* name;
        std::function<QWidget*()> open;
        // The one-line texts it shows at least.
        int texts;
    } screens[] = {
        {"planning", [&] { return board; }, 10},
        {"fleet panel",
         [&] {
             board->changeElementDisplay(ownFleet);
             settle();
             return board->getElementDisplay();
         },
         1},
        {"target choice",
         [&] {
             board->changeElementDisplay(ownFleet);
             IntegerList ships;
             source->getFleet(ownFleet)->appendEntityIDs(ships);
             ClientApplication::instance()->postAction(111, gameID, ships, std::string(kTargetPrompt));
             EXPECT_TRUE(QTest::qWaitFor([board] {
                 const auto* prompt = board->findChild<HVLabel*>("targetPrompt");
                 return prompt && prompt->isVisible();
             }));
             settle();
             const QImage shown = board->window()->grab().toImage();
             EXPECT_TRUE(saveScreenshot(shown, "bundled_targetchoice"));
             const auto* prompt = board->findChild<HVLabel*>("targetPrompt");
             const QRect place = placeOf(*prompt, *board->window());
             EXPECT_GT(yellowPixels(shown, place), place.width() * place.height() / 20)
                 << "the prompt is written in large yellow letters";
             return board;
         },
         11},
        {"power play",
         [&] {
             board->handleDisplayPowerPlayOptions({});
             settle();
             auto* dialog = board->findChild<VXPowerPlayDialog*>();
             // Its frame names the box: the title's ink in the frame's top
             // band, which the same frame without a title lacks (its
             // letters whole among the texts checked below).
             if (dialog) {
                 EXPECT_EQ(dialog->dialogTitle(), "Power Play");
                 const QRect band(0, 0, dialog->width(), 40);
                 const QImage titled = dialog->grab(band).toImage();
                 dialog->setDialogTitle(QString());
                 const QImage plain = dialog->grab(band).toImage();
                 dialog->setDialogTitle("Power Play");
                 EXPECT_NE(titled, plain) << "no title drawn";
             }
             return dialog;
         },
         12},
        {"text box",
         [&] {
             board->handleDisplayTextDialog(1, "The Android fleets gather at the council's system.", kPopupPicture,
                                            {"Continue", "Retreat"}, {"first", "second"});
             settle();
             return board->findChild<VXTextDialog*>();
         },
         2},
        {"vote",
         [&] {
             board->handleVotingStarted();
             settle();
             return board;
         },
         10},
        {"game over",
         [&] {
             ClientApplication::instance()->postAction(
                 20070, gameID,
                 "Kryndor Core (Android) defeated Vudezu (Silica) in a CULTURAL victory on turn 8 on map Twin "
                 "Reaches.",
                 "OK", "100000032", 0, "Center");
             EXPECT_TRUE(QTest::qWaitFor([board] { return board->findChild<HVGenericDialog*>("infoBox"); }));
             settle();
             return board->findChild<HVGenericDialog*>("infoBox");
         },
         1},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        QWidget* shown = screen.open();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(shown->isVisible());
        EXPECT_FALSE(shown->grab().isNull());
        int checked = 0;
        EXPECT_EQ(allCutTexts(*shown, checked), "");
        EXPECT_GE(checked, screen.texts);
    }
}

// Every side panel of the campaign's first board, as a click on its system,
// fleet or the map opens it, in the main window at its start size: the
// galaxy's, each star system's (the home world's with its build editors),
// the black hole's and each fleet's (the player's on its way), with the
// lists of the cards attached to the home world and to the galaxy. No text
// of it is cut or drawn over; each kind is written beside the test's
// output as bundled_panel_<kind>.png, the home world's as
// bundled_panel_build.png and the moving fleet's as bundled_panel_fleet.png.
TEST_F(BundledScreensTest, TheBoardsSidePanelsShowTheirTextsWhole)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    const int moving = fleetOnItsWay(*source);
    ASSERT_NE(moving, 0);
    int home = 0;
    for (const auto& [systemID, system] : source->starSystems())
        if (system->getDisplayPlayerID() == source->getMyPlayerID() && system->isSystemType(VXCard::kIndustrialSystem))
            home = systemID;
    ASSERT_NE(home, 0);
    // Three cards of the hand attached to the home world.
    std::vector<int> hand;
    board->getHandDataSource()->getLayoutElementIDs(hand);
    ASSERT_GE(hand.size(), 3u);
    for (size_t index = 0; index < 3; ++index) {
        auto* card = dynamic_cast<VXCard*>(source->getGame()->getPlayElement(hand[index]));
        ASSERT_NE(card, nullptr);
        card->moveTo(source->getStarSystem(home)->getCard(), kBorneContainmentType);
    }
    QWidget* area = board->findChild<QWidget*>("displayArea");
    ASSERT_NE(area, nullptr);
    std::vector<int> elements = {0};
    for (const auto& [systemID, system] : source->starSystems())
        elements.push_back(systemID);
    for (const auto& [fleetID, fleet] : source->fleets())
        elements.push_back(fleetID);
    std::set<std::string> kinds;
    int texts = 0;
    for (const int element : elements) {
        board->changeElementDisplay(element);
        settle();
        const VXElementDisplay* panel = board->getElementDisplay();
        ASSERT_NE(panel, nullptr);
        const std::string kind = element == home     ? "build"
                                 : element == moving ? "fleet"
                                                     : QString(panel->metaObject()->className()).mid(2).toLower().toStdString();
        SCOPED_TRACE(kind + " of " + std::to_string(element));
        const QImage image = area->grab().toImage();
        if (kinds.insert(kind).second) {
            EXPECT_TRUE(saveScreenshot(image, "bundled_panel_" + QString::fromStdString(kind)));
        }
        int checked = 0;
        EXPECT_EQ(allCutTexts(*area, checked), "");
        texts += checked;
    }
    EXPECT_GE(texts, 2 * int(elements.size())) << "the heading and the attached cards of each panel";
    EXPECT_EQ(kinds, (std::set<std::string>{"galaxydisplay", "starsystemdisplay", "build", "blackholedisplay",
                                            "vexhalldisplay", "fleet", "fleetdisplay"}));
}

// The home world's panel and its fleets' panel at their fullest on the
// campaign's first board, in the main window at its start size: at war,
// so that the bomber's editor stands under the citizen's, the scout's and
// the cruiser's, with every line of the heading written, artifacts too;
// the editors stand 20 pixels apart in peace and 10 at war, where their
// column scrolls (the peace's written as bundled_panel_build_peace.png);
// and six fleets of the player at home, each bound for a neighbour a turn
// away, more rows than the panel holds, so that they scroll. No text is
// cut, drawn over or lies under the rows' scroll bar; written beside the
// test's output as bundled_panel_build_war.png and bundled_panel_fleets.png,
// and scrolled to the lists' foot as bundled_panel_build_war_foot.png and
// bundled_panel_fleets_foot.png.
TEST_F(BundledScreensTest, TheFullBuildAndFleetPanelsShowTheirTextsWhole)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    auto* match = dynamic_cast<VXMainController*>(source->getGame());
    ASSERT_NE(match, nullptr);
    int home = 0;
    for (const auto& [systemID, system] : source->starSystems())
        if (system->getDisplayPlayerID() == source->getMyPlayerID() && system->isSystemType(VXCard::kIndustrialSystem))
            home = systemID;
    ASSERT_NE(home, 0);
    int neighbour = 0;
    for (const auto& [systemID, system] : source->starSystems())
        if (neighbour == 0 && systemID != home && match->getEdgeID(home, systemID) > 0)
            neighbour = systemID;
    ASSERT_NE(neighbour, 0);
    // The gaps the laid-out column leaves above its shown editors, the
    // first from the column's top.
    const auto editorGaps = [board] {
        std::vector<int> gaps;
        int above = 0;
        for (const VXBuildEditor* editor : board->getElementDisplay()->findChildren<VXBuildEditor*>()) {
            if (!editor->isVisible())
                continue;
            gaps.push_back(editor->y() - above);
            above = editor->geometry().bottom() + 1;
        }
        return gaps;
    };
    QWidget* area = board->findChild<QWidget*>("displayArea");
    ASSERT_NE(area, nullptr);
    // In peace the three editors stand 20 pixels apart, the column
    // scrolling the few pixels the panel lacks for them.
    board->changeElementDisplay(home);
    settle();
    EXPECT_EQ(editorGaps(), (std::vector<int>{20, 20, 20}));
    EXPECT_TRUE(saveScreenshot(area->grab().toImage(), "bundled_panel_build_peace"));
    // War declared and the home world's artifacts, as the match tells the
    // board of them.
    const int gameID = match->getGameID();
    ClientApplication::instance()->postAction(20031, gameID, true);
    ClientApplication::instance()->postAction(20027, gameID, home, IntegerList{20002, 20004, 20006});
    ASSERT_TRUE(QTest::qWaitFor([source] { return source->isAtWar(); }));

    // Six scouts of the player at home, each in a fleet of its own, sent to
    // the neighbour.
    const std::set<int> fleets = scoutFleets(*source, home, 6);
    ASSERT_EQ(fleets.size(), 6u);
    for (const int fleetID : fleets) {
        source->handleWaypointSet(fleetID, neighbour);
        // The trip time the match tells the board.
        ClientApplication::instance()->postAction(20012, gameID, fleetID, 1);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return std::all_of(fleets.begin(), fleets.end(), [&](int fleetID) {
            return source->getFleet(fleetID)->getEstimatedTripTurns() == 1
                   && source->getFleet(fleetID)->getDestinationSystemID() == neighbour;
        });
    }));

    const struct
    {
        const char* name;
        int element;
        // The scroll area of its list, more than it shows.
        const char* list;
        // The one-line texts it shows at least.
        int texts;
    } panels[] = {{"build_war", home, "buildEditorScroll", 40}, {"fleets", *fleets.begin(), "fleetScroll", 12}};
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.name);
        // Built afresh at war: the home world's panel of the peace took the
        // peace's spacing with it.
        board->changeElementDisplay(0);
        board->changeElementDisplay(panel.element);
        settle();
        ASSERT_NE(board->getElementDisplay(), nullptr);
        auto* list = board->getElementDisplay()->findChild<QScrollArea*>(panel.list);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->verticalScrollBar()->isVisible());
        if (panel.element == home) {
            EXPECT_EQ(editorGaps(), (std::vector<int>{10, 10, 10, 10}));
        }
        // At the list's head, then scrolled to its foot.
        for (const char* end : {"", "_foot"}) {
            EXPECT_TRUE(saveScreenshot(area->grab().toImage(), QString("bundled_panel_") + panel.name + end));
            int checked = 0;
            EXPECT_EQ(allCutTexts(*area, checked), "") << end;
            EXPECT_GE(checked, panel.texts);
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
            settle();
        }
    }
}

// The home world's panel of the campaign's first planning follows its
// culture and production as the match posts them when a card modifies
// them (a changed property of the system, in the order of the turn's
// playback), and says the numbers the match counts.
TEST_F(BundledScreensTest, TheSystemsPanelShowsTheCultureAndProductionACardGaveIt)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    const int home = homeSystem(*source);
    ASSERT_NE(home, 0);
    board->changeElementDisplay(home);
    settle();
    const QPointer<VXElementDisplay> panel = board->getElementDisplay();
    ASSERT_NE(panel, nullptr);
    const struct
    {
        int key;
        int value;
        const char* line;
        QString shown;
    } cases[] = {{VXPlaymatNode::kCultureKey, 5, "starSystemCulture", "Culture (Destiny Per Turn): 5"},
                 {VXPlaymatNode::kProductionKey, 7, "starSystemProduction", "(+7 per turn)"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.line);
        auto* line = panel->findChild<HVLabel*>(each.line);
        ASSERT_NE(line, nullptr);
        ASSERT_FALSE(line->text().contains(each.shown));
        // As the match posts a modified attribute of the system.
        ClientApplication::instance()->postAction(104, source->getGame()->getGameID(), home, each.key,
                                                  integerValue(each.value), true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return line->text().contains(each.shown); })) << line->text().toStdString();
        EXPECT_EQ(board->getElementDisplay(), panel) << "the panel is not rebuilt";
    }
}

// The player panels' marks on the board of the campaign's first planning,
// each pointed at with the mouse as a person points: the tip of its layout
// index comes over it, whole, with its text; the tip over the player's own
// destiny is written beside the test's output as bundled_playertip.png,
// the board with the tip in front.
TEST_F(BundledScreensTest, ThePlayerPanelsTipsComeOverTheMarksAPersonPointsAt)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    IntegerList players;
    source->collectPlayerIDs(players, true, false);
    ASSERT_EQ(players.size(), 2u);
    VXPlaymatPlayer* me = source->getPlayerByPlayerID(source->getMyPlayerID());
    VXPlaymatPlayer* other = source->getPlayerByPlayerID(players.front() == source->getMyPlayerID() ? players.back()
                                                                                                  : players.front());
    ASSERT_TRUE(me && other && me != other);
    ASSERT_NO_FATAL_FAILURE(activateWindow());
    const struct {
        const char* name;
        HVCanvasItem* mark;
        QString text;
    } marks[] = {
        {"own destiny", me->getDestinyIcon(), "Nobody has more destiny than you."},
        {"own power", me->getPowerIcon(), "You have won 0 power plays."},
        {"own destiny's number", me->getDestinyText(), "Nobody has more destiny than you."},
        {"other's destiny", other->getDestinyIcon(),
         "Nobody has more destiny than " + escapeEngineMarkup(other->getDisplayName()) + "."},
        {"other's power", other->getPowerIcon(),
         escapeEngineMarkup(other->getDisplayName()) + " has won 0 power plays."},
    };
    HVCanvasView* view = board->getGameCanvas()->getCanvasView();
    QWidget* viewport = view->viewport();
    HVTipManager* manager = HVTipManager::instance();
    const QPoint away(viewport->width() / 2, viewport->height() - 5);
    const auto pointAt = [&](const HVCanvasItem& mark) { return BundledScreensTest::pointAt(*view, mark); };
    for (const auto& mark : marks) {
        SCOPED_TRACE(mark.name);
        ASSERT_NE(mark.mark, nullptr);
        ASSERT_TRUE(pointAt(*mark.mark));
        HVTipLabel* label = manager->label();
        EXPECT_EQ(label->text(), mark.text);
        int checked = 0;
        EXPECT_EQ(cutTexts(*label, checked), "");
        EXPECT_GE(distinctColours(label->grab().toImage(), label->rect()), kTextColours);
    }
    // The edge marker tells the initiative of its panel's player.
    VXPlaymatPlayer* marked = me->getEdgeMarker() ? me : other;
    ASSERT_NE(marked->getEdgeMarker(), nullptr);
    ASSERT_TRUE(pointAt(*marked->getEdgeMarker()));
    EXPECT_EQ(manager->label()->text(), marked->getInfoText(VXPlaymatPlayer::kEdgeIndex));

    ASSERT_TRUE(pointAt(*me->getDestinyIcon()));
    QImage shot = window().grab().toImage();
    {
        QPainter painter(&shot);
        painter.drawPixmap(window().mapFromGlobal(manager->label()->pos()), manager->label()->grab());
    }
    EXPECT_TRUE(saveScreenshot(shot, "bundled_playertip"));
    QTest::mouseMove(viewport, away);
}

// Each star system's name plate under its picture on the board of the
// campaign's first planning, pointed at as a person points (the help page
// says to point at a system's name), brings the system's tip, its text
// whole and inside the window; the two home worlds' tips, and no other's,
// name a home world. The home world's is written as bundled_systemtip.png,
// the board with the tip in front.
TEST_F(BundledScreensTest, ASystemsNamePointedAtBringsItsTipWhole)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    ASSERT_NO_FATAL_FAILURE(activateWindow());
    const HVCanvasView& view = boardView(*source);
    HVTipManager* manager = HVTipManager::instance();
    const VXGame* match = source->getGame();
    int pointed = 0;
    int homes = 0;
    for (const auto& [id, system] : source->starSystems()) {
        if (system->isSystemType(VXPlaymatNode::kBlackHoleType))
            continue;
        SCOPED_TRACE(system->getDisplayName().toStdString());
        const HVPixmapSprite* name = system->getTitleSprite();
        ASSERT_TRUE(name && name->isVisible());
        ASSERT_TRUE(pointAt(view, *name)) << "no tip over the name";
        EXPECT_EQ(manager->label()->text(), system->getInfoText(0));
        // The two home worlds, each side's, are named as home worlds, and
        // no other system is.
        const std::vector<Player*>& players = match->getPlayers();
        const bool home = std::any_of(players.begin(), players.end(), [&, id = id](Player* player) {
            auto* seat = dynamic_cast<VXPlayer*>(player);
            return seat && seat->getHomePlanetID() == id;
        });
        homes += home ? 1 : 0;
        EXPECT_EQ(manager->label()->text().contains("Homeworld"), home) << manager->label()->text().toStdString();
        EXPECT_FALSE(manager->label()->text().contains("%1")) << manager->label()->text().toStdString();
        if (home) {
            const char* const race = system->getOwnerID() == source->getMyPlayerID() ? "Silica" : "Android";
            EXPECT_TRUE(manager->label()->text().contains(QString(race) + " Homeworld"))
                << manager->label()->text().toStdString();
        }
        int checked = 0;
        EXPECT_EQ(cutTexts(*manager->label(), checked), "");
        EXPECT_GE(checked, 1);
        EXPECT_TRUE(window().frameGeometry().contains(manager->label()->frameGeometry()));
        ++pointed;
    }
    EXPECT_EQ(pointed, 7) << "the map's seven systems";
    EXPECT_EQ(homes, 2) << "Homerock and Kryndor";
    ASSERT_TRUE(pointAt(view, *source->getStarSystem(homeSystem(*source))->getTitleSprite()));
    QImage shot = window().grab().toImage();
    {
        QPainter painter(&shot);
        painter.drawPixmap(window().mapFromGlobal(manager->label()->pos()), manager->label()->grab());
    }
    EXPECT_TRUE(saveScreenshot(shot, "bundled_systemtip"));
    QTest::mouseMove(view.viewport(), QPoint(view.viewport()->width() / 2, view.viewport()->height() - 5));
}

// The other side's portrait stands near the map's right edge, above the
// column of zoom buttons: its panel, dropped down with a click, stands
// clear of the buttons, which show as they did before it opened. Written as
// bundled_other_panel.png.
TEST_F(BundledScreensTest, TheOtherSidesPanelStandsClearOfTheZoomButtons)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_NO_FATAL_FAILURE(activateWindow());
    VXGameDataSource* source = board->getGameDataSource();
    VXPlaymatPlayer* other = nullptr;
    for (const int id : {1, 2})
        if (id != source->getMyPlayerID())
            other = source->getPlayerByPlayerID(id);
    ASSERT_TRUE(other && other->getAvatarButton());
    const HVCanvasView& view = boardView(*source);
    QWidget* viewport = view.viewport();
    std::vector<QRect> buttons;
    for (const int id : {VXPlaymatSummary::kZoomInButton, VXPlaymatSummary::kZoomOutButton,
                         VXPlaymatSummary::kZoomResetButton})
        buttons.push_back(onView(view, *source->getSummary()->getZoomButton(id)));
    // The panel is a widget over the view: the view's grab holds it.
    QWidget& shown = const_cast<HVCanvasView&>(view);
    const QPoint inView = viewport->mapTo(&shown, QPoint(0, 0));
    const QImage before = shown.grab().toImage();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, onView(view, *other->getAvatarButton()).center());
    settle();
    VXPlayerInfoPanel* panel = other->getInfoPanel();
    ASSERT_TRUE(panel && panel->isVisible());
    const QImage after = shown.grab().toImage();
    EXPECT_TRUE(saveScreenshot(after, "bundled_other_panel"));
    for (const QRect& button : buttons) {
        const QRect place = button.translated(inView);
        EXPECT_FALSE(panel->geometry().intersects(place)) << describe(panel->geometry()) << " over " << describe(place);
        EXPECT_EQ(after.copy(place), before.copy(place)) << "drawn over the button at " << describe(place);
    }
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(20, 20));
    settle();
}

// The panel that drops down under a player's portrait on the board of the
// campaign's first planning, as the help page tells it: a click on the
// portrait opens it under the portrait, where pointing at a count's number
// tells what it counts; it stays open while the pointer leaves it for the
// map, and a click on it, or on the portrait again, closes it and lets the
// portrait go.
TEST_F(BundledScreensTest, ThePortraitsDropDownClosesOnAClickOnItOrOnThePortrait)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_NO_FATAL_FAILURE(activateWindow());
    VXGameDataSource* source = board->getGameDataSource();
    VXPlaymatPlayer* me = source->getPlayerByPlayerID(source->getMyPlayerID());
    ASSERT_TRUE(me && me->getAvatarButton());
    const HVCanvasView& view = boardView(*source);
    QWidget* viewport = view.viewport();
    const QRect portrait = onView(view, *me->getAvatarButton());
    const auto shown = [&] { return me->getInfoPanel() && me->getInfoPanel()->isVisible(); };
    const auto closed = [&] { return !me->getInfoPanel() && !me->getAvatarButton()->isToggled(); };
    for (const bool onPanel : {true, false}) {
        SCOPED_TRACE(onPanel ? "closed on the panel" : "closed on the portrait");
        QTest::mouseClick(viewport, Qt::LeftButton, {}, portrait.center());
        settle();
        ASSERT_TRUE(shown()) << "the portrait opens no panel";
        VXPlayerInfoPanel* panel = me->getInfoPanel();
        EXPECT_GE(panel->geometry().top(), portrait.center().y()) << "the panel drops down under the portrait";
        // Once is enough for the counts' tips.
        const std::pair<const char*, QString> counts[] = {{"playerinfo_hand", "Cards in Hand"},
                                                          {"playerinfo_drawdeck", "Cards in Deck"},
                                                          {"playerinfo_discard", "Cards Discarded"},
                                                          {"playerinfo_ditch", "Cards Ditched"}};
        for (const auto& [name, told] : counts) {
            if (!onPanel)
                break;
            SCOPED_TRACE(name);
            // The row's number, beside its picture of the same name.
            HVLabel* number = nullptr;
            for (HVLabel* each : panel->findChildren<HVLabel*>(name))
                if (each->pixmap().isNull())
                    number = each;
            ASSERT_NE(number, nullptr);
            QTest::mouseMove(viewport, QPoint(viewport->width() / 2, viewport->height() - 5));
            ASSERT_TRUE(QTest::qWaitFor([] { return !HVTipManager::instance()->isLabelShown(); }));
            QTest::mouseMove(number, number->rect().center());
            EXPECT_TRUE(QTest::qWaitFor([told = told] {
                return HVTipManager::instance()->isLabelShown() && HVTipManager::instance()->label()->text() == told;
            }, 5 * HVTipManager::kWakeUpDelay));
        }
        QTest::mouseMove(viewport, portrait.center());
        QTest::mouseMove(viewport, QPoint(viewport->width() / 2, viewport->height() / 2));
        settle();
        EXPECT_TRUE(shown()) << "the pointer left it and it closed";
        if (onPanel)
            QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(20, 20));
        else
            QTest::mouseClick(viewport, Qt::LeftButton, {}, portrait.center());
        settle();
        EXPECT_TRUE(closed());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Each button of the zoom pad at the map's right edge, pointed at with the
// mouse on the board of the campaign's first planning, tells what it does
// in a tip whose text is whole; the reset button's is written as
// bundled_zoomtip.png, the board with the tip in front.
TEST_F(BundledScreensTest, TheZoomPadsButtonsTellWhatTheyDoWhenPointedAt)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_NO_FATAL_FAILURE(activateWindow());
    VXGameDataSource* source = board->getGameDataSource();
    const HVCanvasView* view = source->getCanvasContainer()->getCanvasView();
    const struct {
        int button;
        const char* text;
    } buttons[] = {
        {VXPlaymatSummary::kZoomInButton, "Zoom in."},
        {VXPlaymatSummary::kZoomOutButton, "Zoom out."},
        {VXPlaymatSummary::kZoomResetButton, "Reset centering of the map."},
    };
    HVTipManager* manager = HVTipManager::instance();
    for (const auto& each : buttons) {
        SCOPED_TRACE(each.text);
        HVButtonSprite* button = source->getSummary()->getZoomButton(each.button);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(pointAt(*view, *button));
        HVTipLabel* label = manager->label();
        EXPECT_EQ(label->text(), each.text);
        const QRect shownAt(window().mapFromGlobal(label->pos()), label->size());
        int checked = 0;
        EXPECT_EQ(cutTexts(*label, checked), "");
        EXPECT_GE(distinctColours(label->grab().toImage(), label->rect()), kTextColours);
        if (each.button == VXPlaymatSummary::kZoomResetButton) {
            QImage shot = window().grab().toImage();
            QPainter painter(&shot);
            painter.drawPixmap(shownAt.topLeft(), label->grab());
            painter.end();
            EXPECT_TRUE(saveScreenshot(shot, "bundled_zoomtip"));
        }
    }
    QTest::mouseMove(view->viewport(), QPoint(view->viewport()->width() / 2, view->viewport()->height() - 5));
}

// Each player panel on the board of the campaign's first planning shows its
// player's portrait over the whole of its square, inside the frame: no
// spot of the black behind it, and a face of many colours.
TEST_F(BundledScreensTest, ThePlayerPanelsPortraitsFillTheirSquares)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    IntegerList players;
    board->getGameDataSource()->collectPlayerIDs(players, true, false);
    ASSERT_EQ(players.size(), 2u);
    for (const int32_t playerID : players) {
        SCOPED_TRACE(playerID);
        const VXPlaymatPlayer* panel = board->getGameDataSource()->getPlayerByPlayerID(playerID);
        ASSERT_TRUE(panel && panel->getPortrait());
        const QImage portrait = panel->getPortrait()->getPixmap().toImage();
        ASSERT_EQ(portrait.size(), QSize(42, 42));
        int black = 0;
        for (int y = 1; y < 41; ++y)
            for (int x = 1; x < 41; ++x)
                black += portrait.pixelColor(x, y) == QColor(Qt::black);
        EXPECT_EQ(black, 0);
        EXPECT_GE(distinctColours(portrait, QRect(1, 1, 40, 40)), 16);
    }
}

// The first scenario's prologue, which tells how the match is won, is read
// whole in its box: the box is tall enough that it does not scroll.
TEST_F(BundledScreensTest, TheFirstPrologueIsReadWithoutScrolling)
{
    const Shown shown = prologue();
    ASSERT_NE(shown.widget, nullptr);
    const auto* text = shown.widget->findChild<HVTextEdit*>("prologueText");
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->toPlainText().indexOf("Political victory"), -1);
    EXPECT_EQ(text->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(shown.widget->window()->screen()->availableGeometry().contains(shown.widget->geometry()));
}

// The campaign's first battle, held on the board as its first round
// starts: the board's driver plays the match from its first planning and
// leaves the battle's view alone once it shows. The view in the main window
// at its start size is written beside the test's output as
// bundled_battle.png; none of its texts is cut or drawn over: the round
// bar's step labels, the system and its controller, the "Round 1" tab over
// the first step, the units' values, the buttons and labels around them;
// the bar's 10 points hold every system's name and controller of the match.
TEST_F(BundledScreensTest, TheFirstBattleShowsItsTextsWhole)
{
    // The match draws on the clock: on a fixed one its first battle is
    // always the same.
    Clock::setFixedTime(int64_t(1760000000) * 1000);
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    bool roundStarted = false;
    // Nothing more is shown once the round has started.
    QObject::connect(source, &VXGameDataSource::battleRoundStarted, board, [&] {
        if (roundStarted)
            return;
        roundStarted = true;
        mPump.stop();
        mSink.blockFor(60 * 60 * 1000);
    });
    BoardDriver driver(*board);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const bool battleShown =
            board->getBattleCanvas() && board->getPlayArea()->currentWidget() == board->getBattleCanvas();
        if (!roundStarted && (battleShown || !driver.step()))
            QTest::qWait(5);
        return roundStarted;
    }, 120000)) << "turn " << source->getGame()->getTurnNumber();
    settle();
    ASSERT_EQ(board->getPlayArea()->currentWidget(), board->getBattleCanvas());
    ASSERT_TRUE(board->getBattleDataSource()->getRoundBar()->getRoundMarker()->isVisible());
    EXPECT_TRUE(saveScreenshot(window().grab().toImage(), "bundled_battle"));
    int checked = 0;
    EXPECT_EQ(allCutTexts(*board, checked), "");
    EXPECT_GE(checked, 10);
    // The system's picture behind the battle shows its planet alone: where
    // the picture is clear the battle's field shows as it does without the
    // picture, and the planet covers the field where it stands.
    HVPixmapSprite* backdrop = board->getBattleDataSource()->getBackground();
    ASSERT_NE(backdrop, nullptr);
    ASSERT_TRUE(backdrop->isVisible());
    HVCanvasView* view = board->getBattleCanvas()->getCanvasView();
    ASSERT_TRUE(view->transform().isIdentity());
    const QImage picture = backdrop->getPixmap().toImage();
    const QPoint origin = view->mapFromScene(backdrop->pos());
    const QImage withPicture = view->viewport()->grab().toImage();
    backdrop->hide();
    settle();
    const QImage without = view->viewport()->grab().toImage();
    backdrop->show();
    settle();
    int fieldSeen = 0;
    int fieldHidden = 0;
    int planetSeen = 0;
    for (int y = 0; y < withPicture.height(); y += 2)
        for (int x = 0; x < withPicture.width(); x += 2) {
            const QPoint inPicture = QPoint(x, y) - origin;
            if (!picture.rect().contains(inPicture))
                continue;
            const int alpha = qAlpha(picture.pixel(inPicture));
            const bool changed = withPicture.pixel(x, y) != without.pixel(x, y);
            if (alpha == 0) {
                ++fieldSeen;
                fieldHidden += changed;
            } else if (alpha == 255) {
                planetSeen += changed;
            }
        }
    EXPECT_GT(fieldSeen, 1000);
    EXPECT_EQ(fieldHidden, 0) << "the picture's clear field drawn over the battle's";
    EXPECT_GT(planetSeen, 1000) << "no planet over the field";
    // The bar writes at its 10 points whatever it is given: every system's
    // name of the bundled map and, after "Controller: ", every player's
    // name there (both home worlds are held) fit its places.
    const HVTextSprite* controller = board->getBattleDataSource()->getRoundBar()->getControllerText();
    ASSERT_EQ(controller->pointSize(), 10);
    const auto fits = [controller](const QString& text) {
        return HVTextEngine::instance()
                   ->boundingRect(text, controller->pointSize(), controller->fontId(), 0, QRect(0, 0, 4000, 400))
                   .width()
               <= controller->getWidth();
    };
    std::set<QString> players;
    for (const auto& [systemID, system] : source->starSystems()) {
        EXPECT_TRUE(fits(system->getDisplayName())) << system->getDisplayName().toStdString();
        if (!system->getPlayerName().isEmpty())
            players.insert(system->getPlayerName());
    }
    EXPECT_EQ(players.size(), 2u);
    for (const QString& player : players) {
        const QString text = QCoreApplication::translate("VXPlaymatCombatRoundBar", "Controller: %1").arg(player);
        EXPECT_TRUE(fits(text)) << text.toStdString();
    }
}

} // namespace

// A Hull Plating I of the hand dragged in the campaign's first planning onto
// the scout of the second of six rows of the home world's fleet panel, more
// rows than the panel holds: while the button is held the panel scrolls by
// a row under the still pointer, and the card is played on the scout under
// the pointer when the button is released, the third row's.
TEST_F(BundledScreensTest, ACardDroppedOnTheScrolledFleetPanelTakesTheUnitUnderThePointer)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    VXGame* game = source->getGame();
    const int me = source->getMyPlayerID();
    const std::set<int> fleets = scoutFleets(*source, static_cast<VXPlayer*>(game->getPlayer(me))->getHomePlanetID(), 6);
    ASSERT_EQ(fleets.size(), 6u);
    PlayerPlayArea* area = game->getPlayer(me)->getPlayArea();
    Card* card = handCard(*area, [](const std::string& name) { return name.ends_with(" Hull Plating I"); });
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return board->getHandDataSource()->spriteForElement(card->getElementID()) != nullptr; }));
    board->changeElementDisplay(*fleets.begin());
    settle();
    auto* panel = qobject_cast<VXFleetDisplay*>(board->getElementDisplay());
    ASSERT_NE(panel, nullptr);
    QScrollBar* bar = panel->getScrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const auto row = [panel](int index) { return std::next(panel->getFleetRows().begin(), index)->second; };
    // Where the rows' scouts stand on the screen.
    const auto place = [](const VXFleetDisplayElement* each) {
        const HVCanvasView* view = each->getUnitCanvas()->getCanvasView();
        const HVCanvasItem* scout = each->getFleetDataSource()->spriteForElement(each->getFirstEntityID());
        return scout ? view->viewport()->mapToGlobal(view->mapFromScene(scout->sceneBoundingRect().center())) : QPoint();
    };
    const QPoint global = place(row(1));
    const int step = place(row(2)).y() - global.y();
    ASSERT_GT(step, 0);
    QSignalSpy played(board, &VXGameScreen::cardPlayed);
    HVCanvasView* hand = board->getHandContainer()->getCanvasView();
    HVCanvasItem* sprite = board->getHandDataSource()->spriteForElement(card->getElementID());
    hand->ensureVisible(sprite);
    const QPoint start = hand->mapFromScene(sprite->sceneBoundingRect().center());
    const QPoint drop = hand->viewport()->mapFromGlobal(global);
    QTest::mousePress(hand->viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(hand->viewport(), start + QPoint(12, 12));
    QTest::mouseMove(hand->viewport(), drop + QPoint(1, 1));
    QTest::mouseMove(hand->viewport(), drop);
    bar->setValue(bar->value() + step);
    settle();
    ASSERT_EQ(place(row(2)), global) << "the third row's scout came under the pointer";
    QTest::mouseRelease(hand->viewport(), Qt::LeftButton, {}, drop);
    settle();
    ASSERT_EQ(played.size(), 1);
    EXPECT_EQ(played.front().at(0).toInt(), card->getElementID());
    EXPECT_EQ(played.front().at(1).toInt(), row(2)->getFirstEntityID());
}

// The tip of each unit of the home world's fleet panel in the campaign's
// first planning, the pointer rested on the unit as a person rests it: the
// panel stands at the window's right edge, where the label right of the
// unit would leave the window; it stands inside the window, its text whole.
// Written as bundled_fleet_unit_tip.png, the tip drawn in.
TEST_F(BundledScreensTest, AUnitsTipInTheFleetPanelStaysInsideTheWindow)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_NO_FATAL_FAILURE(activateWindow());
    VXGameDataSource* source = board->getGameDataSource();
    int atHome = 0;
    for (const auto& [fleetID, fleet] : source->fleets())
        if (fleet->getOwnerID() == source->getMyPlayerID() && fleet->getStarSystemID() == homeSystem(*source))
            atHome = fleetID;
    ASSERT_NE(atHome, 0);
    board->changeElementDisplay(atHome);
    settle();
    auto* panel = qobject_cast<VXFleetDisplay*>(board->getElementDisplay());
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->getFleetRows().empty());
    const QRect inside = window().frameGeometry();
    HVTipManager* manager = HVTipManager::instance();
    HVCanvasView& map = *board->getGameCanvas()->getCanvasView();
    int rested = 0;
    QImage shot;
    for (const auto& [fleetID, row] : panel->getFleetRows()) {
        HVCanvasView* view = row->getUnitCanvas()->getCanvasView();
        IntegerList units;
        source->getFleet(fleetID)->appendEntityIDs(units);
        for (const int unit : units) {
            const HVCanvasItem* sprite = row->getFleetDataSource()->spriteForElement(unit);
            if (!sprite)
                continue;
            SCOPED_TRACE(unit);
            panel->getScrollArea()->ensureWidgetVisible(row);
            QTest::mouseMove(map.viewport(), QPoint(map.viewport()->width() / 2, map.viewport()->height() - 5));
            ASSERT_TRUE(QTest::qWaitFor([manager] { return !manager->isLabelShown(); }));
            const QPoint at = view->mapFromScene(sprite->sceneBoundingRect().center());
            QTest::mouseMove(view->viewport(), at + QPoint(1, 0));
            QTest::mouseMove(view->viewport(), at);
            if (!QTest::qWaitFor([manager] { return manager->isLabelShown(); }, 5 * HVTipManager::kWakeUpDelay))
                continue;
            HVTipLabel* label = manager->label();
            EXPECT_FALSE(label->text().isEmpty());
            EXPECT_TRUE(inside.contains(label->frameGeometry()))
                << describe(label->frameGeometry()) << " outside " << describe(inside);
            int checked = 0;
            EXPECT_EQ(cutTexts(*label, checked), "");
            if (!rested++) {
                shot = window().grab().toImage();
                QPainter painter(&shot);
                painter.drawPixmap(window().mapFromGlobal(label->pos()), label->grab());
            }
        }
    }
    EXPECT_GE(rested, 2) << "the platform and the scout at home";
    EXPECT_TRUE(saveScreenshot(shot, "bundled_fleet_unit_tip"));
    QTest::mouseMove(map.viewport(), QPoint(map.viewport()->width() / 2, map.viewport()->height() - 5));
}

// The purge's pick list, opened by the board as the match asks for it with
// the bundled purge's title and designs, under the client's style, skin and
// faces: the dialog holds the whole of its title's tab, in which the title,
// naming the purge that asks, is written whole, the heading names an option by the pick list's plain noun,
// and no text of it is cut.
TEST_F(BundledScreensTest, APickListWritesItsWholeTitleAndNamesItsItems)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    const PickListQuestion purge = pickListOf(kPurgeCard);
    // The title names the card that asks.
    ASSERT_EQ(purge.title, "Crystal Purge I");
    ASSERT_EQ(purge.options.size(), 8) << "both races' ship designs";
    // The noun by which the match's pick list names an option.
    board->handleSetupPickList(1, 1, purge.title, "option", true, purge.options);
    settle();
    auto* dialog = board->findChild<HVPickListDialog*>("pickList");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    const QImage drawn = dialog->grab().toImage();
    // What the screen shows: the board and the dialog over it.
    QImage shown = window().grab().toImage();
    QPainter(&shown).drawImage(window().mapFromGlobal(dialog->mapToGlobal(QPoint(0, 0))), drawn);
    EXPECT_TRUE(saveScreenshot(shown, "bundled_purge_picklist"));

    const HVContainerBG* frame = dialog->containerBG();
    const HVStyle::TitleLine tab = HVStyle::instance()->panelTitleLine(frame);
    ASSERT_FALSE(tab.room.isEmpty()) << "no title tab";
    const QRect room(frame->mapTo(dialog, tab.room.topLeft()), tab.room.size());
    EXPECT_TRUE(drawn.rect().contains(room)) << "the tab reaches to " << room.right() << " of " << drawn.width();
    // The title's black letters, read where the tab stands, are as wide as
    // the ink of the title that the text engine writes alone in black on
    // white (its advance leaves out the letters' side bearings).
    const auto inkOf = [](const QImage& image, const QRect& read) {
        QRect ink;
        for (int y = read.top(); y <= read.bottom(); ++y)
            for (int x = read.left(); x <= read.right(); ++x)
                if (qGray(image.pixel(x, y)) < 100)
                    ink |= QRect(x, y, 1, 1);
        return ink;
    };
    const QRect read = room & drawn.rect();
    const QRect ink = inkOf(drawn, read);
    const int written = writtenWidth(purge.title, true, tab.pointSize, tab.fontId, QFont());
    QImage alone(written + 20, 60, QImage::Format_ARGB32);
    alone.fill(Qt::white);
    HVTextEngine* engine = HVTextEngine::instance();
    ASSERT_TRUE(engine->beginRender(&alone, alone.rect()));
    engine->drawText(purge.title, tab.pointSize, tab.fontId, &alone, alone.rect(), alone.rect().adjusted(10, 0, -10, 0),
                     qRgb(0, 0, 0), kTextAlignLeft | kTextAlignVCenter, 0, nullptr, true);
    engine->endRender(&alone, alone.rect());
    const QRect whole = inkOf(alone, alone.rect());
    ASSERT_GT(whole.width(), written / 2) << "the title written alone shows no ink";
    EXPECT_GE(ink.width(), whole.width() - 1) << "the title is cut";
    EXPECT_LT(ink.right(), read.right()) << "the title runs to the tab's edge";

    int checked = 0;
    EXPECT_EQ(cutTexts(*dialog, checked), "");
    EXPECT_GE(checked, 3) << "the title, the heading, the button";
    const auto* heading = dialog->findChild<HVLabel*>("gameTitleLabel");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), "<b>Please choose 1 option</b>");
    dialog->close();
}

// A card of the first planning's hand dragged with the mouse onto the black
// hole in the board's corner is ditched, a second one of the same turn
// refused with the rule's line in the game log: once Go has played the turn
// out, the card has left the hand for the black hole, the player panel's
// info box, opened with a click on the player's portrait, counts it in its
// "Cards Ditched" row, and a double click on the black hole shows it there,
// in a window that Escape closes. A fleet dragged there is refused and the
// game log says that no fleet goes there. The ditched card is one the match
// refuses to play, so that only the black hole takes it: no line of the log
// says that it cannot be played. A second card ditched in the next turn
// brings "Cards Ditched" to 2, and the four counts each count what their
// tips name, the cards the deck brought in the hand, in the deck, in the
// discard pile and in the black hole, where the discard pile also holds
// what the deck never held (the turns' damage, fleets gone). The board with
// the second card's refusal in the game log is written as
// bundled_ditch_refused.png, with the info box as bundled_ditched.png and
// after the second ditch as bundled_ditched_twice.png. The black hole's
// window, opened by a double click after each ditch, shows each card it
// lists whole inside its view and the window (bundled_black_hole.png,
// bundled_black_hole_twice.png).
TEST_F(BundledScreensTest, ACardDroppedOnTheBlackHoleIsDitchedAndCounted)
{
    constexpr int kCardsDitchedKey = 20745;
    // A deal whose first hand holds a card whose own play is refused, a
    // Crystal Volley V that wants more order than the first turn gives.
    Clock::setFixedTime(int64_t(1760000003) * 1000);
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    VXGame* match = source->getGame();
    const int blackHole = match->getBlackHoleID();
    const VXPlaymatNode* hole = source->getStarSystem(blackHole);
    ASSERT_TRUE(hole && hole->getSprite());
    PlayerPlayArea* area = match->getPlayer(source->getMyPlayerID())->getPlayArea();
    // The cards the deck brought, all in the hand and the deck before the
    // first card is played.
    CardList dealt;
    area->getHand()->collectAllCards(dealt);
    area->getDrawDeck()->collectAllCards(dealt);
    std::set<int> fromDeck;
    for (const Card* each : dealt)
        fromDeck.insert(each->getElementID());
    CardList held;
    area->getHand()->collectAllCards(held);
    ASSERT_GE(held.size(), 2u);
    const auto onlyTheBlackHole = [&](const Card* card) {
        IntegerList targets;
        return match->beginCardPlayed(source->getMyPlayerID(), card->getElementID(), targets, false)
               && targets == IntegerList{blackHole};
    };
    const auto refusedPlay = std::find_if(held.begin(), held.end(), onlyTheBlackHole);
    ASSERT_NE(refusedPlay, held.end()) << "no card of the hand whose own play is refused";
    const int ditched = (*refusedPlay)->getElementID();
    std::string ditchedName;
    (*refusedPlay)->getName(ditchedName);
    HVCanvasView* view = source->getCanvasContainer()->getCanvasView();
    HVCanvasView* hand = board->getHandContainer()->getCanvasView();
    const QPoint onHole = hand->viewport()->mapFromGlobal(
        view->viewport()->mapToGlobal(onView(*view, *hole->getSprite()).center()));
    // Whether the card's drag, from the hand onto the black hole, offered
    // the black hole.
    const auto dropOnTheBlackHole = [&](int cardID) {
        HVCanvasItem* sprite = board->getHandDataSource()->spriteForElement(cardID);
        if (!sprite) {
            ADD_FAILURE() << "card " << cardID << " is not in the hand";
            return false;
        }
        const QPoint start = hand->mapFromScene(sprite->sceneBoundingRect().center());
        QTest::mousePress(hand->viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(hand->viewport(), start + QPoint(12, -12));
        const IntegerList offered = source->dropTargetIDs();
        QTest::mouseMove(hand->viewport(), onHole + QPoint(1, 1));
        QTest::mouseMove(hand->viewport(), onHole);
        QTest::mouseRelease(hand->viewport(), Qt::LeftButton, {}, onHole);
        settle();
        return std::find(offered.begin(), offered.end(), blackHole) != offered.end();
    };
    const auto logged = [&] { return board->getChatPanel()->chatText()->toPlainText(); };
    EXPECT_TRUE(dropOnTheBlackHole(ditched)) << "the drag offers the black hole";
    // A second card dropped there in the same turn, one whose drag starts
    // (a play of its own is open to it), is refused, and the game log names
    // the rule that refuses it.
    VXCard* second = nullptr;
    for (Card* card : held) {
        IntegerList targets;
        if (!second && card->getElementID() != ditched
            && match->beginCardPlayed(source->getMyPlayerID(), card->getElementID(), targets, false)
            && targets != IntegerList{blackHole})
            second = dynamic_cast<VXCard*>(card);
    }
    ASSERT_NE(second, nullptr) << "no other card of the hand may be played";
    dropOnTheBlackHole(second->getElementID());
    std::string secondName;
    EXPECT_TRUE(logged().contains(
        QString::fromStdString("* " + second->getName(secondName)
                               + " cannot be ditched: one card a turn may be ditched, and you have ditched one this "
                                 "turn.")))
        << logged().toStdString();
    EXPECT_TRUE(saveScreenshot(board->grab().toImage(), "bundled_ditch_refused"));
    // The home world's fleet dragged onto the black hole is refused with its
    // cause.
    const int home = homeSystem(*source);
    IntegerList fleets;
    source->getStarSystem(home)->getFleetsOfPlayer(source->getMyPlayerID(), fleets);
    ASSERT_FALSE(fleets.empty());
    const VXPlaymatFleet* fleet = source->getFleet(fleets.front());
    ASSERT_TRUE(fleet && fleet->getSprite());
    const QPoint fleetPoint = onView(*view, *fleet->getSprite()).center();
    const QPoint holePoint = onView(*view, *hole->getSprite()).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, fleetPoint);
    QTest::mouseMove(view->viewport(), fleetPoint + QPoint(12, 12));
    QTest::mouseMove(view->viewport(), holePoint + QPoint(1, 1));
    QTest::mouseMove(view->viewport(), holePoint);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, holePoint);
    settle();
    EXPECT_TRUE(logged().contains("* The fleet at " + source->getStarSystem(home)->getDisplayName()
                                  + " cannot be sent to the black hole: no fleet goes there."))
        << logged().toStdString();
    BoardDriver driver(*board);
    ASSERT_TRUE(nextPlanning(*board, driver));
    const auto* card = dynamic_cast<const Card*>(match->getPlayElement(ditched));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getContainingElement(), match->getBlackHole()) << "the card lies in the black hole";
    std::vector<int> cards;
    board->getHandDataSource()->getLayoutElementIDs(cards);
    EXPECT_EQ(std::find(cards.begin(), cards.end(), ditched), cards.end()) << "the card left the hand";

    // The info box drops down from the portrait at a click and goes at a
    // click on it.
    VXPlaymatPlayer* me = source->getPlayerByPlayerID(source->getMyPlayerID());
    ASSERT_TRUE(me && me->getAvatarButton());
    const auto openInfoBox = [&] {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onView(*view, *me->getAvatarButton()).center());
        settle();
        return me->getInfoPanel();
    };
    VXPlayerInfoPanel* info = openInfoBox();
    ASSERT_TRUE(info && info->isVisible()) << "no info box dropped down from the portrait";
    EXPECT_EQ(info->valueText(kCardsDitchedKey), "1") << "Cards Ditched";
    EXPECT_TRUE(saveScreenshot(board->grab().toImage(), "bundled_ditched"));
    const QPointer<VXPlayerInfoPanel> shownBox = info;
    QTest::mouseClick(info, Qt::LeftButton, {}, info->rect().center());
    settle();
    EXPECT_TRUE(!shownBox || !shownBox->isVisible()) << "a click left the info box open";

    // A double click on the black hole shows the cards in it, each whole
    // in the window's view.
    const auto openTheBlackHole = [&](std::vector<int> expected, const char* screenshot) -> HVGenericDialog* {
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, onView(*view, *hole->getSprite()).center());
        settle();
        auto* window = board->findChild<HVGenericDialog*>("blackHoleDisplay");
        auto* inside = window ? window->findChild<HVCardDataSource*>("blackHoleDataSource") : nullptr;
        auto* canvas = window ? window->findChild<HVCanvasContainer*>("blackHoleCanvas") : nullptr;
        if (!window || !window->isVisible() || !inside || !canvas) {
            ADD_FAILURE() << "no window of the black hole's cards";
            return window;
        }
        std::vector<int> shown;
        inside->getLayoutElementIDs(shown);
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
        HVCanvasView* cards = canvas->getCanvasView();
        const QRect inView = cards->viewport()->rect();
        const QRect inWindow = window->rect();
        for (const int id : shown) {
            HVCanvasItem* sprite = inside->spriteForElement(id);
            if (!sprite || !sprite->isVisible()) {
                ADD_FAILURE() << "card " << id << " is not shown";
                continue;
            }
            const QRect onCards = onView(*cards, *sprite);
            const QRect onWindow(cards->viewport()->mapTo(window, onCards.topLeft()), onCards.size());
            EXPECT_TRUE(inView.contains(onCards)) << "card " << id << " is cut by the view's edge";
            EXPECT_TRUE(inWindow.contains(onWindow)) << "card " << id << " is cut by the window's edge";
        }
        EXPECT_TRUE(saveScreenshot(window->grab().toImage(), screenshot));
        return window;
    };
    auto* contents = openTheBlackHole({ditched}, "bundled_black_hole");
    ASSERT_TRUE(contents && contents->isVisible());
    // Escape, pressed where a person's key goes, closes the window as its OK
    // does, and opens no game menu behind it.
    const QPointer<HVGenericDialog> closing = contents;
    ASSERT_TRUE(QTest::qWaitForWindowActive(contents)) << "the window does not take the keyboard";
    QWidget* keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : contents;
    QTest::keyClick(keyboard, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !closing || !closing->isVisible(); })) << "Escape left the window open";
    EXPECT_EQ(board->findChild<QWidget*>("menuDialog"), nullptr) << "Escape opened the game menu";
    if (closing)
        closing->close();

    // The next turn's ditch, the last card of the hand.
    held.clear();
    area->getHand()->collectAllCards(held);
    ASSERT_FALSE(held.empty());
    const int ditchedNext = held.back()->getElementID();
    std::string nextName;
    held.back()->getName(nextName);
    EXPECT_TRUE(dropOnTheBlackHole(ditchedNext)) << "the next turn's drag offers the black hole";
    ASSERT_TRUE(nextPlanning(*board, driver));
    ASSERT_EQ(match->getPlayElement(ditchedNext)->getContainingElement(), match->getBlackHole());
    info = openInfoBox();
    ASSERT_TRUE(info && info->isVisible()) << "no info box dropped down from the portrait";
    const auto fromTheDeck = [&](PlayElement* pile) {
        CardList inside;
        pile->collectAllCards(inside);
        return static_cast<int>(std::count_if(inside.begin(), inside.end(), [&](const Card* each) {
            return fromDeck.count(each->getElementID()) != 0;
        }));
    };
    CardList discarded;
    area->getDiscardPile()->collectAllCards(discarded);
    ASSERT_GT(static_cast<int>(discarded.size()), fromTheDeck(area->getDiscardPile()))
        << "the discard pile holds only what the deck brought";
    const struct {
        int key;
        const char* tip;
        int count;
    } counts[] = {
        {757, "Cards in Hand", fromTheDeck(area->getHand())},
        {4083, "Cards in Deck", fromTheDeck(area->getDrawDeck())},
        {24003, "Cards Discarded", fromTheDeck(area->getDiscardPile())},
        {kCardsDitchedKey, "Cards Ditched", 2},
    };
    for (const auto& each : counts) {
        EXPECT_EQ(info->valueText(each.key).toStdString(), std::to_string(each.count)) << each.tip;
    }
    EXPECT_EQ(fromTheDeck(match->getBlackHole()), 2) << "the black hole holds both ditched cards";
    EXPECT_TRUE(saveScreenshot(board->grab().toImage(), "bundled_ditched_twice"));
    if (HVGenericDialog* both = openTheBlackHole({ditched, ditchedNext}, "bundled_black_hole_twice"))
        both->close();
    // No line says that a ditched card cannot be played.
    for (const std::string& name : {ditchedName, nextName}) {
        EXPECT_FALSE(logged().contains(QString::fromStdString("* " + name + " cannot be played")))
            << name << " in " << logged().toStdString();
    }
}

// The column of the cards played on the map at the board's right edge, one
// small picture each, starts above the black hole pinned in the lower right
// corner: with the hand's cards laid on the galaxy, no icon's square meets
// the black hole's picture, and the first stands right above it; a click on
// an icon opens the panel of what holds its card. The board's corner is
// written as bundled_modifications.png.
TEST_F(BundledScreensTest, TheColumnOfCardsOnTheMapStandsAboveTheBlackHole)
{
    constexpr int kModificationType = 20013;
    CardList held;
    VXGameScreen* board = modificationsBoard(held);
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    VXGame* match = source->getGame();
    int laid = 0;
    for (Card* card : held) {
        if (card->isCardType(kModificationType)) {
            card->moveTo(match->getGalaxy(), kBorneContainmentType);
            ++laid;
        }
    }
    ASSERT_GE(laid, 1) << "no modification in the hand";
    // As the beginning of a turn refreshes the column.
    emit source->modificationsUpdated(0);
    settle();
    const HVCanvasView& view = boardView(*source);
    const VXPlaymatNode* hole = source->getStarSystem(match->getBlackHoleID());
    ASSERT_TRUE(hole && hole->getSprite() && hole->getSprite()->isVisible());
    const QRect holePlace = onView(view, *hole->getSprite());
    const QList<HVPixmapSprite*>& icons = source->getSummary()->getModificationIcons();
    ASSERT_EQ(icons.size(), laid);
    int lowest = 0;
    for (const HVPixmapSprite* icon : icons) {
        const QRect place = onView(view, *icon);
        EXPECT_TRUE(icon->isVisible());
        EXPECT_FALSE(place.intersects(holePlace)) << "an icon at " << describe(place) << " under the black hole at "
                                                  << describe(holePlace);
        lowest = std::max(lowest, place.bottom());
    }
    EXPECT_GE(lowest, holePlace.top() - 30) << "the column starts right above the black hole";
    // A click on an icon opens the panel of what holds its card: here the
    // galaxy's.
    board->changeElementDisplay(homeSystem(*source));
    ASSERT_EQ(qobject_cast<VXGalaxyDisplay*>(board->getElementDisplay()), nullptr);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onView(view, *icons.front()).center());
    settle();
    EXPECT_NE(qobject_cast<VXGalaxyDisplay*>(board->getElementDisplay()), nullptr);
    const QRect corner(holePlace.left() - 40, holePlace.top() - 26 * laid - 40, view.viewport()->width() - holePlace.left() + 40,
                       view.viewport()->height() - holePlace.top() + 26 * laid + 40);
    EXPECT_TRUE(saveScreenshot(view.viewport()->grab().toImage().copy(corner), "bundled_modifications"));
}

// The column's icons of the cards the match deployed on their targets, as
// the board's driver plays its turns (a card of the hand a turn, a system's
// card on a system, a ship's on a unit, the other side's too), each clicked
// as a person clicks: the side panel shows what holds the card, the
// system's panel, or the panel of the unit's fleet with the unit chosen in
// it; never the galaxy's. The board after the click on a unit's card is
// written as bundled_column_click.png.
TEST_F(BundledScreensTest, AClickOnAnIconOfTheColumnOpensThePanelOfWhatHoldsItsCard)
{
    // On this fixed clock the deal holds cards played on ships and systems.
    Clock::setFixedTime(int64_t(1760000000) * 1000);
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    VXGame* match = source->getGame();
    const auto holderOf = [&](const HVPixmapSprite* icon) {
        const auto* card = dynamic_cast<const Card*>(match->getPlayElement(icon->getElementIndex()));
        const PlayElement* holder = card ? card->getContainingElement() : nullptr;
        return holder ? holder->getElementID() : 0;
    };
    const auto iconOn = [&](const std::function<bool(int)>& holds) -> const HVPixmapSprite* {
        for (const HVPixmapSprite* icon : source->getSummary()->getModificationIcons())
            if (holds(holderOf(icon)))
                return icon;
        return nullptr;
    };
    const auto onSystem = [&](int holder) { return source->getStarSystem(holder) != nullptr; };
    const auto onUnit = [&](int holder) { return source->getEntity(holder) != nullptr; };
    BoardDriver driver(*board);
    for (int turns = 0; turns < 6 && !(iconOn(onSystem) && iconOn(onUnit)); ++turns)
        ASSERT_TRUE(nextPlanning(*board, driver));
    const HVCanvasView& view = boardView(*source);
    for (const bool unit : {false, true}) {
        SCOPED_TRACE(unit ? "a card on a unit" : "a card on a system");
        const HVPixmapSprite* icon = iconOn(unit ? std::function<bool(int)>(onUnit) : onSystem);
        ASSERT_NE(icon, nullptr) << "no such card in the column";
        ASSERT_TRUE(icon->isVisible());
        const int holder = holderOf(icon);
        board->changeElementDisplay(0);
        settle();
        ASSERT_NE(qobject_cast<VXGalaxyDisplay*>(board->getElementDisplay()), nullptr);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onView(view, *icon).center());
        settle();
        VXElementDisplay* shown = board->getElementDisplay();
        ASSERT_NE(shown, nullptr);
        if (unit) {
            const auto* fleetPanel = qobject_cast<VXFleetDisplay*>(shown);
            ASSERT_NE(fleetPanel, nullptr) << shown->metaObject()->className();
            EXPECT_TRUE(fleetPanel->getFleetRows().contains(source->getEntity(holder)->getFleetID()))
                << "the panel shows the unit's fleet";
            EXPECT_EQ(fleetPanel->getSelectedEntity(), holder) << "the unit that holds the card is chosen";
            EXPECT_TRUE(saveScreenshot(board->grab().toImage(), "bundled_column_click"));
        } else {
            EXPECT_NE(qobject_cast<VXStarSystemDisplay*>(shown), nullptr) << shown->metaObject()->className();
            EXPECT_EQ(shown->getElement(), holder);
        }
    }
}

// The home world's fleet of the campaign's first planning split in its
// panel as a person splits it, with real drags: its hero, picked up at the
// foot of its picture (where a press taken at the row's own coordinates
// instead of its view's missed the unit and picked up the whole fleet),
// dropped on the new-fleet box stands in a row of its own in the same panel
// as soon as the match has answered; the fleet itself dragged from its row's
// empty part onto the box is refused, and the game log says why.
TEST_F(BundledScreensTest, AUnitDroppedOnTheNewFleetBoxSplitsOffAndAWholeFleetIsToldWhy)
{
    VXGameScreen* board = planningBoard();
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    int fleetID = 0;
    IntegerList units;
    for (const auto& [id, fleet] : source->fleets()) {
        IntegerList each;
        fleet->appendEntityIDs(each);
        if (fleet->getDisplayPlayerID() == source->getMyPlayerID() && each.size() == 2) {
            fleetID = id;
            units = each;
        }
    }
    ASSERT_NE(fleetID, 0) << "the player starts with a scout and a hero in one fleet";
    const int hero = units.back();
    ASSERT_TRUE(source->getEntity(hero)->isPersona());
    board->changeElementDisplay(fleetID);
    settle();
    const QPointer<VXFleetDisplay> panel = qobject_cast<VXFleetDisplay*>(board->getElementDisplay());
    ASSERT_NE(panel, nullptr);
    HVCanvasContainer* box = panel->getDropTarget();
    ASSERT_NE(box, nullptr);
    const size_t rows = panel->getFleetRows().size();
    QStringList told;
    QObject::connect(source, &VXGameDataSource::addGameLogText, panel, [&told](const QString& text) { told << text; });
    // A left-button drag in the row's view from the point onto the box's
    // middle, past the drag distance.
    const auto dragOntoBox = [box](HVCanvasView& view, const QPoint& start) {
        QWidget* viewport = view.viewport();
        const QPoint end = viewport->mapFromGlobal(box->mapToGlobal(box->rect().center()));
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        QTest::mouseMove(viewport, start + QPoint(12, 12));
        QTest::mouseMove(viewport, end + QPoint(1, 1));
        QTest::mouseMove(viewport, end);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
        settle();
    };

    VXFleetDisplayElement* row = panel->getFleetRows().at(fleetID);
    HVCanvasView* view = row->getUnitCanvas()->getCanvasView();
    const HVCanvasItem* sprite = row->getFleetDataSource()->spriteForElement(hero);
    ASSERT_NE(sprite, nullptr);
    const QRect picture = onView(*view, *sprite);
    ASSERT_TRUE(view->viewport()->rect().contains(picture)) << describe(picture);
    QSignalSpy moves(panel, &VXFleetDisplay::moveEntityToFleet);
    dragOntoBox(*view, QPoint(picture.center().x(), picture.bottom() - 3));
    ASSERT_EQ(moves.size(), 1) << told.join("\n").toStdString();
    EXPECT_EQ(moves.front(), (QVariantList{hero, -1}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel && panel->getFleetRows().size() == rows + 1; }));
    ASSERT_EQ(board->getElementDisplay(), panel) << "the panel is not rebuilt";
    const int formed = source->getEntity(hero)->getFleetID();
    EXPECT_NE(formed, fleetID);
    ASSERT_EQ(panel->getFleetRows().count(formed), 1u);
    // The new row fills itself on its next pass of the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return panel && panel->getFleetRows().count(formed) == 1
               && panel->getFleetRows().at(formed)->getFleetDataSource()->spriteForElement(hero) != nullptr;
    }));
    EXPECT_EQ(told, QStringList());

    // The scout's fleet, picked up on its row's empty part.
    view = panel->getFleetRows().at(fleetID)->getUnitCanvas()->getCanvasView();
    dragOntoBox(*view, QPoint(view->viewport()->width() - 4, view->viewport()->height() / 2));
    EXPECT_EQ(moves.size(), 1);
    EXPECT_EQ(told, QStringList{"A fleet splits one unit at a time: drop a unit, not the whole fleet, on the empty box."});
    EXPECT_EQ(source->getEntity(units.front())->getFleetID(), fleetID);
}


// A card of the hand carried as a person carries it to a ship's row in the
// fleet panel, the way passing over the black hole between the hand and the
// panel and resting there past the board's half second: the panel stays
// the fleet's all the way, and the drop plays the card on the ship under
// the pointer. The board while the card rests over the black hole is
// written as bundled_overblackhole.png.
TEST_F(BundledScreensTest, ACardCarriedOverTheBlackHoleToTheFleetPanelIsPlayedOnTheShipThere)
{
    CardList held;
    VXGameScreen* board = modificationsBoard(held);
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    HVCanvasView* view = source->getCanvasContainer()->getCanvasView();
    HVCanvasView* hand = board->getHandContainer()->getCanvasView();
    const VXPlaymatNode* hole = source->getStarSystem(source->getGame()->getBlackHoleID());
    ASSERT_TRUE(hole && hole->getSprite());
    IntegerList fleets;
    source->getStarSystem(homeSystem(*source))->getFleetsOfPlayer(source->getMyPlayerID(), fleets);
    ASSERT_FALSE(fleets.empty());
    const VXPlaymatFleet* marker = source->getFleet(fleets.front());
    ASSERT_TRUE(marker && marker->getSprite());
    click(view->viewport(), onView(*view, *marker->getSprite()).center());
    const QPointer<VXElementDisplay> panel = board->getElementDisplay();
    auto* fleetPanel = qobject_cast<VXFleetDisplay*>(panel.data());
    ASSERT_NE(fleetPanel, nullptr) << "a click on the fleet opens its panel";
    const VXFleetDisplayElement* row = fleetPanel->getFleetRows().begin()->second;
    const int ship = row->getFirstEntityID();
    const HVCanvasItem* shipSprite = row->getFleetDataSource()->spriteForElement(ship);
    ASSERT_NE(shipSprite, nullptr);
    const HVCanvasView* rowView = row->getUnitCanvas()->getCanvasView();
    const QPoint onShip = rowView->viewport()->mapToGlobal(rowView->mapFromScene(shipSprite->sceneBoundingRect().center()));
    // A card of the hand that goes on that ship.
    int card = 0;
    for (Card* each : held) {
        if (card == 0 && source->prepareCardDrag(each->getElementID())) {
            const IntegerList targets = source->dropTargetIDs();
            if (std::find(targets.begin(), targets.end(), ship) != targets.end())
                card = each->getElementID();
        }
        source->clearDragHints();
    }
    ASSERT_NE(card, 0) << "no card of the hand goes on the fleet's first ship";
    const HVCanvasItem* sprite = board->getHandDataSource()->spriteForElement(card);
    ASSERT_NE(sprite, nullptr);
    const QPoint start = hand->mapFromScene(sprite->sceneBoundingRect().center());
    const QPoint overHole =
        hand->viewport()->mapFromGlobal(view->viewport()->mapToGlobal(onView(*view, *hole->getSprite()).center()));
    const QPoint drop = hand->viewport()->mapFromGlobal(onShip);
    QSignalSpy played(board, &VXGameScreen::cardPlayed);
    QTest::mousePress(hand->viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(hand->viewport(), start + QPoint(12, -12));
    QTest::mouseMove(hand->viewport(), overHole);
    QTest::qWait(800);
    QTest::mouseMove(hand->viewport(), overHole + QPoint(1, 1));
    QTest::qWait(200);
    settle();
    EXPECT_TRUE(saveScreenshot(board->grab().toImage(), "bundled_overblackhole"));
    EXPECT_EQ(board->getElementDisplay(), panel.data()) << "the card over the black hole changed the side panel";
    QTest::mouseMove(hand->viewport(), drop + QPoint(1, 1));
    QTest::mouseMove(hand->viewport(), drop);
    QTest::mouseRelease(hand->viewport(), Qt::LeftButton, {}, drop);
    settle();
    ASSERT_EQ(played.size(), 1) << board->getChatPanel()->chatText()->toPlainText().toStdString();
    EXPECT_EQ(played.front().at(0).toInt(), card);
    EXPECT_EQ(played.front().at(1).toInt(), ship);
}

// Every drop that moves nothing and plays nothing is told in the game log,
// one line with its cause: a fleet let go on a lane, on the map's empty
// field or on a system no lane joins to its own, from its marker on the map
// and as a unit of the fleet panel, and a card let go on the map's empty
// field or on the side panel of a system; a card for ships let go on a
// system names what it goes on, and on the marker of a fleet of citizens
// and heroes alone that no unit there takes it; a card for systems let go
// on a fleet's marker lying over a system it goes on, that the drop fell on
// the marker; a card put back in the hand says nothing. Each drop under
// real events, the log's new text compared whole.
TEST_F(BundledScreensTest, AMoveOrACardThatNothingTakesIsToldWhyInTheGameLog)
{
    CardList held;
    VXGameScreen* board = modificationsBoard(held);
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    VXGame* match = source->getGame();
    HVCanvasContainer* map = source->getCanvasContainer();
    HVCanvasView* view = map->getCanvasView();
    HVCanvasView* hand = board->getHandContainer()->getCanvasView();
    const int home = homeSystem(*source);
    const QString homeName = source->getStarSystem(home)->getDisplayName();
    int far = 0;
    for (const auto& [id, system] : source->starSystems())
        if (far == 0 && id != home && id != match->getBlackHoleID() && match->getEdgeID(home, id) == 0)
            far = id;
    ASSERT_NE(far, 0);
    const auto global = [view](const QRect& place) { return view->viewport()->mapToGlobal(place.center()); };
    const auto underPoint = [map](const QPoint& at) { return map->dropElementAt(map->mapFromGlobal(at)); };
    // A lane's middle, where no system lies, and the map's field farthest
    // from every element.
    QPoint onLane;
    for (const auto& [laneID, lane] : source->jumpLanes()) {
        const QPoint middle = (global(onView(*view, *lane->getStartNode()->getSprite()))
                               + global(onView(*view, *lane->getEndNode()->getSprite())))
                              / 2;
        if (onLane.isNull() && underPoint(middle) == laneID)
            onLane = middle;
    }
    ASSERT_FALSE(onLane.isNull()) << "no lane's middle lies bare on the map";
    QPoint onField;
    const QRect field = view->viewport()->rect().adjusted(40, 40, -40, -40);
    for (int y = field.top(); y < field.bottom() && onField.isNull(); y += 8)
        for (int x = field.left(); x < field.right() && onField.isNull(); x += 8) {
            const QPoint at = view->viewport()->mapToGlobal(QPoint(x, y));
            bool bare = true;
            for (int dy = -20; dy <= 20; dy += 10)
                for (int dx = -20; dx <= 20; dx += 10)
                    bare = bare && underPoint(at + QPoint(dx, dy)) == -1;
            if (bare)
                onField = at;
        }
    ASSERT_FALSE(onField.isNull()) << "no bare field on the map";
    IntegerList fleets;
    source->getStarSystem(home)->getFleetsOfPlayer(source->getMyPlayerID(), fleets);
    ASSERT_FALSE(fleets.empty());
    const QPoint marker = global(onView(*view, *source->getFleet(fleets.front())->getSprite()));
    const QPoint onFar = global(onView(*view, *source->getStarSystem(far)->getSprite()));
    const QString farName = source->getStarSystem(far)->getDisplayName();
    int shipCard = 0;
    for (Card* each : held) {
        if (shipCard == 0 && source->prepareCardDrag(each->getElementID())) {
            const IntegerList targets = source->dropTargetIDs();
            if (std::none_of(targets.begin(), targets.end(), [&](int id) { return id == -1 || id == match->getGalaxyID(); }))
                shipCard = each->getElementID();
        }
        source->clearDragHints();
    }
    ASSERT_NE(shipCard, 0);
    // A card that goes on the home world, a system, and on no unit.
    int systemCard = 0;
    for (Card* each : held) {
        if (systemCard == 0 && source->prepareCardDrag(each->getElementID())) {
            const IntegerList targets = source->dropTargetIDs();
            if (std::find(targets.begin(), targets.end(), home) != targets.end()
                && std::none_of(targets.begin(), targets.end(), [&](int id) { return source->getEntity(id); }))
                systemCard = each->getElementID();
        }
        source->clearDragHints();
    }
    ASSERT_NE(systemCard, 0);
    const auto nameOf = [match](int elementID) {
        std::string name;
        return QString::fromStdString(dynamic_cast<Card*>(match->getPlayElement(elementID))->getName(name));
    };
    const QString cardName = nameOf(shipCard);
    const auto onHandCard = [&](int cardID) {
        const HVCanvasItem* sprite = board->getHandDataSource()->spriteForElement(cardID);
        return sprite ? hand->viewport()->mapToGlobal(hand->mapFromScene(sprite->sceneBoundingRect().center()))
                      : QPoint();
    };
    const QPoint onCard = onHandCard(shipCard);
    ASSERT_FALSE(onCard.isNull());
    ASSERT_FALSE(onHandCard(systemCard).isNull());
    // A marker of a fleet of citizens and heroes alone, with no other fleet
    // of its side under it.
    int crewFleet = 0;
    for (const auto& [id, fleet] : source->fleets()) {
        const VXPlaymatNode* system = source->getStarSystem(fleet->getStarSystemID());
        IntegerList stacked;
        IntegerList units;
        if (system)
            system->getFleetsOfPlayer(fleet->getDisplayPlayerID(), stacked);
        for (const int each : stacked)
            source->getFleet(each)->appendEntityIDs(units);
        if (crewFleet == 0 && fleet->getSprite() && fleet->getSprite()->isVisible() && !units.empty()
            && std::all_of(units.begin(), units.end(), [&](int unit) { return source->getEntity(unit)->isPersona(); }))
            crewFleet = id;
    }
    ASSERT_NE(crewFleet, 0) << "the first planning has a fleet of citizens and heroes alone";
    const QPoint onCrew = global(onView(*view, *source->getFleet(crewFleet)->getSprite()));
    const QString crewSystem = source->getStarSystem(source->getFleet(crewFleet)->getStarSystemID())->getDisplayName();
    ASSERT_NE(source->getFleet(underPoint(marker)), nullptr);
    ASSERT_TRUE(onView(*view, *source->getStarSystem(home)->getSprite()).contains(view->viewport()->mapFromGlobal(marker)))
        << "the home fleet's marker lies over the home world's picture";
    const QWidget* systemPanel = board->getElementDisplay();
    ASSERT_NE(qobject_cast<const VXStarSystemDisplay*>(systemPanel), nullptr) << "the home world's panel is shown";
    const QPoint onSystemPanel = systemPanel->mapToGlobal(QPoint(systemPanel->width() / 2, 12));

    const QString notSent = "* The fleet at " + homeName + " was not sent: no star system lies where it was dropped.";
    const QString outOfReach =
        "* The fleet at " + homeName + " cannot reach " + farName + ": a fleet is sent only to a system one lane away.";
    const QString notPlayed = "* " + cardName + " was not played: nothing it can be played on lies where it was dropped.";
    const QString forShips = "* " + cardName + " cannot be played on " + farName + ": it goes on ships.";
    const QString noUnit =
        "* " + cardName + " cannot be played on the fleet at " + crewSystem + ": no unit of that fleet can take it.";
    const QString onMarker = "* " + nameOf(systemCard) + " cannot be played on the fleet at " + homeName
                             + ": the drop fell on the fleet's marker, not on " + homeName + ".";
    // The cards are dropped while the system's panel stands: a fleet's drag
    // opens the fleet's panel. The unit's row is looked up when its drag
    // comes.
    const auto unitOnPanel = [&]() -> std::pair<QWidget*, QPoint> {
        click(view->viewport(), view->viewport()->mapFromGlobal(marker));
        auto* panel = qobject_cast<VXFleetDisplay*>(board->getElementDisplay());
        if (!panel || panel->getFleetRows().empty())
            return {nullptr, {}};
        const VXFleetDisplayElement* row = panel->getFleetRows().begin()->second;
        const HVCanvasView* rowView = row->getUnitCanvas()->getCanvasView();
        const HVCanvasItem* unit = row->getFleetDataSource()->spriteForElement(row->getFirstEntityID());
        if (!unit)
            return {nullptr, {}};
        return {rowView->viewport(), rowView->viewport()->mapToGlobal(rowView->mapFromScene(unit->sceneBoundingRect().center()))};
    };
    const struct
    {
        const char* drop;
        std::function<std::pair<QWidget*, QPoint>()> from;
        QPoint to;
        QString told;
    } drops[] = {
        {"a ship's card on the bare map", [&] { return std::pair<QWidget*, QPoint>(hand->viewport(), onCard); }, onField, notPlayed},
        {"a ship's card on the system's panel", [&] { return std::pair<QWidget*, QPoint>(hand->viewport(), onCard); }, onSystemPanel, notPlayed},
        {"a ship's card put back in the hand", [&] { return std::pair<QWidget*, QPoint>(hand->viewport(), onCard); }, onCard + QPoint(3, 3), QString()},
        {"a ship's card on a system", [&] { return std::pair<QWidget*, QPoint>(hand->viewport(), onCard); }, onFar, forShips},
        {"a ship's card on a fleet of citizens alone", [&] { return std::pair<QWidget*, QPoint>(hand->viewport(), onCard); }, onCrew, noUnit},
        {"a system's card on a fleet's marker over the system",
         [&] { return std::pair<QWidget*, QPoint>(hand->viewport(), onHandCard(systemCard)); }, marker, onMarker},
        {"the fleet's marker on a lane", [&] { return std::pair<QWidget*, QPoint>(view->viewport(), marker); }, onLane, notSent},
        {"the fleet's marker on the bare map", [&] { return std::pair<QWidget*, QPoint>(view->viewport(), marker); }, onField, notSent},
        {"the fleet's marker on a system out of reach", [&] { return std::pair<QWidget*, QPoint>(view->viewport(), marker); }, onFar, outOfReach},
        {"a unit of the fleet panel on a system out of reach", unitOnPanel, onFar, outOfReach},
    };
    auto* log = board->getChatPanel()->chatText();
    for (const auto& each : drops) {
        SCOPED_TRACE(each.drop);
        const auto [from, start] = each.from();
        ASSERT_NE(from, nullptr);
        const QString before = log->toPlainText();
        const QPoint pressed = from->mapFromGlobal(start);
        const QPoint released = from->mapFromGlobal(each.to);
        QTest::mousePress(from, Qt::LeftButton, {}, pressed);
        QTest::mouseMove(from, pressed + QPoint(12, -12));
        QTest::mouseMove(from, released + QPoint(1, 1));
        QTest::mouseMove(from, released);
        QTest::mouseRelease(from, Qt::LeftButton, {}, released);
        settle();
        const QString after = log->toPlainText();
        ASSERT_TRUE(after.startsWith(before));
        EXPECT_EQ(after.mid(before.size()).trimmed().toStdString(), each.told.toStdString());
    }
    EXPECT_TRUE(saveScreenshot(board->grab().toImage(), "bundled_refusalstold"));
}

// A card of the hand whose cost takes the whole of one of the player's
// techs, dropped on the home fleet's marker, is played on a ship there;
// dropped there again, it is played again, no line of the game log
// refusing it, and the tech it reserved stays reserved once: the order it
// queued first holds its costs, which the new order takes over.
TEST_F(BundledScreensTest, ACardDroppedAgainIsPlayedAgainOnTheTechItReserved)
{
    CardList held;
    VXGameScreen* board = modificationsBoard(held);
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    VXGame* match = source->getGame();
    HVCanvasView* view = source->getCanvasContainer()->getCanvasView();
    HVCanvasView* hand = board->getHandContainer()->getCanvasView();
    auto* player = dynamic_cast<VXPlayer*>(match->getPlayer(source->getMyPlayerID()));
    ASSERT_NE(player, nullptr);
    // Life, mind, cyber, entropy and order, with their reserved values.
    constexpr int kReservedKeys[] = {VXCard::kReservedLifeKey, VXCard::kReservedMindKey, VXCard::kReservedCyberKey,
                                     VXCard::kReservedEntropyKey, VXCard::kReservedOrderKey};
    std::array<int32_t, 5> techs{};
    player->getTechValues(techs[0], techs[1], techs[2], techs[3], techs[4]);
    IntegerList fleets;
    source->getStarSystem(homeSystem(*source))->getFleetsOfPlayer(source->getMyPlayerID(), fleets);
    ASSERT_FALSE(fleets.empty());
    const QPoint marker = onView(*view, *source->getFleet(fleets.front())->getSprite()).center();
    int card = 0;
    size_t tech = 0;
    int32_t cost = 0;
    for (Card* each : held) {
        auto* candidate = dynamic_cast<VXCard*>(each);
        std::array<int32_t, 5> costs{};
        candidate->getTechCosts(costs[0], costs[1], costs[2], costs[3], costs[4], candidate->getDefaultAction(), nullptr);
        const bool onTheMarker = source->prepareCardDrag(each->getElementID()) && source->isDropTarget(fleets.front());
        source->clearDragHints();
        for (size_t index = 0; index < costs.size(); ++index)
            if (card == 0 && onTheMarker && costs[index] > 0 && costs[index] == techs[index]) {
                card = each->getElementID();
                tech = index;
                cost = costs[index];
            }
    }
    ASSERT_NE(card, 0) << "no card of the hand that goes on the home fleet costs the whole of a tech";
    QSignalSpy played(board, &VXGameScreen::cardPlayed);
    auto* log = board->getChatPanel()->chatText();
    for (int drop = 1; drop <= 2; ++drop) {
        SCOPED_TRACE(drop);
        const HVCanvasItem* sprite = board->getHandDataSource()->spriteForElement(card);
        ASSERT_NE(sprite, nullptr);
        const QString before = log->toPlainText();
        const QPoint start = hand->mapFromScene(sprite->sceneBoundingRect().center());
        const QPoint end = hand->viewport()->mapFromGlobal(view->viewport()->mapToGlobal(marker));
        QTest::mousePress(hand->viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(hand->viewport(), start + QPoint(12, -12));
        QTest::mouseMove(hand->viewport(), end + QPoint(1, 1));
        QTest::mouseMove(hand->viewport(), end);
        QTest::mouseRelease(hand->viewport(), Qt::LeftButton, {}, end);
        settle();
        EXPECT_EQ(log->toPlainText().mid(before.size()).trimmed().toStdString(), "");
        EXPECT_EQ(played.size(), drop);
        EXPECT_EQ(player->getHolderCard()->getIntegerProperty(kReservedKeys[tech]), cost);
    }
}

// Two Ion Lance V of the player's hand played on the other side's scout,
// as their drops on its row of the fleet panel play them: once Go has played
// the turn out, with no other order, the first has destroyed the scout and
// is discarded, and the second, its target gone before it was deployed, is
// back in the hand the board shows, counted in the portrait's "Cards in
// Hand", and the game log says why (bundled_target_gone.png). The lances are
// put in the hand as a draw puts a card there, with the techs to pay for
// both.
TEST_F(BundledScreensTest, ACardWhoseTargetDiedFirstIsBackInTheHandAndTheLogSaysWhy)
{
    constexpr int kCardsInHandKey = 757;
    constexpr int32_t kIonLanceV = 1000005;
    CardList held;
    VXGameScreen* board = modificationsBoard(held);
    ASSERT_NE(board, nullptr);
    VXGameDataSource* source = board->getGameDataSource();
    VXGame* match = source->getGame();
    auto* player = dynamic_cast<VXPlayer*>(match->getPlayer(source->getMyPlayerID()));
    ASSERT_NE(player, nullptr);
    for (const int32_t tech : {VXCard::kOrderKey, VXCard::kLifeKey})
        player->getHolderCard()->setProperty(tech, integerValue(6));
    int lances[2] = {};
    for (int& lance : lances) {
        auto* card = new VXCard;
        card->addCardToGameForPlayer(match, player->getPlayerID());
        card->setArchetypeID(kIonLanceV);
        card->moveTo(player->getDeploymentLimbo(), kPlayAreaContainmentType);
        card->moveToElement(player->getPlayArea()->getHand());
        lance = card->getElementID();
        ASSERT_TRUE(QTest::qWaitFor([&] { return board->getHandDataSource()->spriteForElement(lance) != nullptr; }));
    }
    int scout = 0;
    match->forEachPlayElement([&](PlayElement* element) {
        const auto* card = dynamic_cast<const VXCard*>(element);
        const auto* owner = card ? dynamic_cast<const VXPlayer*>(match->getPlayer(card->getPlayerID())) : nullptr;
        if (scout == 0 && owner && owner != player && card->isInPlay()
            && card->getArchetypeID() == owner->getScoutArchetypeID())
            scout = card->getElementID();
    });
    ASSERT_NE(scout, 0) << "the other side starts with a scout";
    for (const int lance : lances) {
        ASSERT_TRUE(source->prepareCardDrag(lance));
        ASSERT_TRUE(source->isDropTarget(scout));
        emit board->cardPlayed(lance, scout);
        source->finishCardDrag(lance, scout);
        source->clearDragHints();
        settle();
    }
    BoardDriver driver(*board);
    driver.setGivesOrders(false);
    ASSERT_TRUE(nextPlanning(*board, driver));
    const auto* target = dynamic_cast<const Card*>(match->getPlayElement(scout));
    EXPECT_FALSE(target->isInPlay()) << "the first lance destroyed the scout";
    PlayerPlayArea* area = player->getPlayArea();
    EXPECT_EQ(match->getPlayElement(lances[0])->getContainingElement(), area->getDiscardPile());
    EXPECT_EQ(match->getPlayElement(lances[1])->getContainingElement(), area->getHand());
    std::vector<int> shown;
    board->getHandDataSource()->getLayoutElementIDs(shown);
    EXPECT_NE(std::find(shown.begin(), shown.end(), lances[1]), shown.end()) << "the hand shows the second lance";
    EXPECT_EQ(std::find(shown.begin(), shown.end(), lances[0]), shown.end());
    VXPlaymatPlayer* me = source->getPlayerByPlayerID(source->getMyPlayerID());
    ASSERT_TRUE(me && me->getAvatarButton());
    HVCanvasView* view = source->getCanvasContainer()->getCanvasView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onView(*view, *me->getAvatarButton()).center());
    settle();
    VXPlayerInfoPanel* info = me->getInfoPanel();
    ASSERT_TRUE(info && info->isVisible()) << "no info box dropped down from the portrait";
    EXPECT_EQ(info->valueText(kCardsInHandKey).toStdString(), std::to_string(shown.size())) << "Cards in Hand";
    std::string lanceName;
    std::string scoutName;
    const QString told = QString::fromStdString(
        "* You try to deploy " + dynamic_cast<Card*>(match->getPlayElement(lances[1]))->getName(lanceName)
        + ", but its target " + target->getName(scoutName) + " is no longer in play (card returns to hand).");
    EXPECT_TRUE(board->getChatPanel()->chatText()->toPlainText().contains(told))
        << board->getChatPanel()->chatText()->toPlainText().toStdString();
    EXPECT_TRUE(saveScreenshot(board->grab().toImage(), "bundled_target_gone"));
}
