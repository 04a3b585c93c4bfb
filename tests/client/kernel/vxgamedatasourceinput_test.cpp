#include "boardmap.h"

#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/ui/vxgamescreen.h"
#include "client/widgets/vxfleetdisplay.h"
#include "client/widgets/vxgalaxydisplay.h"
#include "common/account/accountregistry.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvsettings.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/game_command/gamecommand.h"
#include "common/networking/networkcommand.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvcustommenuitem.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvpushbutton.h"
#include "common/property/actiondb.h"
#include "rules/game/vxfleet.h"
#include "rules/property/vxaction.h"
#include "testsupport/messagecapture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// A match that names the targets given for a card's play and writes down
// the units the board moves between fleets; asked to form a new fleet, it
// files the unit under the fleet id given (0: none formed).
class InputGame : public VXGame
{
public:
    bool beginCardPlayed(int32_t playerID, int32_t cardID, IntegerList& targetIDs, bool remote) override
    {
        const auto found = targets.find(cardID);
        if (found == targets.end())
            return VXGame::beginCardPlayed(playerID, cardID, targetIDs, remote);
        targetIDs = found->second;
        return true;
    }
    bool moveEntityToFleet(int32_t playerID, int32_t cardID, int32_t fleetID) override
    {
        moves.emplace_back(cardID, fleetID);
        auto* unit = dynamic_cast<VXCard*>(getPlayElement(cardID));
        if (fleetID != -1 || !unit)
            return true;
        // The unit leaves its fleet for the new one.
        if (auto* old = dynamic_cast<VXFleet*>(getPlayElement(unit->getAttributeValue(VXCard::kFleetKey, nullptr))))
            old->removeEntity(unit);
        unit->setProperty(VXCard::kFleetKey, integerValue(newFleetID));
        return true;
    }

    bool cardPlayed(int32_t playerID, int32_t cardID, bool remote, bool selectSet) override
    {
        actors.push_back(playerID);
        plays.push_back("played " + std::to_string(cardID));
        return true;
    }
    bool cardSelected(int32_t playerID, int32_t cardID, bool remote, bool selectSet) override
    {
        actors.push_back(playerID);
        plays.push_back("on " + std::to_string(cardID));
        return true;
    }
    bool ditchCard(int32_t playerID, int32_t cardID, bool remote) override
    {
        actors.push_back(playerID);
        plays.push_back("ditched " + std::to_string(cardID));
        return true;
    }
    bool buttonPressedWithText(int32_t playerID, int32_t buttonID, const std::string& text) override
    {
        buttons.push_back(buttonID);
        return acceptsButtons;
    }
    bool synchPointReached(int32_t synchPointID) override
    {
        synchPoints.push_back(synchPointID);
        return true;
    }

    std::map<int32_t, IntegerList> targets;
    std::vector<std::string> plays;
    // The player each play and selection was made for.
    std::vector<int32_t> actors;
    std::vector<std::pair<int, int>> moves;
    int32_t newFleetID = 0;
    std::vector<int> buttons;
    bool acceptsButtons = true;
    std::vector<int> synchPoints;
};

// Writes down the screens asked for at the event sink.
struct ChangeScreenRequests : QObject
{
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == HVChangeScreenEvent::kType)
            screens.push_back(static_cast<HVChangeScreenEvent*>(event)->screenId);
        return false;
    }
    std::vector<int> screens;
};

// Runs the event loop for the milliseconds.
void runFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A board of three star systems, the first of seat 1 with lanes to the
// second and to the black hole, and a fourth one apart, on a game screen
// that is not built; the viewer is seat 1 and the planning's input is open.
class BoardInputTest : public BoardMapTest
{
protected:
    void attachBoard() override
    {
        delete mGame;
        mInput = new InputGame;
        mGame = mInput;
        mGame->setGameID(kGameID);
        Game::setCurrentGame(mGame);
        BoardMapTest::attachBoard();
    }

    void SetUp() override
    {
        BoardMapTest::SetUp();
        mHome = addSystem(100, 100, 1);
        mNext = addSystem(300, 100, 0);
        mBlackHole = addSystem(200, 300, 0, VXPlaymatBase::kBlackHoleType);
        mApart = addSystem(600, 500, 0);
        addLane(mHome, mNext, 1);
        addLane(mHome, mBlackHole, 1);
        mGame->setBlackHoleID(mBlackHole->getElementID());
        repost();
        mScreen = std::make_unique<VXGameScreen>(nullptr, "gameScreen");
        mScreen->setGameDataSource(mSource.get());
        post(20075, false);
    }

    void TearDown() override
    {
        mScreen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BoardMapTest::TearDown();
    }

    // A ship of the seat that jumps one lane a turn; Stationary when asked.
    // Asks to leave the match three times, answering its concede question
    // with nothing, "No" and "Yes".
    void leaveAnsweringTheConcedeQuestion();

    VXCard* addUnit(int seat, bool stationary = false)
    {
        std::vector<int32_t> keywords;
        if (stationary)
            keywords.push_back(VXCard::kStationaryKeyword);
        VXCard* unit = addCard(seat, define(mNextUnit++, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                                                          {Card::kKeywordsKey, integerListValue(keywords)},
                                                          {VXCard::kJumpFactorKey, integerValue(1)}}));
        unit->setInPlay(true);
        return unit;
    }
    // A fleet of the seat with the units at the system, shown on the board;
    // its id.
    int addFleet(int seat, VXCard* system, std::initializer_list<VXCard*> units)
    {
        auto* fleet = new VXFleet;
        fleet->setPlayerID(seat);
        fleet->addToGame(mGame);
        fleet->setLocationID(system->getElementID());
        for (VXCard* unit : units)
            fleet->addEntity(unit);
        mGame->deleteDisplayActions();
        const int fleetID = fleet->getElementID();
        post(20002, fleetID, seat);
        for (VXCard* unit : units) {
            post(20004, unit->getElementID());
            post(20006, unit->getElementID(), fleetID);
        }
        post(20008, fleetID, system->getElementID());
        return fleetID;
    }
    bool accepts(int dragged, int& targetID)
    {
        return mSource->acceptDrop(dragged, nullptr, nullptr, QPoint(), &targetID);
    }

    InputGame* mInput = nullptr;
    std::unique_ptr<VXGameScreen> mScreen;
    VXCard* mHome = nullptr;
    VXCard* mNext = nullptr;
    VXCard* mBlackHole = nullptr;
    VXCard* mApart = nullptr;
    int32_t mNextUnit = 300;
};

} // namespace

// The viewer drags his own fleet, not another player's, and only while the
// planning's input is open; a drop lands on a star system one lane away or
// on the fleet's own, a drop on a fleet on that fleet's system, and never
// on the black hole, lane or not.
TEST_F(BoardInputTest, FleetsDropOnTheirOwnOrTheNextSystemButNeverOnTheBlackHole)
{
    const int fleet = addFleet(1, mHome, {addUnit(1)});
    const int otherFleet = addFleet(2, mNext, {addUnit(2)});
    ASSERT_NE(mSource->getFleet(fleet), nullptr);
    ASSERT_EQ(mSource->getFleet(fleet)->getStarSystemID(), mHome->getElementID());
    EXPECT_TRUE(mSource->canDrag(fleet, nullptr, 0));
    EXPECT_EQ(mScreen->getDisplayedElementID(), fleet) << "the dragged fleet's panel is shown";
    EXPECT_FALSE(mSource->canDrag(otherFleet, nullptr, 0));
    EXPECT_FALSE(mSource->canDrag(mHome->getElementID(), nullptr, 0));

    const struct
    {
        const char* name;
        int target;
        bool accepted;
        int landsOn;
    } drops[] = {
        {"the next system", mNext->getElementID(), true, mNext->getElementID()},
        {"its own system", mHome->getElementID(), true, mHome->getElementID()},
        {"a fleet at the next system", otherFleet, true, mNext->getElementID()},
        {"the black hole", mBlackHole->getElementID(), false, mBlackHole->getElementID()},
        {"a system without a lane", mApart->getElementID(), false, mApart->getElementID()},
    };
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.name);
        int target = drop.target;
        EXPECT_EQ(accepts(fleet, target), drop.accepted);
        EXPECT_EQ(target, drop.landsOn);
    }

    post(20075, true);
    EXPECT_FALSE(mSource->canDrag(fleet, nullptr, 0)) << "nothing is dragged while input is locked";
    int target = mNext->getElementID();
    EXPECT_FALSE(accepts(fleet, target));
}

// The empty board takes a drop on the background and on a jump lane, never
// on a star system.
TEST_F(BoardInputTest, TheEmptyBoardTakesDropsOnTheBackgroundAndOnLanes)
{
    ASSERT_FALSE(mSource->jumpLanes().empty());
    const int lane = mSource->jumpLanes().begin()->first;
    EXPECT_TRUE(mSource->canDropOnEmpty(-1, nullptr, 0));
    EXPECT_TRUE(mSource->canDropOnEmpty(lane, nullptr, 0));
    EXPECT_FALSE(mSource->canDropOnEmpty(mHome->getElementID(), nullptr, 0));
    EXPECT_FALSE(mSource->canDropOnEmpty(mBlackHole->getElementID(), nullptr, 0));
}

// A card held over a legal star system opens that system's side panel once,
// after half a second; a lane counts as the galaxy, and a unit target also
// takes its fleet.
TEST_F(BoardInputTest, AHeldCardOpensItsTargetsPanelOnce)
{
    VXCard* unit = addUnit(2);
    const int fleet = addFleet(2, mNext, {unit});
    VXCard* card = addUnit(1);
    mInput->targets[card->getElementID()] = {mNext->getElementID(), unit->getElementID(), mGame->getGalaxyID()};
    ASSERT_TRUE(mSource->prepareCardDrag(card->getElementID()));
    EXPECT_EQ(mSource->dropTargetIDs(),
              (IntegerList{mNext->getElementID(), unit->getElementID(), fleet, mGame->getGalaxyID()}));
    int lane = mSource->jumpLanes().begin()->first;
    EXPECT_TRUE(accepts(card->getElementID(), lane));
    EXPECT_EQ(lane, mGame->getGalaxyID());

    int target = mNext->getElementID();
    QElapsedTimer held;
    held.start();
    ASSERT_TRUE(accepts(card->getElementID(), target));
    runFor(200);
    // A machine that stalled the test for most of the half second may have
    // let the panel open already: the early look is only taken in time.
    if (held.elapsed() < 450) {
        EXPECT_EQ(mScreen->getDisplayedElementID(), -1) << "not before half a second";
    }
    runFor(500);
    EXPECT_EQ(mScreen->getDisplayedElementID(), mNext->getElementID());
    mScreen->changeElementDisplay(0);
    runFor(700);
    EXPECT_EQ(mScreen->getDisplayedElementID(), 0) << "held longer, it opens nothing more";
    mSource->clearDragHints();
    EXPECT_TRUE(mSource->dropTargetIDs().empty());
}

// A card dropped onto a fleet is played onto the first of its units that
// the match named as a target; onto the black hole it is ditched; onto the
// empty board it is played onto the galaxy.
TEST_F(BoardInputTest, ADroppedCardIsPlayedOnItsTargetOrDitched)
{
    VXCard* scout = addUnit(2);
    VXCard* cruiser = addUnit(2);
    const int fleet = addFleet(2, mNext, {scout, cruiser});
    VXCard* card = addUnit(1);
    const std::string id = std::to_string(card->getElementID());
    mInput->targets[card->getElementID()] = {cruiser->getElementID()};
    // Every play is the board's viewer's, whoever holds the card.
    post(96, 2);
    const struct
    {
        const char* name;
        int dropped;
        std::vector<std::string> plays;
    } drops[] = {
        {"a fleet", fleet, {"played " + id, "on " + std::to_string(cruiser->getElementID())}},
        {"the black hole", mBlackHole->getElementID(), {"ditched " + id}},
        {"the empty board", -1, {"played " + id, "on " + std::to_string(mGame->getGalaxyID())}},
    };
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.name);
        mInput->plays.clear();
        mInput->actors.clear();
        ASSERT_TRUE(mSource->prepareCardDrag(card->getElementID()));
        mScreen->cardPlayed(card->getElementID(), drop.dropped);
        mSource->clearDragHints();
        EXPECT_EQ(mInput->plays, drop.plays);
        EXPECT_EQ(mInput->actors, std::vector<int32_t>(drop.plays.size(), 2));
    }
}

// The side panel of a unit is its fleet's with the unit selected, that of
// a card held by a star system the system's, and element 0 the galaxy's.
TEST_F(BoardInputTest, SidePanelsOfUnitsAndHeldCardsAreTheirHolders)
{
    VXCard* scout = addUnit(1);
    addFleet(1, mHome, {scout});
    VXCard* held = addCard(1, define(400, {{Card::kCardTypeKey, integerValue(VXCard::kModificationType)}}));
    held->moveTo(mNext, kBorneContainmentType);
    QWidget parent;
    const struct
    {
        const char* name;
        int element;
        int shown;
        const char* kind;
        // The holder's panel is its own, named after the holder.
        int named;
    } panels[] = {
        {"unit", scout->getElementID(), mHome->getElementID(), "VXFleetDisplay", scout->getElementID()},
        {"held card", held->getElementID(), mNext->getElementID(), "VXStarSystemDisplay", mNext->getElementID()},
        {"galaxy", 0, 0, "VXGalaxyDisplay", 0},
        {"black hole", mBlackHole->getElementID(), mBlackHole->getElementID(), "VXBlackHoleDisplay",
         mBlackHole->getElementID()},
    };
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.name);
        std::unique_ptr<VXElementDisplay> display(mSource->createElementDisplay(panel.element, &parent));
        ASSERT_NE(display, nullptr);
        EXPECT_STREQ(display->metaObject()->className(), panel.kind);
        EXPECT_EQ(display->getElement(), panel.shown);
        EXPECT_EQ(display->objectName(), QString("ElementID%1_Display").arg(panel.named));
    }
    std::unique_ptr<VXElementDisplay> unitPanel(mSource->createElementDisplay(scout->getElementID(), &parent));
    EXPECT_EQ(static_cast<VXFleetDisplay*>(unitPanel.get())->getSelectedEntity(), scout->getElementID());
    EXPECT_EQ(mSource->createElementDisplay(987654, &parent), nullptr);
}

// F5 gathers the viewer's mobile units at the shown fleet's system: with a
// Stationary unit in the first fleet the game is asked for a new fleet for
// its mobile unit, which then takes the mobile units of the others; when
// the new fleet's id reads 0, no unit is moved into it. A first fleet of
// mobile units alone takes the others' itself.
class GatherFleetsTest : public BoardInputTest
{
protected:
    // The moves of F5 where the new fleet has the id.
    std::vector<std::pair<int, int>> gather(int formed, bool stationaryFirst = true)
    {
        mScout = addUnit(1);
        mCruiser = addUnit(1);
        mFirst = stationaryFirst ? addFleet(1, mHome, {addUnit(1, true), mScout}) : addFleet(1, mHome, {mScout});
        addFleet(1, mHome, {mCruiser, addUnit(1, true)});
        mInput->newFleetID = formed;
        mScreen->changeElementDisplay(mFirst);
        mSource->gatherFleetsAtLocation();
        return mInput->moves;
    }

    VXCard* mScout = nullptr;
    VXCard* mCruiser = nullptr;
    int mFirst = 0;
};

TEST_F(GatherFleetsTest, TheNewFleetTakesTheOthersMobileUnits)
{
    const std::vector<std::pair<int, int>> moves = gather(777);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{mScout->getElementID(), -1}, {mCruiser->getElementID(), 777}}));
}

TEST_F(GatherFleetsTest, AFirstFleetWithoutStationaryUnitsTakesTheOthers)
{
    const std::vector<std::pair<int, int>> moves = gather(777, false);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{mCruiser->getElementID(), mFirst}}));
}

TEST_F(GatherFleetsTest, NoUnitMovesWhenTheNewFleetsIdReadsZero)
{
    const std::vector<std::pair<int, int>> moves = gather(0);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{mScout->getElementID(), -1}}));
}

TEST_F(GatherFleetsTest, NothingMovesWhileInputIsLocked)
{
    post(20075, true);
    EXPECT_TRUE(gather(777).empty());
}

// The game menu lists the entries of the match's kind, then "Cancel".
TEST_F(BoardInputTest, TheGameMenuListsTheEntriesOfTheMatchsKind)
{
    const struct
    {
        const char* name;
        bool setUp;
        bool over;
        bool observer;
        int league;
        bool guest;
        QStringList entries;
        int tournament = 0;
        // Set up and started; a match set up is played before its first
        // turn begins.
        bool started = true;
    } kinds[] = {
        {"not set up", false, false, false, 0, false, {"Return To Lobby", "Cancel"}, 0, false},
        {"set up, not started", true, false, false, 0, false, {"Concede", "Offer Draw", "Offer Adjourn", "Cancel"}, 0,
         false},
        {"over", true, true, false, 0, false, {"Return To Lobby", "Cancel"}},
        {"observed", true, false, true, 0, false, {"Stop Observing", "Cancel"}},
        {"played", true, false, false, 0, false, {"Concede", "Offer Draw", "Offer Adjourn", "Cancel"}},
        {"played in a league", true, false, false, 4, false, {"Concede", "Offer Draw", "Cancel"}},
        {"played by a guest", true, false, false, 0, true, {"Concede", "Offer Draw", "Cancel"}},
        {"played in a tournament", true, false, false, 0, false, {"Concede", "Cancel"}, 12},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        auto* game = new InputGame;
        game->setGameID(kGameID + 1);
        game->setGameIsSetup(kind.setUp);
        if (kind.started)
            game->setGameStarted();
        if (kind.over)
            game->setGameOver();
        game->setObserverMode(kind.observer);
        ClientApplication::instance()->setLeagueID(kind.league);
        ClientApplication::instance()->setTournamentInfo(kind.tournament, 0, 0, 0);
        HVSettings::setGuest(kind.guest);
        QStringList shown;
        {
            // The menu's source binds the match and, going, stops it.
            Game::setCurrentGame(game);
            VXGameDataSource menuSource(nullptr, "menuSource");
            menuSource.dataChanged();
            menuSource.setGameScreen(mScreen.get());
            menuSource.handleDisplayMenu();
            auto* menu = mScreen->findChild<HVGenericDialog*>("menuDialog");
            ASSERT_NE(menu, nullptr);
            for (const HVPushButton* button : menu->findChildren<HVPushButton*>("menuButton"))
                shown << button->text();
            delete menu;
        }
        Game::setCurrentGame(mGame);
        ClientApplication::instance()->setLeagueID(0);
        ClientApplication::instance()->setTournamentInfo(0, 0, 0, 0);
        HVSettings::setGuest(false);
        EXPECT_EQ(shown, kind.entries);
    }
}

// The Go button of an observer never becomes enabled.
TEST_F(BoardInputTest, AnObserversGoButtonStaysDisabled)
{
    mGame->setObserverMode(true);
    mScreen->handlePhaseTurnChange(static_cast<ePhaseID>(VXGameScreen::kPlanningPhase), 1);
    mScreen->enableGoButton();
    EXPECT_FALSE(mScreen->getGoButton()->isEnabled());
}

// Leaving a running match asks whether to concede: a question closed
// without an answer keeps the player in it, "Yes" concedes and leaves. A
// match set up is running before its first turn begins.
TEST_F(BoardInputTest, LeavingARunningMatchAsksTheConcedeQuestion)
{
    for (bool started : {false, true}) {
        SCOPED_TRACE(started ? "started" : "set up, not started");
        mGame->setGameIsSetup(true);
        if (started)
            mGame->setGameStarted();
        leaveAnsweringTheConcedeQuestion();
    }
}

void BoardInputTest::leaveAnsweringTheConcedeQuestion()
{
    // The board's viewer concedes, whom the match may know by another id.
    post(96, 2);
    std::vector<std::string> sent;
    ClientApplication::instance()->setCommandObserver([&sent](const NetworkCommand& command) {
        const auto* game = dynamic_cast<const GameCommand*>(&command);
        sent.push_back(command.getClassName() + " " + std::to_string(game ? game->getPlayerID() : 0));
    });
    const auto answer = [this](const QString& button) {
        QTimer::singleShot(50, [this, button] {
            for (auto* dialog : mScreen->findChildren<HVGenericDialog*>()) {
                if (!dialog->isVisible())
                    continue;
                if (button.isEmpty()) {
                    dialog->close();
                    continue;
                }
                HVPushButton* pressed = nullptr;
                for (HVPushButton* each : dialog->findChildren<HVPushButton*>())
                    if (each->text() == button)
                        pressed = each;
                if (pressed) {
                    QTest::mouseClick(pressed, Qt::LeftButton);
                } else {
                    ADD_FAILURE() << "no button " << button.toStdString();
                    dialog->close();
                }
            }
        });
    };
    answer(QString());
    EXPECT_FALSE(mScreen->canLeave()) << "closed without an answer counts as No";
    answer("No");
    EXPECT_FALSE(mScreen->canLeave());
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(ClientApplication::instance()->isLeaveConfirmed());
    answer("Yes");
    EXPECT_TRUE(mScreen->canLeave());
    EXPECT_TRUE(ClientApplication::instance()->isLeaveConfirmed());
    ClientApplication::instance()->setCommandObserver({});
    ClientApplication::instance()->setLeaveConfirmed(false);
    post(96, 1);
    EXPECT_EQ(sent, std::vector<std::string>{"GameCommand_ConcedeGame 2"});
}

// The match stops while the concede question is open (a new standalone
// game stops the one that ran): "Yes" leaves without conceding it.
TEST_F(BoardInputTest, AMatchThatStopsWhileTheConcedeQuestionIsOpenIsNotConceded)
{
    mGame->setGameIsSetup(true);
    mGame->setGameStarted();
    std::vector<std::string> sent;
    ClientApplication::instance()->setCommandObserver(
        [&sent](const NetworkCommand& command) { sent.push_back(command.getClassName()); });
    QTimer::singleShot(50, [this] {
        std::exchange(mGame, nullptr)->stop();
        for (auto* dialog : mScreen->findChildren<HVGenericDialog*>()) {
            for (HVPushButton* button : dialog->findChildren<HVPushButton*>())
                if (dialog->isVisible() && button->text() == "Yes")
                    QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    EXPECT_TRUE(mScreen->canLeave());
    ClientApplication::instance()->setCommandObserver({});
    ClientApplication::instance()->setLeaveConfirmed(false);
    EXPECT_TRUE(sent.empty());
}

// Clicking a jump lane shows the galaxy's panel and clicking the summary
// changes nothing; a chat link "card|<id>" shows that element's panel, in
// that letter case and with a number only.
TEST_F(BoardInputTest, ClicksAndChatLinksChooseTheSidePanel)
{
    const int lane = mSource->jumpLanes().begin()->first;
    const int system = mNext->getElementID();
    const struct
    {
        const char* name;
        std::function<void()> act;
        int shown;
    } steps[] = {
        {"a star system", [&] { mScreen->handlePlaymatElementSelected(system); }, system},
        {"a jump lane", [&] { mScreen->handlePlaymatElementSelected(lane); }, 0},
        {"the summary", [&] { mScreen->handlePlaymatElementSelected(VXGameDataSource::kSummaryElementID); }, 0},
        {"a card link", [&] { mScreen->handleLinkClicked(QString("card|%1").arg(system)); }, system},
        {"empty board", [&] { mScreen->handlePlaymatSelected(); }, 0},
        {"a link without a number", [&] { mScreen->handleLinkClicked("card|Ardent"); }, 0},
        {"a link in capitals", [&] { mScreen->handleLinkClicked(QString("CARD|%1").arg(system)); }, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(mScreen->getDisplayedElementID(), step.shown);
    }
}

// A fleet at a lane's waypoint whose panel is shown gives it up for the
// galaxy's once it moves on or is taken off the board.
TEST_F(BoardInputTest, AMovingOrRemovedFleetGivesUpItsSidePanel)
{
    const int next = mNext->getElementID();
    const int lane = mSource->jumpLanes().begin()->first;
    const struct
    {
        const char* name;
        std::function<void(int)> act;
    } cases[] = {
        {"moving", [&](int fleet) { post(20010, fleet, next, 100); }},
        {"removed", [&](int fleet) { post(20003, fleet); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const int fleet = addFleet(1, mHome, {addUnit(1)});
        post(20011, fleet, lane, 1, 100);
        mScreen->handlePlaymatElementSelected(fleet);
        ASSERT_NE(qobject_cast<VXFleetDisplay*>(mScreen->getElementDisplay()), nullptr);
        ASSERT_EQ(mScreen->getElementDisplay()->getElement(), -1);
        ASSERT_TRUE(mSource->getFleet(fleet)->isSelected());
        each.act(fleet);
        EXPECT_EQ(mScreen->getDisplayedElementID(), -1);
        EXPECT_NE(qobject_cast<VXGalaxyDisplay*>(mScreen->getElementDisplay()), nullptr);
    }
}

// Dragging the empty board pans it at most ten times a second; the end of
// the drag applies what is left.
TEST_F(BoardInputTest, DraggingTheEmptyBoardPansItInSteps)
{
    const QPoint start = mSource->getScrollPosition();
    mScreen->handleBackgroundDragMove(nullptr, QPoint(10, 5));
    mScreen->handleBackgroundDragMove(nullptr, QPoint(6, -1));
    EXPECT_EQ(mSource->getScrollPosition(), start) << "not before the pan timer";
    runFor(150);
    EXPECT_EQ(mSource->getScrollPosition(), start + QPoint(16, 4));
    mScreen->handleBackgroundDragMove(nullptr, QPoint(-4, 2));
    mScreen->handleBackgroundDragCompleted(nullptr, QPoint());
    EXPECT_EQ(mSource->getScrollPosition(), start + QPoint(12, 6));
}

// A right-click on the empty board of a running match shows the game
// entries of the galaxy, disabled while a concede dialog is open.
TEST_F(BoardInputTest, TheBoardsPopupShowsTheGameEntriesOfTheGalaxy)
{
    mGame->setGameIsSetup(true);
    mGame->setGameStarted();
    const auto popupRows = [this] {
        std::vector<std::pair<int, bool>> rows;
        QTimer::singleShot(50, [&rows] {
            QWidget* popup = QApplication::activePopupWidget();
            if (auto* menu = qobject_cast<HVPopupMenu*>(popup))
                for (QAction* action : menu->actions())
                    rows.emplace_back(action->data().toInt(), action->isEnabled());
            if (popup)
                popup->close();
        });
        mSource->handleDefaultRequestedContextMenu(QPoint(100, 100));
        return rows;
    };
    EXPECT_EQ(popupRows(), (std::vector<std::pair<int, bool>>{{10002, true}, {10003, true}, {10004, true}}));
    mSource->handleConfirmConcede();
    EXPECT_EQ(popupRows(), (std::vector<std::pair<int, bool>>{{10002, false}, {10003, false}, {10004, false}}));
    mSource->closePopup();
    EXPECT_EQ(popupRows(), (std::vector<std::pair<int, bool>>{{10002, true}, {10003, true}, {10004, true}}));
}

// A right-click on a fleet in the planning lists the card actions of the
// viewer's cards held by the units of its stack, card by card, an order
// already given marked; the row chosen plays its own card's action from its
// origin.
TEST_F(BoardInputTest, AFleetsPopupListsTheStacksCardActionsAndPlaysTheChosenOne)
{
    mGame->setGameIsSetup(true);
    mGame->setGameStarted();
    mGame->getCurrentTurn()->setPhase(VXGameDataSource::kPlanningPhase);
    VXCard* ship = addUnit(1);
    const auto held = [this, ship](int32_t number, const char* title) {
        VXCard* card = addCard(1, define(number, {{Card::kCardTypeKey, integerValue(VXCard::kModificationType)},
                                                  {Card::kTitleKey, stringValue(title)}}));
        card->moveTo(ship, kBorneContainmentType);
        card->setInPlay(true);
        return card;
    };
    VXCard* alpha = held(9401, "Alpha");
    VXCard* beta = held(9402, "Beta");
    const auto action = [](int32_t id) {
        auto* made = new VXAction;
        made->setActionID(id);
        ActionDB::instance().addToCache(made);
        return made;
    };
    // Both orders are given already (so that they are offered whatever
    // their costs); Beta's comes from Alpha.
    alpha->installAction(0, 0, alpha, action(9501), alpha->getElementID());
    alpha->addQueuedAction(9501, alpha->getElementID());
    beta->installAction(0, 0, beta, action(9502), alpha->getElementID());
    beta->addQueuedAction(9502, alpha->getElementID());
    const int fleet = addFleet(1, mHome, {ship});
    std::vector<std::pair<int, QString>> rows;
    QTimer::singleShot(50, [&rows] {
        auto* menu = qobject_cast<HVPopupMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* row : menu->actions())
            rows.emplace_back(row->data().toInt(), menu->itemWidget(row->data().toInt())->text());
        if (QWidget* second = menu->itemWidget(2))
            QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, 5));
        else
            menu->close();
    });
    mSource->handleRequestedContextMenu(fleet, QPoint(100, 100));
    EXPECT_EQ(rows, (std::vector<std::pair<int, QString>>{{1, "<nobr>Alpha: (ACTIVATED) </nobr>"},
                                                                  {2, "<nobr>Beta: (ACTIVATED) </nobr>"}}));
    const std::vector<std::string>& inputs = mGame->getClientCommandHistory();
    ASSERT_FALSE(inputs.empty());
    const std::string played = "actionPlayed\t1\t" + std::to_string(beta->getElementID()) + "\t9502\t" +
                               std::to_string(alpha->getElementID());
    EXPECT_EQ(inputs.back().substr(0, played.size()), played);
}

// Without a card action or a game entry to offer, the board offers what
// the match's kind allows: a player of a running online match gets no menu.
TEST_F(BoardInputTest, TheFallbackMenuIsOfferedByTheMatchsKind)
{
    const struct {
        const char* name;
        bool setUp;
        bool started;
        bool over;
        bool observer;
        QStringList rows;
    } kinds[] = {
        // In this order: a match once over stays over.
        {"not set up", false, false, false, false, {"Return To Lobby"}},
        {"set up, not started", true, false, false, false, {}},
        {"observed", true, true, false, true, {"Stop Observing"}},
        {"played", true, true, false, false, {}},
        {"over", true, true, true, false, {"Return To Lobby"}},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        mGame->setGameIsSetup(kind.setUp);
        if (kind.started)
            mGame->setGameStarted();
        if (kind.over)
            mGame->setGameOver();
        mGame->setObserverMode(kind.observer);
        QStringList rows;
        bool shown = false;
        QTimer::singleShot(50, [&rows, &shown] {
            auto* menu = qobject_cast<HVPopupMenu*>(QApplication::activePopupWidget());
            shown = menu != nullptr;
            if (!menu)
                return;
            for (QAction* row : menu->actions())
                rows << menu->itemWidget(row->data().toInt())->text();
            menu->close();
        });
        mSource->handleRequestedContextMenu(mHome->getElementID(), QPoint(100, 100));
        runFor(80);
        EXPECT_EQ(rows, kind.rows);
        EXPECT_EQ(shown, !kind.rows.isEmpty());
        mGame->setObserverMode(false);
    }
}

// Leaving the match: a standalone game without an account goes back to the
// start menu; with an account the player joins the lobby to return to,
// group 1 for a match without a lobby.
TEST_F(BoardInputTest, LeavingReturnsToTheStartMenuOrTheLobby)
{
    ChangeScreenRequests requests;
    mSink->installEventFilter(&requests);
    std::vector<std::string> sent;
    ClientApplication::instance()->setCommandObserver(
        [&sent](const NetworkCommand& command) { sent.push_back(command.getClassName()); });
    mScreen->returnToLobby();
    EXPECT_EQ(requests.screens, std::vector<int>{1});
    EXPECT_TRUE(sent.empty());

    AccountRegistry::instance()->findOrCreate(4343);
    ClientApplication::instance()->setCurrentAccount(4343);
    EXPECT_EQ(mScreen->computeReturnLobbyID(), 1);
    mScreen->returnToCampaignUI();
    ClientApplication::instance()->clearCurrentAccount();
    ClientApplication::instance()->setCommandObserver({});
    EXPECT_EQ(requests.screens, std::vector<int>{1});
    EXPECT_EQ(sent, std::vector<std::string>{"LobbyCommand_Join"});
}

// Leaving goes back up from the match's room to the first lobby that is a
// general room, a league, the match again or the top of the chain.
TEST_F(BoardInputTest, TheReturnLobbyIsTheFirstRoomUpTheChain)
{
    constexpr int match = 900;
    constexpr int otherRoom = 4;
    struct Room {
        int id;
        int type;
        int container;
    };
    const struct {
        const char* name;
        std::vector<Room> rooms;
        int expected;
    } cases[] = {
        {"a room in a general room", {{match, Lobby::kMatchType, 901}, {901, Lobby::kMatchType, 902},
                                      {902, Lobby::kGeneralRoomType, 903}, {903, Lobby::kGeneralRoomType, 0}},
         902},
        {"a room in a league", {{match, Lobby::kMatchType, 901}, {901, otherRoom, 910},
                                {910, Lobby::kLeagueType, 902}, {902, Lobby::kGeneralRoomType, 0}},
         910},
        {"a top room", {{match, Lobby::kMatchType, 901}, {901, otherRoom, 0}}, 901},
        {"a chain back to the match", {{match, Lobby::kMatchType, 901}, {901, otherRoom, match}}, match},
        {"a room that names itself as its container", {{match, Lobby::kMatchType, 901}, {901, otherRoom, 901}},
         901},
        {"a match without a room", {{match, Lobby::kMatchType, 0}}, 1},
        {"no match", {}, 1},
    };
    mScreen->setGameID(match);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        std::vector<std::unique_ptr<Lobby>> rooms;
        for (const Room& room : each.rooms) {
            rooms.push_back(std::make_unique<Lobby>());
            rooms.back()->setGroupID(room.id);
            rooms.back()->setLobbyType(room.type);
            rooms.back()->setContainingGroupID(room.container);
            LobbyService::instance()->addLobby(rooms.back().get());
        }
        EXPECT_EQ(mScreen->computeReturnLobbyID(), each.expected);
        for (const auto& room : rooms)
            LobbyService::instance()->removeLobby(room.get());
    }
}

// The black hole's window lists the players' cards it swallowed, neither
// neutral cards nor cards without a controller.
TEST_F(BoardInputTest, TheBlackHoleWindowListsThePlayersCards)
{
    const int32_t kind = define(410, {{Card::kCardTypeKey, integerValue(VXCard::kModificationType)}});
    const int neutral = mSource->getNeutralPlayerID();
    ASSERT_NE(neutral, 0);
    std::vector<int> listed;
    for (const int seat : {1, 2, neutral, 0}) {
        VXCard* card = addCard(seat, kind);
        card->moveTo(mBlackHole, kBorneContainmentType);
        if (seat == 1 || seat == 2)
            listed.push_back(card->getElementID());
    }
    mSource->showBlackHoleContents();
    auto* window = mScreen->findChild<HVGenericDialog*>("blackHoleDisplay");
    ASSERT_NE(window, nullptr);
    auto* cards = window->findChild<HVCardDataSource*>("blackHoleDataSource");
    ASSERT_NE(cards, nullptr);
    std::vector<int> shown;
    for (const HVCardRep* rep : cards->topLevelReps())
        shown.push_back(rep->getDataID());
    EXPECT_EQ(shown, listed);
    EXPECT_EQ(window->size(), QSize(300, 700));
}

// The Go button's press goes to the match as the viewer's. Taken, the Go
// button's locks the board and another button's does not; refused, the Go
// button is given back and the board stays open; once the match is over
// the press leaves for the lobby and the match hears nothing of it.
TEST_F(BoardInputTest, TheGoButtonLocksTheBoardIsGivenBackWhenRefusedAndLeavesAnEndedMatch)
{
    std::vector<bool> locks;
    QObject::connect(mSource.get(), &VXGameDataSource::updateUIInteraction,
                     [&locks](bool disabled) { locks.push_back(disabled); });
    mInput->acceptsButtons = false;
    mScreen->disableGoButton();
    {
        MessageCapture messages;
        mSource->handleButtonPressed(1);
        EXPECT_TRUE(messages.contains("game->buttonPressed failed\n"));
    }
    EXPECT_TRUE(mScreen->getGoButton()->isEnabled());
    EXPECT_FALSE(mSource->isUIInteractionDisabled());
    mInput->acceptsButtons = true;
    mSource->handleButtonPressed(2);
    EXPECT_FALSE(mSource->isUIInteractionDisabled());
    EXPECT_TRUE(locks.empty());
    mSource->handleButtonPressed(1);
    EXPECT_TRUE(mSource->isUIInteractionDisabled());
    EXPECT_EQ(locks, std::vector<bool>{true});
    EXPECT_EQ(mInput->buttons, (std::vector<int>{1, 2, 1}));

    ChangeScreenRequests requests;
    mSink->installEventFilter(&requests);
    mGame->setGameOver();
    mSource->handleButtonPressed(1);
    EXPECT_EQ(mInput->buttons.size(), 3u);
    EXPECT_EQ(requests.screens, std::vector<int>{1});
}

// A played match is told when the viewer's planning opens and when a vote
// starts: by the classic clock's command while that clock runs with a
// grace, else by the viewer's synchronisation point when the match runs
// without a duration; an observer tells it nothing.
TEST_F(BoardInputTest, PlanningAndVotesTellAPlayedMatchItsSynchPointOrClock)
{
    const struct {
        const char* name;
        bool observer;
        int duration;
        int classicTimer;
        int grace;
        size_t synchPoints;
        size_t clockCommands;
    } cases[] = {
        {"no duration", false, 0, 0, 0, 2, 0},
        {"a duration", false, 600, 0, 0, 0, 0},
        {"the classic clock", false, 0, 300, 5, 0, 2},
        {"the classic clock without grace", false, 0, 300, -1, 2, 0},
        {"an observer", true, 0, 0, 0, 0, 0},
    };
    const auto takeClockCommands = [this] {
        size_t count = 0;
        while (GameCommand* command = mGame->popOutgoingCommand(1)) {
            count += command->getClassName() == "VXGameCommand_ClockCommand";
            delete command;
        }
        return count;
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        mInput->synchPoints.clear();
        takeClockCommands();
        mGame->setObserverMode(each.observer);
        mGame->setDuration(each.duration);
        mGame->setClassicTimer(each.classicTimer);
        mGame->setClassicTimerGrace(each.grace);
        post(115, VXGameDataSource::kPlanningPhase, 1);
        EXPECT_EQ(mSource->isUIInteractionDisabled(), each.observer);
        post(20047);
        post(20048);
        EXPECT_EQ(mInput->synchPoints, std::vector<int>(each.synchPoints, 1));
        EXPECT_EQ(takeClockCommands(), each.clockCommands);
    }
}
