/*
 * Exercises the base game screen as the link between a rules game and the card sources it shows.
 * Calls to the screen's handlers stand for what the game or the user does; the results are read
 * from the strings RecordingGame keeps, from the card reps in the hand and table sources, and from
 * the commands sent to the lobby. The fixture puts three cards in the hand, container 10, and
 * leaves the table, container 20, empty. The screen holds a plain pointer to the game, so the
 * tear-down replaces the screen and flushes its deletion before the game is destroyed.
 */
#include "common/game/card.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/kernel/hvbasegamedatasource.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvcontainercarddatasource.h"
#include "common/kernel/hvgamecarddatasource.h"
#include "common/kernel/hvsoundservice.h"
#include "common/kernel/hvstyle.h"
#include "common/networking/lobby_command/lobbycommand_join.h"
#include "common/property/action.h"
#include "common/ui/hvbasegamescreen.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvpicklistdialog.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvrevealwindow.h"
#include "lobbyfixture.h"
#include "testsupport/messagecapture.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/soundrecorder.h"

#include <QTimer>

#include <optional>

namespace {

// The player whose card actions the test lists.
class ScriptedPlayer : public Player
{
public:
    // The card is ignored: whichever one is asked about, the same two lists come back, so a test
    // sets them once before it builds a menu.
    bool getAvailableActions(Card* card, ActionList& available, ActionList& unavailable) override
    {
        available = mUsable;
        unavailable = mUnusable;
        return true;
    }
    // The lists hold pointers to actions that live in the test body, so those actions must outlive
    // the building and use of the menu.
    ActionList mUsable;
    ActionList mUnusable;
};

// The generic card game, keeping what the screen passes to it.
class RecordingGame : public RulesTestGame
{
public:
    // The entry reads "played player card shift", with the flag written as 1 or 0; whether the
    // play was remote is not kept. The return value is what the screen takes as acceptance or
    // refusal.
    bool cardPlayed(int32_t player, int32_t card, bool remote, bool shift) override
    {
        calls.push_back(QString("played %1 %2 %3").arg(player).arg(card).arg(shift).toStdString());
        return mAcceptPlay;
    }
    bool cardSelected(int32_t player, int32_t card, bool remote, bool shift) override
    {
        calls.push_back(QString("selected %1 %2 %3").arg(player).arg(card).arg(shift).toStdString());
        return true;
    }
    bool actionPlayed(int32_t player, int32_t card, int32_t action, bool remote, bool selectSet) override
    {
        calls.push_back(QString("action %1 %2 %3").arg(player).arg(card).arg(action).toStdString());
        return true;
    }
    bool dragStopped(int32_t player, int32_t card) override
    {
        calls.push_back(QString("stopped %1 %2").arg(player).arg(card).toStdString());
        return true;
    }
    // Hands the scripted targets to the screen and accepts the play when there is at least one. It
    // leaves no entry in calls, so the expected lists of the drag tests do not mention it.
    bool beginCardPlayed(int32_t player, int32_t card, IntegerList& targets, bool remote) override
    {
        targets = mTargets;
        return !mTargets.empty();
    }
    void answerDrawOffer(int32_t player, bool accept) override
    {
        calls.push_back(QString("draw answer %1 %2").arg(player).arg(accept).toStdString());
    }
    void offerDraw(int32_t player) override { calls.push_back("draw offer " + std::to_string(player)); }
    void offerAdjourn(int32_t player) override { calls.push_back("adjourn offer " + std::to_string(player)); }
    void answerAdjournOffer(int32_t player, bool accept) override
    {
        calls.push_back(QString("adjourn answer %1 %2").arg(player).arg(accept).toStdString());
    }
    // Notes the loser alone; the reason is not part of the entry.
    void gameLostByPlayer(int32_t player, int32_t reason) override
    {
        calls.push_back("lost " + std::to_string(player));
    }

    // Entries stand in the order the screen made the calls, so comparing the whole list also
    // checks order and that nothing extra was passed on.
    std::vector<std::string> calls;
    bool mAcceptPlay = true;
    // Empty by default, which makes beginCardPlayed refuse until a test names targets.
    IntegerList mTargets;
};

// A game screen whose data sources get a canvas each, as a derived screen
// gives them their view.
class TableScreen : public HVBaseGameScreen
{
public:
    using HVBaseGameScreen::HVBaseGameScreen;
    // Counts the sources without calling the base, so no view is built and the tests work on the
    // sources themselves.
    void attachDataSource(HVCardDataSource* source) override { ++attached; }
    int attached = 0;
};

// The local player 1 (Ann's seat) and player 2 at the generic card game of
// the casual lobby's match 30; a hand (container 10, player 1) and a play
// area (container 20, no player) with cards of player 1.
class GameScreenTest : public LobbyScreenTest
{
protected:
    // The game gets its players and its set-up flag before the screen sees it, and the screen gets
    // game and player before its containers are made. Cards come last, as their element ids are
    // given out by the game.
    void SetUp() override
    {
        LobbyScreenTest::SetUp();
        mGame.emplace();
        mPlayer = new ScriptedPlayer;
        // The order of adding decides the seats: the scripted player becomes 1 and the plain one
        // 2.
        mGame->addPlayer(mPlayer);
        mGame->addPlayer(new Player);
        mGame->setGameIsSetup(true);
        mScreen = new TableScreen(mWindow.get(), "gameScreen", kOpenMatch);
        mWindow->replaceScreen(mScreen);
        mScreen->setGame(&*mGame);
        mScreen->handleSetMyPlayerID(1);
        mHand = mScreen->createContainerSource(10, 1);
        // Player -1 marks a container that belongs to nobody, which matters for the refused double
        // click below.
        mTable = mScreen->createContainerSource(20, -1);
        for (int each = 0; each < 3; ++each)
            mCards.push_back(mGame->addCard(1)->getElementID());
        // Holder 0 puts the card directly in the container; a card's element id there would attach
        // it to that card.
        for (int card : mCards)
            mHand->addElement(card, 0, 0, false);
    }

    // The plain screen takes over first and the flush deletes the game screen while the game still
    // exists. Resetting the game earlier would leave the screen with a pointer to a destroyed
    // object.
    void TearDown() override
    {
        mWindow->replaceScreen(new TestScreen(mWindow->log, 1, 0, mWindow.get(), "screen"));
        flushDeletes();
        mGame.reset();
        LobbyScreenTest::TearDown();
    }

    // Held in an optional so that it is built after the base set-up and destroyed before the base
    // tear-down, which a plain member could not do.
    std::optional<RecordingGame> mGame;
    ScriptedPlayer* mPlayer = nullptr;
    // The window owns the screen through replaceScreen. Once a test replaces it, this pointer and
    // the two sources below must not be used again.
    TableScreen* mScreen = nullptr;
    HVContainerCardDataSource* mHand = nullptr;
    HVContainerCardDataSource* mTable = nullptr;
    // Element ids of the three hand cards, in the order they were added; tests use these and not
    // fixed numbers.
    std::vector<int> mCards;
};

using Strings = std::vector<std::string>;

// A container's source that keeps the refreshes of its elements.
class RefreshedSource : public HVContainerCardDataSource
{
public:
    using HVContainerCardDataSource::HVContainerCardDataSource;
    // Records the call and then passes it on, so the card rep still changes and a test can check
    // both.
    void updateElement(int elementId, int key) override
    {
        refreshed.emplace_back(elementId, key);
        HVContainerCardDataSource::updateElement(elementId, key);
    }
    std::vector<std::pair<int, int>> refreshed;
};

TEST_F(GameScreenTest, TheScreenFollowsItsLobbyAndGivesEachSourceAView)
{
    EXPECT_EQ(mScreen->lobbyID(), kOpenMatch);
    EXPECT_EQ(mScreen->returnLobbyID(), HVLobbyScreen::kCasualLobby);
    EXPECT_EQ(mScreen->attached, 2);
    EXPECT_EQ(mScreen->holderIDOfElement(mCards[0]), 10);
    // An element that no source knows has holder 0, not an error.
    EXPECT_EQ(mScreen->holderIDOfElement(99), 0);
    EXPECT_EQ(mScreen->findSourceForElement(mCards[1]), mHand);
    EXPECT_EQ(mScreen->playerIDForPlayerCard(mPlayer->getHolderCard()->getElementID()), 1);
    // A second source for a container replaces the first, and says so.
    MessageCapture messages;
    HVContainerCardDataSource* again = mScreen->createContainerSource(20, 2);
    EXPECT_EQ(mScreen->findContainerSource(20), again);
    ASSERT_EQ(messages.texts().size(), 1u);
    // rfind from position 0 compares the beginning alone, as the text after the bracket is not
    // fixed.
    EXPECT_EQ(messages.texts()[0].rfind("Already had a container for 20 (", 0), 0u) << messages.texts()[0];
    // Leaving the match is a join of the lobby that contains it, in the general role.
    mScreen->returnToLobby();
    ASSERT_EQ(sent<LobbyCommand_Join>().size(), 1u);
    EXPECT_EQ(sent<LobbyCommand_Join>()[0]->getGroupID(), HVLobbyScreen::kCasualLobby);
    EXPECT_EQ(sent<LobbyCommand_Join>()[0]->getRole(), kGeneralRole);
}

TEST_F(GameScreenTest, ClicksCountOnlyForTargetsInTargetMode)
{
    // Only "play" and the empty string among these lead to play mode; an unknown word such as
    // "sideways" counts as target mode. The last row leaves the screen in play mode for the clicks
    // that follow.
    const struct {
        const char* mode;
        int expected;
    } modes[] = {{"target", HVBaseGameScreen::kTargetMode}, {"sideways", HVBaseGameScreen::kTargetMode},
                 {"play", HVBaseGameScreen::kPlayMode}, {"", HVBaseGameScreen::kPlayMode}};
    for (const auto& each : modes) {
        mScreen->handleSetPlaymatMode(each.mode);
        EXPECT_EQ(mScreen->playmatMode(), each.expected) << each.mode;
    }
    mScreen->cardClicked(10, mCards[0]);
    EXPECT_TRUE(mGame->calls.empty());
    // Asking for a target does two things at once: it switches the mode and marks the candidate
    // cards.
    mScreen->handleGetTarget({mCards[1]});
    EXPECT_EQ(mScreen->playmatMode(), HVBaseGameScreen::kTargetMode);
    EXPECT_NE(mHand->getRepForElement(mCards[1])->getMark(), 0);
    // A card outside the candidates is ignored and the request stays open, which is why the next
    // click can still answer it.
    mScreen->cardClicked(10, mCards[0]);
    EXPECT_TRUE(mGame->calls.empty());
    // A valid choice ends the request: the game hears of it once, the screen returns to play mode
    // and the card is no longer a target.
    mScreen->cardClicked(10, mCards[1]);
    EXPECT_EQ(mGame->calls, Strings{QString("selected 1 %1 0").arg(mCards[1]).toStdString()});
    EXPECT_EQ(mScreen->playmatMode(), HVBaseGameScreen::kPlayMode);
    EXPECT_FALSE(mScreen->isTarget(10, mCards[1]));
    // Observers pass nothing on.
    mGame->calls.clear();
    mGame->setObserverMode(true);
    mScreen->handleGetTarget({mCards[1]});
    mScreen->cardClicked(10, mCards[1]);
    mScreen->cardDoubleClicked(10, mCards[1]);
    EXPECT_TRUE(mGame->calls.empty());
}

TEST_F(GameScreenTest, ARefusedDoubleClickOpensThePlayersContainer)
{
    // An accepted play opens nothing. The reveal window is the fallback for a play that the game
    // refuses.
    mScreen->cardDoubleClicked(10, mCards[0]);
    EXPECT_EQ(mGame->calls, Strings{QString("played 1 %1 0").arg(mCards[0]).toStdString()});
    EXPECT_EQ(mScreen->revealWindow(1), nullptr);
    mGame->mAcceptPlay = false;
    // Container 20 belongs to no player, so even a refused play has no window to open. The same
    // click in container 10 opens the window of player 1.
    mScreen->cardDoubleClicked(20, mCards[0]);
    EXPECT_EQ(mScreen->revealWindow(1), nullptr);
    mScreen->cardDoubleClicked(10, mCards[0]);
    HVRevealWindow* window = mScreen->revealWindow(1);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isClosable());
}

TEST_F(GameScreenTest, TheCardMenuListsThePlayersActionsAndPlaysTheChoice)
{
    Action usable;
    usable.setActionID(301);
    Action unusable;
    unusable.setActionID(302);
    mPlayer->mUsable = {&usable};
    mPlayer->mUnusable = {&unusable};
    // A variable and not a constant, because buildCardMenu takes the element by reference and may
    // replace it, as the draw deck case below shows.
    int element = mCards[0];
    std::unique_ptr<HVPopupMenu> menu(mScreen->buildCardMenu(element));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "actionPopup");
    // Usable actions come before unusable ones. The latter are listed but disabled, and each row's
    // id is the action's own id.
    EXPECT_EQ(menu->indexOf(301), 0);
    EXPECT_EQ(menu->indexOf(302), 1);
    EXPECT_TRUE(menu->isItemEnabled(301));
    EXPECT_FALSE(menu->isItemEnabled(302));
    // 999999 stands for the local player's draw deck.
    element = HVBaseGameScreen::kDrawDeckElement;
    std::unique_ptr<HVPopupMenu> deckMenu(mScreen->buildCardMenu(element));
    EXPECT_EQ(element, mPlayer->getPlayArea()->getDrawDeck()->getElementID());
    // In target mode there is no menu.
    mScreen->handleSetPlaymatMode("target");
    element = mCards[0];
    EXPECT_EQ(std::unique_ptr<HVPopupMenu>(mScreen->buildCardMenu(element)), nullptr);
    // The screen is still in target mode here: that mode keeps the menu from being built, but an
    // action already selected is passed on.
    mScreen->cardActionSelected(301, mCards[0]);
    EXPECT_EQ(mGame->calls, Strings{QString("action 1 %1 301").arg(mCards[0]).toStdString()});
}

TEST_F(GameScreenTest, TheTableMenuOffersWhatTheGameAndTheEventAllow)
{
    // Probes the ids 1 to 7 one by one, so the result is in rising order whatever the order of the
    // rows in the menu. A negative index means the row is absent.
    const auto rows = [this] {
        std::unique_ptr<HVPopupMenu> menu(mScreen->buildDefaultMenu());
        std::vector<int> ids;
        for (int id = 1; id <= 7; ++id)
            if (menu->indexOf(id) >= 0)
                ids.push_back(id);
        return ids;
    };
    ClientApplication* application = ClientApplication::instance();
    // A row changes one condition of the friendly game, whose ids are 2, 3, 4 and 7. A tournament
    // takes away 3 and 4, a league or a guest 4 alone; observing leaves 5 and an unfinished set-up
    // 6.
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::vector<int> ids;
    } cases[] = {
        {"a friendly game", [] {}, {2, 3, 4, 7}},
        {"in a tournament", [application] { application->setTournamentInfo(12, 1, 0, 0); }, {2, 7}},
        {"in a league", [application] { application->setLeagueID(4); }, {2, 3, 7}},
        {"as a guest", [] { HVSettings::setGuest(true); }, {2, 3, 7}},
        {"observing", [this] { mGame->setObserverMode(true); }, {5}},
        {"before the set-up", [this] { mGame->setGameIsSetup(false); }, {6}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        each.prepare();
        EXPECT_EQ(rows(), each.ids);
        // Everything a row may have changed is put back, so the conditions do not add up. The
        // application and the settings are shared beyond this fixture, which is one more reason to
        // undo them here.
        application->setTournamentInfo(0, 0, 0, 0);
        application->setLeagueID(0);
        HVSettings::setGuest(false);
        mGame->setObserverMode(false);
        mGame->setGameIsSetup(true);
    }
}

// The row chosen in the table's menu, and in a card's, is carried out.
TEST_F(GameScreenTest, TheChoiceOfAMenuIsCarriedOut)
{
    // Offers are made for the game's own seat, so the game has to know it is player 1 for "draw
    // offer 1" to come out.
    mGame->setMyPlayerID(1);
    // Queued before the menu is requested, because that request runs the menu in its own loop and
    // returns after the choice. The id is captured by value, as the lambda that queued the click
    // has ended by the time it runs.
    const auto choose = [](int id) {
        QTimer::singleShot(0, [id] {
            auto* menu = qobject_cast<HVPopupMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QTest::mouseClick(menu->itemWidget(id), Qt::LeftButton, {}, QPoint(5, 5));
        });
    };
    // A null title means no dialog may appear, and joins counts the lobby joins sent. Conceding
    // expects a dialog but no "lost" entry: choosing the row asks first and gives nothing up yet.
    // Observers and players before the set-up leave at once.
    const struct {
        const char* name;
        int id;
        bool observing;
        bool setUp;
        Strings calls;
        const char* dialogTitle;
        size_t joins;
    } cases[] = {
        {"concede", HVBaseGameScreen::kConcedeItem, false, true, {}, "Concede", 0},
        {"offer a draw", HVBaseGameScreen::kOfferDrawItem, false, true, {"draw offer 1"}, "Draw", 0},
        {"offer to adjourn", HVBaseGameScreen::kOfferAdjournItem, false, true, {"adjourn offer 1"}, "Adjourn", 0},
        {"stop observing", HVBaseGameScreen::kStopObservingItem, true, true, {}, nullptr, 1},
        {"return to the lobby", HVBaseGameScreen::kReturnToLobbyItem, false, false, {}, nullptr, 1},
        {"the removed cards", HVBaseGameScreen::kRemovedCardsItem, false, true, {}, nullptr, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        mGame->calls.clear();
        mSent.clear();
        mGame->setObserverMode(each.observing);
        mGame->setGameIsSetup(each.setUp);
        choose(each.id);
        mScreen->defaultRequestedContextMenu(mScreen->mapToGlobal(QPoint(50, 50)));
        EXPECT_EQ(mGame->calls, each.calls);
        const QList<HVGenericDialog*> dialogs = mScreen->findChildren<HVGenericDialog*>("offerDialog");
        ASSERT_EQ(dialogs.size(), each.dialogTitle ? 1 : 0);
        if (each.dialogTitle) {
            EXPECT_EQ(dialogs[0]->dialogTitle(), each.dialogTitle);
        }
        const auto joins = sent<LobbyCommand_Join>();
        ASSERT_EQ(joins.size(), each.joins);
        if (each.joins) {
            EXPECT_EQ(joins[0]->getGroupID(), HVLobbyScreen::kCasualLobby);
        }
        // The dialogs are children of the same screen, so they are deleted here to keep the next
        // row's count to its own.
        qDeleteAll(dialogs);
        mScreen->closePopup();
    }
    mGame->setObserverMode(false);
    mGame->setGameIsSetup(true);

    Action usable;
    usable.setActionID(301);
    mPlayer->mUsable = {&usable};
    mGame->calls.clear();
    // In a card's menu the row id is the action id, so the same helper can pick action 301.
    choose(301);
    mScreen->cardRequestedContextMenu(10, mCards[0], mScreen->mapToGlobal(QPoint(50, 50)));
    EXPECT_EQ(mGame->calls, Strings{QString("action 1 %1 301").arg(mCards[0]).toStdString()});
}

TEST_F(GameScreenTest, DropsChooseTheirTargetAndCancelledDragsRestoreTheHints)
{
    // The third card is the target and the first carries a hint, so the marks of the two can be
    // told apart as the drag takes over and gives back.
    mGame->mTargets = {mCards[2]};
    mScreen->handleUpdateHints({mCards[0]}, 1);
    // Beginning the play hides the hints while the targets are marked: the first card loses its
    // mark and the third gains one.
    ASSERT_TRUE(mScreen->beginCardPlay(mCards[1]));
    EXPECT_EQ(mScreen->dropTargetIDs(), std::vector<int>{mCards[2]});
    EXPECT_EQ(mHand->getRepForElement(mCards[0])->getMark(), 0);
    EXPECT_NE(mHand->getRepForElement(mCards[2])->getMark(), 0);
    // Cancelling undoes all of that. The game is told the drag stopped, the hint on the first card
    // returns and the target list is emptied.
    mScreen->handleDragCancellation(mCards[1], nullptr, QPoint());
    EXPECT_EQ(mGame->calls, Strings{QString("stopped 1 %1").arg(mCards[1]).toStdString()});
    EXPECT_NE(mHand->getRepForElement(mCards[0])->getMark(), 0);
    EXPECT_TRUE(mScreen->dropTargetIDs().empty());

    // Dropped on a card, with Shift.
    mGame->calls.clear();
    // Compared with the drop below, which passes 1 and logs shift 0, the added 0x100 is what makes
    // both entries end in 1. The drop names a card, so that card is selected right after the play.
    mScreen->handleDragCompletion(mCards[1], nullptr, nullptr, mCards[0], QPoint(), 0x101);
    EXPECT_EQ(mGame->calls, (Strings{QString("played 1 %1 1").arg(mCards[1]).toStdString(),
                                     QString("selected 1 %1 1").arg(mCards[0]).toStdString()}));
    // Dropped on a view of the hand: its first valid target.
    mGame->calls.clear();
    // The first drop left no targets behind, so the play is begun again to fill the list that the
    // drop on the view chooses from.
    ASSERT_TRUE(mScreen->beginCardPlay(mCards[1]));
    // The view and the canvas are locals whose parent is the screen. They are destroyed at the end
    // of the test, the canvas before the view it shows, and so leave the parent before it could
    // delete them.
    HVGameCardDataSource view(mScreen);
    view.setScreen(mScreen);
    view.addContainer(10);
    QApplication::processEvents();
    HVCanvasContainer canvas(mScreen);
    canvas.buildCanvas();
    canvas.setDataSource(&view);
    // Element 0 means the drop hit the view and no card. The screen then takes the target itself:
    // the third card, the one entry in the list.
    mScreen->handleDragCompletion(mCards[1], nullptr, &canvas, 0, QPoint(), 1);
    EXPECT_EQ(mGame->calls, (Strings{QString("played 1 %1 0").arg(mCards[1]).toStdString(),
                                     QString("selected 1 %1 0").arg(mCards[2]).toStdString()}));
    EXPECT_TRUE(mScreen->dropTargetIDs().empty());
}

TEST_F(GameScreenTest, AMovedCardTakesItsAttachmentsAlong)
{
    const int attachedFirst = mGame->addCard(1)->getElementID();
    const int attachedSecond = mGame->addCard(1)->getElementID();
    // The second argument names the card that holds the new one. The third sets the kind of
    // attachment: 1 ends up among the primary children, 2 among the secondary ones.
    mHand->addElement(attachedFirst, mCards[0], 1, false);
    mHand->addElement(attachedSecond, mCards[0], 2, false);
    // The holder of an attached card is the card it sits on, not container 10, and it stays so
    // after the move.
    EXPECT_EQ(mScreen->holderIDOfElement(attachedFirst), mCards[0]);
    // One call for the holding card is enough; both attachments must leave the hand and appear
    // under the moved rep in the same roles.
    mScreen->handleMoveCard(mCards[0], 10, 20, 0);
    EXPECT_EQ(mHand->getRepForDataID(mCards[0]), nullptr);
    EXPECT_EQ(mHand->getRepForDataID(attachedFirst), nullptr);
    HVCardRep* moved = mTable->getRepForDataID(mCards[0]);
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(moved->getPrimaryChildren().size(), 1u);
    EXPECT_EQ(moved->getPrimaryChildren()[0]->getDataID(), attachedFirst);
    ASSERT_EQ(moved->getSecondaryChildren().size(), 1u);
    EXPECT_EQ(moved->getSecondaryChildren()[0]->getDataID(), attachedSecond);
    EXPECT_EQ(mScreen->holderIDOfElement(attachedSecond), mCards[0]);
    // Neither container known: dropped.
    mScreen->handleMoveCard(mCards[1], 77, 78, 0);
    // It is the move that is dropped, not the card, which stays in the hand.
    EXPECT_NE(mHand->getRepForDataID(mCards[1]), nullptr);
}

// A move whose one side is unknown still takes the card out of, or into, the
// side that is known, and says which container it could not find; a card's
// own element id stands for the container of the card that holds it.
TEST_F(GameScreenTest, AMoveWithOneSideUnknownGoesOnAndNamesTheMissingContainer)
{
    // A marker for the table: the loop replaces it with the element id of the first hand card,
    // which lies in container 10.
    constexpr int kHeldByTheFirstCard = -1;
    // Source 0 means the card comes from nowhere and is silent, while 77 is a container that
    // should exist and is reported. With an unknown target the card leaves the hand and lands on
    // no table, so both final columns are false.
    const struct {
        const char* what;
        bool inHand;
        int source;
        int target;
        Strings lines;
        bool inHandAfter;
        bool onTableAfter;
    } cases[] = {
        {"from nowhere", false, 0, 20, {}, false, true},
        {"from an unknown container", false, 77, 20, {"Could not find source container 77."}, false, true},
        {"to an unknown container", true, 10, 78, {"Could not find dest container 78."}, false, false},
        {"from the holder of a card", true, kHeldByTheFirstCard, 20, {}, false, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // Each row gets a card of its own, so where an earlier card ended up does not matter.
        const int card = mGame->addCard(1)->getElementID();
        if (each.inHand)
            mHand->addElement(card, 0, 0, false);
        const int source = each.source == kHeldByTheFirstCard ? mCards[0] : each.source;
        // Begins after the card has been placed, so the lines compared come from the move alone.
        MessageCapture messages;
        mScreen->handleMoveCard(card, source, each.target, 0);
        EXPECT_EQ(messages.texts(), each.lines);
        EXPECT_EQ(mHand->getRepForDataID(card) != nullptr, each.inHandAfter);
        EXPECT_EQ(mTable->getRepForDataID(card) != nullptr, each.onTableAfter);
    }
}

// The user's theme dresses the screen of a match; a screen of no lobby, and
// no theme or the default one, wear the style's skin.
TEST_F(GameScreenTest, TheThemeDressesOnlyTheScreenOfAMatch)
{
    const QString styleSkin = HVStyle::instance()->skinName();
    // The two spellings of the default theme must act alike, so the name is compared without
    // regard to case. The second row keeps the theme and takes away the lobby, which shows that
    // both are needed.
    const struct {
        const char* theme;
        int lobby;
        bool themed;
    } cases[] = {{"mars", kOpenMatch, true}, {"mars", -1, false}, {"", kOpenMatch, false},
                 {"default", kOpenMatch, false}, {"Default", kOpenMatch, false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.theme << " " << each.lobby);
        // The setting is written before the screen is made, so the new screen finds it from the
        // start.
        HVSettings::instance()->writeAccountEntry("/prefs/theme", QString(each.theme));
        auto* screen = new TableScreen(mWindow.get(), "gameScreen", each.lobby);
        // The fixture's own screen is replaced by the first row, so the rest of the test must keep
        // to the local one.
        mWindow->replaceScreen(screen);
        EXPECT_EQ(screen->skinName(), each.themed ? QString(each.theme) : styleSkin);
    }
}

// A token change sounds once, 7 for a single token and 8 for several, none
// for no change, and refreshes the tokens of the element where it shows; a
// ready change refreshes its flag, a property change that property.
TEST_F(GameScreenTest, TokenChangesSoundByTheirCountAndReadyAndPropertyChangesRefreshTheCard)
{
    SoundRecorder* sounds = SoundRecorder::install();
    // The first card is now shown by two sources, the hand and container 30, while the second is
    // in the hand alone. The checks below use that difference.
    auto* shown = new RefreshedSource(mScreen);
    shown->setContainerID(30);
    mScreen->registerContainerSource(30, shown);
    shown->addElement(mCards[0], 0, 0, false);
    // The sound follows the size of the change, so -1 counts as a single token like 1.
    const struct {
        bool add;
        int count;
        std::vector<int> sounds;
    } cases[] = {{true, 1, {7}}, {true, -1, {7}}, {true, 3, {8}}, {true, 0, {}},
                 {false, 1, {7}}, {false, 2, {8}}, {false, 0, {}}};
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.add << " " << each.count);
        sounds->played.clear();
        shown->refreshed.clear();
        if (each.add)
            mScreen->handleAddToken(mCards[0], 1, each.count);
        else
            mScreen->handleRemoveToken(mCards[0], 1, each.count);
        EXPECT_EQ(sounds->played, each.sounds);
        // One refresh is expected in all rows, also for a count of 0: no change is silent, but the
        // tokens are still refreshed.
        EXPECT_EQ(shown->refreshed, (std::vector<std::pair<int, int>>{{mCards[0], 4085}}));
    }
    // Only the source that shows the card refreshes it.
    shown->refreshed.clear();
    mScreen->handleAddToken(mCards[1], 1, 1);
    EXPECT_TRUE(shown->refreshed.empty());

    // The state reaches both sources that show the card, and the second card in the same hand
    // stays ready.
    mScreen->handleUnreadyCard(mCards[0]);
    EXPECT_FALSE(shown->getRepForElement(mCards[0])->isReady());
    EXPECT_FALSE(mHand->getRepForElement(mCards[0])->isReady());
    EXPECT_TRUE(mHand->getRepForElement(mCards[1])->isReady());
    mScreen->handleReadyCard(mCards[0]);
    EXPECT_TRUE(shown->getRepForElement(mCards[0])->isReady());
    // Looks at the last refresh alone, as the unready call before it may have left entries too.
    EXPECT_EQ(shown->refreshed.back(), std::make_pair(mCards[0], 4089));

    shown->refreshed.clear();
    const ValueData owned = integerValue(3);
    mScreen->handleUpdateElement(mCards[0], 4039, &owned, false);
    EXPECT_EQ(shown->refreshed, (std::vector<std::pair<int, int>>{{mCards[0], 4039}}));
}

// The game's reveal n is the window n + 1000, whose cards get a container
// source of their own for as long as the window is open.
TEST_F(GameScreenTest, AGameRevealIsItsOwnContainerUntilTheGameClosesIt)
{
    mScreen->handleOpenReveal(5, "Revealed", false, true, "Look", IntegerList{mCards[0]});
    // Guarded, so that the end of the test can see the window deleted without touching freed
    // memory.
    QPointer<HVRevealWindow> window = mScreen->findChild<HVRevealWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->revealID(), 1005);
    EXPECT_EQ(window->revealTitle(), "Revealed");
    EXPECT_TRUE(window->replyRequested());
    HVCardDataSource* source = mScreen->findContainerSource(1005);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(window->dataSource(), source);
    mScreen->handleAddCardsToReveal(5, IntegerList{mCards[1]});
    EXPECT_NE(source->getRepForElement(mCards[0]), nullptr);
    EXPECT_NE(source->getRepForElement(mCards[1]), nullptr);
    // Another reveal's id reaches no window.
    mScreen->handleAddCardsToReveal(1005, IntegerList{mCards[2]});
    EXPECT_EQ(source->getRepForElement(mCards[2]), nullptr);

    auto* close = window->findChild<QWidget*>("closebutton");
    ASSERT_NE(close, nullptr);
    mScreen->handleSetSendButtonOnClose(5, true);
    EXPECT_FALSE(close->isHidden());
    // isHidden reads the button's own flag, so the result does not depend on whether the window is
    // on screen.
    mScreen->handleSetSendButtonOnClose(5, false);
    EXPECT_TRUE(close->isHidden());

    // Again the window's id where a reveal's is expected, so the window must stay open; closing
    // takes the 5 that opened it.
    mScreen->handleCloseReveal(1005);
    EXPECT_FALSE(window->isHidden());
    mScreen->handleCloseReveal(5);
    // The source is gone as soon as the reveal is closed, while the window itself waits for the
    // deferred deletion.
    EXPECT_EQ(mScreen->findContainerSource(1005), nullptr);
    flushDeletes();
    EXPECT_TRUE(window.isNull());
    // The cards' own container is left as it was.
    EXPECT_NE(mHand->getRepForElement(mCards[0]), nullptr);
}

TEST_F(GameScreenTest, AnOfferIsAnsweredOnceAndWithdrawnByTheOpponent)
{
    mScreen->handleOfferDraw("Bob offers a draw.");
    EXPECT_TRUE(mScreen->popupOpen());
    EXPECT_EQ(shownMessages(), QStringList{"Bob offers a draw."});
    std::unique_ptr<HVPopupMenu> menu(mScreen->buildDefaultMenu());
    // While an offer is open the concede row is shown but disabled.
    EXPECT_FALSE(menu->isItemEnabled(HVBaseGameScreen::kConcedeItem));
    auto* dialog = mScreen->findChild<HVGenericDialog*>("offerDialog");
    ASSERT_NE(dialog, nullptr);
    // The right button accepts, which gives the trailing 1 in the answer.
    QTest::mouseClick(button(*dialog, "rightbutton"), Qt::LeftButton, {}, QPoint(4, 4));
    flushDeletes();
    EXPECT_EQ(mGame->calls, Strings{"draw answer 1 1"});
    EXPECT_TRUE(shownMessages().isEmpty());

    mScreen->handleOfferAdjourn("Bob would adjourn.");
    EXPECT_EQ(shownMessages(), QStringList{"Bob would adjourn."});
    // The opponent's withdrawal closes the dialog from outside, with no button pressed here.
    mScreen->handleCancelAdjourn();
    flushDeletes();
    EXPECT_FALSE(mScreen->popupOpen());
    EXPECT_TRUE(shownMessages().isEmpty());
}

// The game's data source, following no model of its own.
class SignallingGameSource : public HVBaseGameDataSource
{
public:
    using HVBaseGameDataSource::HVBaseGameDataSource;
    // Does nothing, so what the screen shows comes from the signals the test emits and from no
    // model.
    void dataChanged() override {}
};

// The game's data source reaches the screen through its signals: each
// leaves its own handler's mark.
TEST_F(GameScreenTest, TheGameDataSourcesSignalsReachTheirHandlers)
{
    // A local with the screen as its parent: it is destroyed when the test body ends, before the
    // screen is, so the parent does not delete it.
    SignallingGameSource source(mScreen, "gameSource");
    mScreen->connectGameDataSource(&source);
    emit source.setMyPlayerID(2);
    EXPECT_EQ(mScreen->myPlayerID(), 2);
    emit source.setPlaymatMode("target");
    EXPECT_EQ(mScreen->playmatMode(), HVBaseGameScreen::kTargetMode);
    // The emits build on one another. The mode was left at target just above, so a return to play
    // mode shows that the hints arrived, and the next signal switches it back.
    emit source.updateHints(IntegerList{mCards[0]}, 1);
    EXPECT_EQ(mScreen->playmatMode(), HVBaseGameScreen::kPlayMode);
    emit source.getTarget(IntegerList{mCards[1]});
    EXPECT_EQ(mScreen->playmatMode(), HVBaseGameScreen::kTargetMode);
    EXPECT_TRUE(mScreen->isTarget(10, mCards[1]));

    emit source.unreadyCard(mCards[0]);
    EXPECT_FALSE(mHand->getRepForElement(mCards[0])->isReady());
    emit source.readyCard(mCards[0]);
    EXPECT_TRUE(mHand->getRepForElement(mCards[0])->isReady());
    // From here on the second card is on the table and, after the next signal, the third is gone,
    // which leaves the first as the card for the reveal below.
    emit source.moveCard(mCards[1], 10, 20, 0);
    EXPECT_EQ(mHand->getRepForElement(mCards[1]), nullptr);
    EXPECT_NE(mTable->getRepForDataID(mCards[1]), nullptr);
    emit source.removeCard(mCards[2]);
    EXPECT_EQ(mHand->getRepForElement(mCards[2]), nullptr);

    emit source.openReveal(5, "Revealed", true, false, "Look", IntegerList{mCards[0]});
    EXPECT_NE(mScreen->findContainerSource(1005), nullptr);
    emit source.closeReveal(5);
    EXPECT_EQ(mScreen->findContainerSource(1005), nullptr);

    emit source.offerDraw("Bob offers a draw.");
    EXPECT_TRUE(mScreen->popupOpen());
    emit source.cancelDraw();
    EXPECT_FALSE(mScreen->popupOpen());

    // The pick list stands at 193, 100 past the screen's own place.
    mScreen->move(7, 9);
    emit source.setupPickList(1, 2, "Pick", "card", false, QStringList{"a", "b"});
    auto* pickList = mScreen->findChild<HVPickListDialog*>("pickList");
    ASSERT_NE(pickList, nullptr);
    EXPECT_TRUE(pickList->isVisible());
    EXPECT_EQ(pickList->minPicks(), 1);
    EXPECT_EQ(pickList->pos(), mScreen->mapToGlobal(QPoint(7 + 7 + 193, 9 + 9 + 100)));
}

// A screen its data source never told its player (one made for a game)
// offers, answers and concedes for the game's own seat.
TEST_F(GameScreenTest, OffersAnswersAndTheConcessionSpeakForTheGamesOwnSeat)
{
    // Takes back the player that the fixture gave the screen, so the 1 in the expected entries can
    // come from the game alone.
    mScreen->handleSetMyPlayerID(-1);
    mGame->setMyPlayerID(1);
    // The handlers are called directly, with no offer dialog open. Cancelling answers with 0 and
    // accepting with 1, for a draw and an adjournment alike.
    mScreen->handleConfirmOfferDraw();
    mScreen->handleCancelDrawPressed();
    mScreen->handleAcceptDrawPressed();
    mScreen->handleConfirmOfferAdjourn();
    mScreen->handleCancelAdjournPressed();
    mScreen->handleAcceptAdjournPressed();
    // The confirmed concession is what reports the loss to the game, unlike the choice of the menu
    // row, which only opens the question.
    mScreen->handleConcede();
    flushDeletes();
    EXPECT_EQ(mGame->calls, (Strings{"draw offer 1", "draw answer 1 0", "draw answer 1 1", "adjourn offer 1",
                                     "adjourn answer 1 0", "adjourn answer 1 1", "lost 1"}));
}

} // namespace
