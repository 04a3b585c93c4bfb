/*
 * Drives the lobby screen inside the fixture's window and checks what a player would see or send:
 * the widgets built, the settings stored, the commands collected in mSent and the dialogs opened.
 * The three aliases of one fixture sort the tests into views, matches and trades. Match tests call
 * the screen's menu, observe and join methods directly, while trade tests deliver actions and read
 * the result back from the window. Settings, accounts and the client application are shared
 * singletons, so table loops clear sent commands, dialogs and changed properties between cases.
 */
#include "common/kernel/hvlobbydatasource.h"
#include "common/networking/lobby_command/lobbycommand_join.h"
#include "common/networking/trade_command/tradecommand_accepttraderequest.h"
#include "common/networking/trade_command/tradecommand_canceltraderequest.h"
#include "common/ui/hvjoingamedialog.h"
#include "common/ui/hvtournamentdialog.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvcreategamebar.h"
#include "common/widgets/hvcustommenuitem.h"
#include "common/widgets/hvframebox.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvpasswordobservedialog.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtablecontainer.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvtextedit.h"

#include <QResizeEvent>
#include <QTextEdit>
#include "lobbyfixture.h"
#include "testsupport/messagecapture.h"

#include <QSplitter>
#include <QTimer>

namespace {

using LobbyScreenViews = LobbyScreenTest;

TEST_F(LobbyScreenViews, EachStandardLobbyHasItsNameHelpBarAndViews)
{
    // Lobby 40 has no fixed meaning of its own and takes the name League from this type. It still
    // differs from lobby 7, which has a help topic but neither bar nor toggle. Lobby 41 is not
    // added here and is expected as Unknown.
    addLobby(40, Lobby::kLeagueType);
    const struct {
        int lobby;
        const char* name;
        const char* help;
        bool bar;
        // Toggle and canvas are separate expectations because lobby 7 has a canvas without a
        // toggle to reach it.
        bool toggle;
        bool canvas;
    } cases[] = {
        {2, "Casual Games", "casuallobby.", true, true, true},
        {3, "Trade", "tradelobby.", true, true, true},
        {4, "Tutorial", "beginnerslobby.", true, true, true},
        {5, "Tournaments", "tournamentlobby.", false, false, false},
        {6, "Guest", "", true, true, true},
        {7, "League", "leagues.", false, false, true},
        {8, "Guilds", "guilds.", false, false, false},
        {40, "League", "", true, true, true},
        {41, "Unknown", "", true, true, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.lobby);
        HVLobbyScreen* screen = showLobby(each.lobby);
        EXPECT_EQ(screen->lobbyName(), each.name);
        EXPECT_EQ(screen->matchPanel()->panelTitle(), each.name);
        EXPECT_EQ(screen->matchPanel()->helpTopic(), each.help);
        EXPECT_EQ(screen->findChild<HVCreateGameBar*>("createGameBar") != nullptr, each.bar);
        EXPECT_EQ(screen->matchPanel()->hasViewToggle(), each.toggle);
        EXPECT_EQ(screen->canvasContainer() != nullptr, each.canvas);
        // With no canvas the stack has a single sensible page, so the table must be showing
        // without any stored choice.
        if (!each.canvas) {
            EXPECT_EQ(screen->matchPanel()->visibleWidgetInStack(), screen->tableContainer());
        }
        ScreenHistoryEntry entry;
        // The assertion stops the case here, because the entry's contents mean something only when
        // the screen reports that it has one.
        ASSERT_TRUE(screen->historyEntry(entry));
        EXPECT_EQ(entry, ScreenHistoryEntry(HVLobbyScreen::kHistoryKind, each.lobby, QString()));
        // The equality above holds for an entry built with an empty string in place of the name,
        // so the label needs a check of its own.
        EXPECT_EQ(entry.label, each.name);
    }
}

TEST_F(LobbyScreenViews, OverTheLobbyATournamentQueueNamesItsNumberAndTitle)
{
    constexpr int kQueue = 851;
    Lobby* queue = addLobby(kQueue, Lobby::kGeneralRoomType);
    queue->setProperty(1, Lobby::kTitleKey, stringValue("Sealed Queue"));
    // A new dialog is built for each call, so the labels reflect the screen that is current at
    // that moment. The texts are copied into the list before the dialog is deleted.
    auto titles = [this] {
        auto* dialog = new HVTournamentDialog(mWindow.get(), "tourneyDialog", kQueue);
        dialog->buildFrame();
        const QStringList texts = {dialog->containerBG()->findChild<HVLabel*>("titleLabel")->text(),
                                   dialog->containerBG()->findChild<HVLabel*>("subTitleLabel")->text()};
        delete dialog;
        return texts;
    };
    // The first call must run while no lobby screen is current. The queue is already registered by
    // then, so the empty labels come from the missing lobby screen and not from missing data.
    ASSERT_EQ(qobject_cast<HVLobbyScreen*>(mWindow->currentScreen()), nullptr);
    EXPECT_EQ(titles(), (QStringList{"", ""}));
    showLobby(HVLobbyScreen::kCasualLobby);
    // The title is stored as "Sealed Queue" but shown in lower case.
    EXPECT_EQ(titles(), (QStringList{"Tournament Queue ID: 851", "sealed queue"}));
}

TEST_F(LobbyScreenViews, TheShownPageIsKeptPerLobbyAndAccount)
{
    HVLobbyScreen* screen = showLobby(2);
    // The toggle names the view shown.
    const auto toggleText = [&] { return screen->matchPanel()->findChild<HVLabel*>("toggleTextLabel")->text(); };
    // With nothing stored for this lobby and account, the canvas is the starting page.
    EXPECT_EQ(screen->matchPanel()->visibleWidgetInStack(), screen->canvasContainer());
    EXPECT_EQ(toggleText(), "Graphical View");
    // The label itself takes the click, and the change has to be stored at once, since the setting
    // is read before the screen is left.
    QTest::mouseClick(screen->matchPanel()->findChild<HVLabel*>("toggleTextLabel"), Qt::LeftButton);
    EXPECT_EQ(screen->matchPanel()->visibleWidgetInStack(), screen->tableContainer());
    EXPECT_EQ(toggleText(), "Table View");
    // The default of -1 stands for an entry that was not written.
    EXPECT_EQ(HVSettings::instance()->readAccountNumEntry("/lobby2/canvas", -1), HVLobbyScreen::kTablePage);
    // The lambda toggleText captures the variable screen by reference, so after this assignment it
    // reads the label of the newly shown screen.
    screen = showLobby(2);
    EXPECT_EQ(screen->matchPanel()->visibleWidgetInStack(), screen->tableContainer());
    EXPECT_EQ(toggleText(), "Table View");
    // Lobby 3 has its own key, so the table chosen in lobby 2 must not carry over.
    screen = showLobby(3);
    EXPECT_EQ(screen->matchPanel()->visibleWidgetInStack(), screen->canvasContainer());
    // The league lobby has no toggle but follows the stored page.
    HVSettings::instance()->writeAccountEntry("/lobby7/canvas", HVLobbyScreen::kTablePage);
    screen = showLobby(7);
    EXPECT_EQ(screen->matchPanel()->visibleWidgetInStack(), screen->tableContainer());
    // Account 6 has stored no page, so lobby 2 falls back to the canvas although the former
    // account chose the table.
    HVSettings::setAccountID(6);
    screen = showLobby(2);
    EXPECT_EQ(screen->matchPanel()->visibleWidgetInStack(), screen->canvasContainer());
}

TEST_F(LobbyScreenViews, TheSplitterShareIsKeptPerAccountAndNeverReadOrStoredWithoutHeight)
{
    HVLobbyScreen* screen = showLobby(2);
    QSplitter* splitter = screen->splitter();
    ASSERT_TRUE(screen->splitterRestored());
    // The handle takes part of the splitter's height but does not count in sizes(), so it is
    // subtracted before shares are computed.
    const int available = splitter->height() - splitter->handleWidth();
    ASSERT_GT(available, 0);
    // Without a stored share the upper part gets 65 percent; the tolerance of one pixel absorbs
    // rounding.
    EXPECT_NEAR(splitter->sizes().value(0), available * 0.65, 1.0);

    // The second part takes the remainder so that an odd height still adds up: 401 is split into
    // 200 and 201.
    splitter->setSizes({available / 2, available - available / 2});
    screen->storeSplitter();
    // The share is stored in thousandths of the available height, so one half reads back as about
    // 500 whatever the window's size.
    EXPECT_NEAR(HVSettings::instance()->readAccountNumEntry("/lobby2/splitter", 0), 500, 1);
    screen = showLobby(2);
    EXPECT_NEAR(screen->splitter()->sizes().value(0), available / 2.0, 1.0);
    // Another account logs in from the first screen.
    mWindow->replaceScreen(new TestScreen(mWindow->log, 1, 0, mWindow.get(), "screen"));
    // The account changes only after the lobby screen has been replaced. Account 6 has no stored
    // share, so the next lobby screen returns to 65 percent and not to the half chosen before.
    HVSettings::setAccountID(6);
    screen = showLobby(2);
    EXPECT_NEAR(screen->splitter()->sizes().value(0), available * 0.65, 1.0);

    // A screen that was never laid out has no height: nothing is applied or
    // stored, and the first real resize restores the share.
    HVSettings::setAccountID(kUser);
    // Lobby 3 is used because nothing has been stored under its splitter key, which the check of
    // the missing entry relies on. The screen has no parent, so the unique_ptr owns it.
    auto hidden = std::make_unique<HVLobbyScreen>(nullptr, "hidden", 3);
    hidden->buildScreen();
    // A height of zero gives no share to compute from, which is the state the next calls must
    // refuse to work with.
    hidden->splitter()->resize(100, 0);
    hidden->setSplitter();
    EXPECT_FALSE(hidden->splitterRestored());
    hidden->storeSplitter();
    // Starts as true so that the read has to set it to false, which proves that the entry is
    // absent and not merely zero.
    bool stored = true;
    HVSettings::instance()->readAccountNumEntry("/lobby3/splitter", 0, &stored);
    EXPECT_FALSE(stored);
    hidden->splitter()->resize(100, 405);
    // Storing right after the first real resize must leave the restored share as it is.
    hidden->storeSplitter();
    EXPECT_TRUE(hidden->splitterRestored());
    // 260 is 65 percent of 400, which is what a handle of 5 pixels leaves of the height of 405.
    EXPECT_EQ(hidden->splitter()->sizes().value(0), 260);
}

// The chat keeps its height when the screen grows or shrinks: the match
// panel takes the whole change.
TEST_F(LobbyScreenViews, TheChatKeepsItsHeightWhenTheScreenIsResized)
{
    HVLobbyScreen* screen = showLobby(2);
    mWindow->show();
    // Showing the window only queues part of the layout work, so the events are processed before
    // the starting heights are read.
    QApplication::processEvents();
    auto* chat = screen->findChild<HVFrameBox*>("chatFrame");
    ASSERT_NE(chat, nullptr);
    const int chatHeight = chat->height();
    const int matchHeight = screen->matchPanel()->height();
    const int splitterHeight = screen->splitter()->height();
    const QSize size = mWindow->size();
    ASSERT_GT(chatHeight, 0);
    // Taller, then back down part of the way.
    for (const int change : {200, 100}) {
        // Both changes count from the original size, not from the step before: the window first
        // grows by 200 and then shrinks by 100, ending 100 above the start.
        mWindow->resize(size.width(), size.height() + change);
        QApplication::processEvents();
        // The growth is measured on the splitter, since its height is what the match panel and the
        // chat share.
        const int grown = screen->splitter()->height() - splitterHeight;
        // Without this check a window that refused to resize would pass the two comparisons below
        // with nothing changed.
        EXPECT_NE(grown, 0) << change;
        EXPECT_EQ(chat->height(), chatHeight) << change;
        EXPECT_EQ(screen->matchPanel()->height(), matchHeight + grown) << change;
    }
}

TEST_F(LobbyScreenViews, TheDecorationGivesWayInCompactModeAndTheChatTakesOverHistory)
{
    HVLobbyScreen* screen = showLobby(2);
    QWidget* decoration = screen->findChild<QWidget*>("cultureElement");
    ASSERT_NE(decoration, nullptr);
    EXPECT_FALSE(decoration->isHidden());
    // The event is sent by hand and the window itself is not resized. The mode follows the size in
    // the event: a height of 650 is compact, 768 is not.
    QResizeEvent compact(QSize(1024, 650), mWindow->size());
    QCoreApplication::sendEvent(mWindow.get(), &compact);
    // If the window had not entered compact mode, the hidden check below would say nothing about
    // the decoration's reaction.
    ASSERT_TRUE(mWindow->isCompactMode());
    EXPECT_TRUE(decoration->isHidden());
    QResizeEvent full(QSize(1024, 768), QSize(1024, 650));
    QCoreApplication::sendEvent(mWindow.get(), &full);
    EXPECT_FALSE(decoration->isHidden());
    // Without flavour panes there is no decoration at all.
    HVSettings::instance()->writeAccountEntry("/prefs/flavorPanes", false);
    // The lobby is shown again because the earlier screen was built while the preference still
    // allowed a decoration.
    EXPECT_EQ(showLobby(2)->findChild<QWidget*>("cultureElement"), nullptr);

    QTextEdit former;
    former.append("Ann: hello");
    former.append("Bob: hi");
    screen = showLobby(2);
    // The former text edit is a separate widget on the stack, so its text must have been taken
    // over into the panel's own document when this returns.
    screen->copyChatHistory(&former);
    EXPECT_TRUE(screen->chatPanel()->chatText()->toPlainText().contains("Bob: hi"));
}

TEST_F(LobbyScreenViews, TheChatPanelShowsParchmentBetweenItsParts)
{
    HVChatPanel* chat = showLobby(2)->chatPanel();
    ASSERT_NE(chat, nullptr);
    // Starts as the whole panel; what remains after the visible parts are cut out is the area the
    // panel has to paint itself.
    QRegion uncovered(chat->rect());
    // Only direct children are taken, because their geometry is in the panel's coordinates. A
    // grandchild's geometry is relative to its own parent and would cut out the wrong place.
    for (QWidget* part : chat->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (part->isVisible())
            uncovered -= part->geometry();
    // An empty region would let the loops below run zero times and pass.
    ASSERT_FALSE(uncovered.isEmpty());
    // The picture is read at widget coordinates, so the loops rely on one image pixel for each
    // widget pixel.
    const QImage image = chat->grab().toImage();
    int pixels = 0;
    // Iterating over a region yields rectangles that do not overlap, so a pixel is looked at once.
    // The bounds are inclusive because bottom() and right() name the last row and column.
    for (const QRect& gap : uncovered)
        for (int y = gap.top(); y <= gap.bottom(); ++y)
            for (int x = gap.left(); x <= gap.right(); ++x, ++pixels)
                ASSERT_EQ(image.pixelColor(x, y), uiskin::kParchment) << x << ", " << y;
    EXPECT_GT(pixels, 0);
}

TEST_F(LobbyScreenViews, TheChatsTutorialLinkLeadsToTheBasicTutorialFromTheBeginnersLobbies)
{
    for (int lobby : {2, 4, 6}) {
        SCOPED_TRACE(lobby);
        // Cleared before the lobby is shown, so a request made merely by showing it would fail the
        // comparison too.
        mWindow->requests.clear();
        HVLobbyScreen* screen = showLobby(lobby);
        // The panel's signal is emitted directly, which checks the screen's connection to it
        // without needing the link in the text.
        emit screen->chatPanel()->goToBasicTutorial();
        // Lobbies 4 and 6 must ask for screen 13 with their own number as the argument; from lobby
        // 2 the signal must lead nowhere.
        const std::vector<std::pair<int, int>> expected =
            lobby == 2 ? std::vector<std::pair<int, int>>{} : std::vector<std::pair<int, int>>{{13, lobby}};
        EXPECT_EQ(mWindow->requests, expected);
    }
}

using LobbyScreenMatches = LobbyScreenTest;

TEST_F(LobbyScreenMatches, TheMatchMenuEnablesWhatTheGroupAllows)
{
    // Match 32 has a player but no options, so the observe item is present and disabled. That
    // differs from a general room, where the item is absent.
    addMatch(32, {})->addMember(kAnn, kPlayerRole);
    // A type of 0 marks a group that exists already, and another value has it added in the loop.
    // Of the added types only 5 and 9 can be joined. Group 0 is the one case that offers neither
    // joining nor information.
    const struct {
        const char* name;
        int group;
        int type;
        bool join;
        bool info;
        int observe;  // -1 absent, else enabled
    } cases[] = {
        {"open match", kOpenMatch, 0, true, true, 1},
        {"started match", kStartedMatch, 0, false, true, 1},
        {"no observers", 32, 0, true, true, 0},
        {"group 0", 0, Lobby::kGeneralRoomType, false, false, -1},
        {"general room", 50, 1, false, true, -1},
        {"type 3", 51, 3, false, true, -1},
        {"type 4", 52, 4, false, true, -1},
        {"type 5", 53, 5, true, true, -1},
        {"type 6", 54, 6, false, true, -1},
        {"type 7", 55, 7, false, true, -1},
        {"type 8", 56, 8, false, true, -1},
        {"type 9", 57, 9, true, true, -1},
        {"type 11", 58, 11, false, true, -1},
    };
    HVLobbyScreen* screen = showLobby(2);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        if (each.type)
            addLobby(each.group, each.type);
        // The caller owns the menu that is returned, so it is held by a unique_ptr and goes at the
        // end of the case.
        std::unique_ptr<HVPopupMenu> menu(screen->buildContextMenu(each.group));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->isItemEnabled(HVLobbyScreen::kJoinItem), each.join);
        EXPECT_EQ(menu->isItemEnabled(HVLobbyScreen::kInfoItem), each.info);
        // A negative index means that the menu has no such item, which is compared with the
        // table's -1 before the enabled state is looked at.
        EXPECT_EQ(menu->indexOf(HVLobbyScreen::kObserveItem) >= 0, each.observe >= 0);
        if (each.observe >= 0) {
            EXPECT_EQ(menu->isItemEnabled(HVLobbyScreen::kObserveItem), each.observe == 1);
        }
    }
    // A group nobody knows yields no menu at all, so callers must expect null.
    EXPECT_EQ(screen->buildContextMenu(99), nullptr);
    // The open match allows joining and observing in the table above, so a disabled item here can
    // come only from the busy window.
    mWindow->setBusy(true);
    std::unique_ptr<HVPopupMenu> busy(screen->buildContextMenu(kOpenMatch));
    EXPECT_FALSE(busy->isItemEnabled(HVLobbyScreen::kJoinItem));
    EXPECT_FALSE(busy->isItemEnabled(HVLobbyScreen::kObserveItem));
    mWindow->setBusy(false);
}

TEST_F(LobbyScreenMatches, ChoosingObserveInTheMenuSendsTheObserverJoin)
{
    HVLobbyScreen* screen = showLobby(2);
    // The menu runs its own event loop inside createContextMenu, so the click has to be queued
    // beforehand. The timer fires once that loop is running and the menu is the active popup.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<HVPopupMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QTest::mouseClick(menu->itemWidget(HVLobbyScreen::kObserveItem), Qt::LeftButton, {}, QPoint(5, 5));
    });
    screen->createContextMenu(kOpenMatch, screen->mapToGlobal(QPoint(50, 50)));
    const auto joins = sent<LobbyCommand_Join>();
    // The command is already there when createContextMenu returns, because the choice is acted on
    // within that call.
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0]->getAccountID(), kUser);
    EXPECT_EQ(joins[0]->getRole(), kObserverRole);
    EXPECT_EQ(joins[0]->getGroupID(), kOpenMatch);
    // The open match asks for no password, and the command then carries an empty string, not a
    // null pointer.
    EXPECT_STREQ(joins[0]->getPassword(), "");
}

// A choice made while the screen goes with its menu is not acted on.
TEST_F(LobbyScreenMatches, AMenuThatOutlivesItsScreenDoesNothing)
{
    showLobby(2);
    // This second screen is not the window's current one, so it can be deleted without disturbing
    // the window. The QPointer turns null when that happens.
    QPointer<HVLobbyScreen> screen = new HVLobbyScreen(mWindow.get(), "otherLobby", 2);
    screen->buildScreen();
    screen->show();
    bool chosen = false;
    QTimer::singleShot(0, [&screen, &chosen] {
        auto* menu = qobject_cast<HVPopupMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        // The item is chosen first and the screen deleted afterwards, both before
        // createContextMenu returns. The code behind the menu's loop therefore has a valid choice
        // but no screen left to act for.
        QTest::mouseClick(menu->itemWidget(HVLobbyScreen::kJoinItem), Qt::LeftButton, {}, QPoint(5, 5));
        chosen = true;
        delete screen.data();
    });
    screen->createContextMenu(kOpenMatch, screen->mapToGlobal(QPoint(50, 50)));
    // Shows that the queued click really ran; a failed assertion in the lambda leaves only the
    // lambda.
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(screen.isNull());
    EXPECT_FALSE(mWindow->isBusy());
    EXPECT_TRUE(mSent.empty());
    // The top-level widgets are searched because the screen is gone and can no longer be asked for
    // its children.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<HVJoinGameDialog*>(widget), nullptr);
}

TEST_F(LobbyScreenMatches, ObservingFollowsTheHostsListsAndTheMatchOptions)
{
    Account* ann = AccountRegistry::instance()->find(kAnn);
    // Option 3 lets observers in and option 1 limits the match to buddies. Property 4115 is the
    // host's list of ignored accounts and 4032 the list of buddies. Two refusals, without option 3
    // and during a tournament, carry no message.
    const struct {
        const char* name;
        IntegerList options;
        bool withHost;
        std::function<void()> prepare;
        bool allowed;
        QString message;
    } cases[] = {
        {"observers allowed", {3}, true, [] {}, true, ""},
        {"no observers", {1}, true, [] {}, false, ""},
        {"ignored by the host", {3}, true,
         [ann] { ann->setProperty(4115, integerListValue({kUser})); }, false, "You are being ignored by Ann."},
        {"buddies only, no player yet", {3, 1}, false, [] {}, true, ""},
        {"buddies only, not a buddy", {3, 1}, true,
         [ann] { ann->setProperty(4032, integerListValue({kBob})); }, false, "This match is for buddies only."},
        {"buddies only, a buddy", {3, 1}, true,
         [ann] { ann->setProperty(4032, integerListValue({kUser})); }, true, ""},
        {"in a tournament", {3}, true, [] { ClientApplication::instance()->setTournamentInfo(12, 1, 0, 0); }, false, ""},
    };
    HVLobbyScreen* screen = showLobby(2);
    // Each case gets a fresh number, 60 to 66, so options and members of an earlier match cannot
    // leak into the next.
    int group = 60;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Ann's account and the client application outlive a case, so both lists and the
        // tournament are reset before the next one is prepared.
        ann->getPropertySet().removeProperty(4115);
        ann->getPropertySet().removeProperty(4032);
        ClientApplication::instance()->setTournamentInfo(0, 0, 0, 0);
        Match* match = addMatch(group, each.options);
        // Without a player there is no host whose list could refuse, which is why the buddies case
        // without one is allowed.
        if (each.withHost)
            match->addMember(kAnn, kPlayerRole);
        each.prepare();
        // With false as the last argument the question is answered without a dialog, even where
        // the refusal has a message.
        EXPECT_EQ(screen->canObserve(group, kUser, false), each.allowed);
        EXPECT_TRUE(shownMessages().isEmpty());
        mSent.clear();
        // The same decision is now acted on: an allowed case sends one join, and a refused one
        // sends none and shows its reason if it has one.
        screen->observeMatch(group);
        EXPECT_EQ(sent<LobbyCommand_Join>().size(), each.allowed ? 1u : 0u);
        EXPECT_EQ(shownMessages(), each.message.isEmpty() ? QStringList() : QStringList{each.message});
        deleteOpenDialogs();
        ++group;
    }
    // The last case leaves the application in a tournament, which would otherwise outlast this
    // loop.
    ClientApplication::instance()->setTournamentInfo(0, 0, 0, 0);
}

TEST_F(LobbyScreenMatches, AProtectedMatchAsksForThePasswordFirst)
{
    // Option 2 protects the match with a password. Match 33 also admits observers through option 3
    // while 34 does not, yet both must ask first; the refusal of 34 comes only after the password
    // was entered.
    addMatch(33, {3, 2})->addMember(kAnn, kPlayerRole);
    addMatch(34, {2})->addMember(kAnn, kPlayerRole);
    HVLobbyScreen* screen = showLobby(2);
    for (int group : {33, 34}) {
        SCOPED_TRACE(group);
        mSent.clear();
        screen->observeMatch(group);
        auto* dialog = screen->findChild<HVPasswordObserveDialog*>("passDialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->passwordEdit()->echoMode(), QLineEdit::Password);
        // The angle brackets show that the password travels as typed and is not treated as markup.
        QTest::keyClicks(dialog->passwordEdit(), "s<e>cret");
        QTest::keyClick(dialog->passwordEdit(), Qt::Key_Return);
        // The dialog is deleted through the event loop, so the pending deletion has to run before
        // the search below can come back empty.
        flushDeletes();
        EXPECT_EQ(screen->findChild<HVPasswordObserveDialog*>("passDialog"), nullptr);
        const auto joins = sent<LobbyCommand_Join>();
        ASSERT_EQ(joins.size(), group == 33 ? 1u : 0u);
        if (!joins.empty()) {
            EXPECT_EQ(joins[0]->getRole(), kObserverRole);
            EXPECT_STREQ(joins[0]->getPassword(), "s<e>cret");
        }
    }
    // Cancel sends nothing.
    mSent.clear();
    screen->observeMatch(33);
    auto* dialog = screen->findChild<HVPasswordObserveDialog*>("passDialog");
    ASSERT_NE(dialog, nullptr);
    // The left button is Cancel here; Return in the line edit was the way that sent the password.
    QTest::mouseClick(button(*dialog, "leftbutton"), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(mSent.empty());
    // A vanished match shows the restart message.
    screen->observeMatch(99);
    EXPECT_EQ(shownMessages(), QStringList{"An error occurred while trying to observe this match. You should "
                                           "restart your client and log back in."});
}

TEST_F(LobbyScreenMatches, JoiningOpensOneJoinDialogAndRefusesStartedMatches)
{
    HVLobbyScreen* screen = showLobby(2);
    // The second argument decides whether a refusal is explained: the same started match is silent
    // with false and shows its message with true.
    screen->joinMatch(kStartedMatch, false);
    EXPECT_TRUE(shownMessages().isEmpty());
    screen->joinMatch(kStartedMatch, true);
    EXPECT_EQ(shownMessages(), QStringList{"The match has already started."});
    deleteOpenDialogs();
    // An unknown group shows no dialog even when errors are asked for.
    screen->joinMatch(99, true);
    EXPECT_TRUE(shownMessages().isEmpty());

    screen->joinMatchWithErrorText(kOpenMatch);
    auto* dialog = screen->findChild<HVJoinGameDialog*>("joinGameDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->matchID(), kOpenMatch);
    EXPECT_EQ(dialog->lobbyID(), 2);
    // The dialog is a window of its own, so its position is in global coordinates and the screen's
    // offset of 193, 100 has to be mapped.
    EXPECT_EQ(dialog->pos(), screen->mapToGlobal(QPoint(193, 100)));
    EXPECT_TRUE(mWindow->isBusy());
    // The first dialog has made the window busy, and a second attempt must leave it as the single
    // one.
    screen->joinMatch(kOpenMatch, true);
    EXPECT_EQ(screen->findChildren<HVJoinGameDialog*>().size(), 1);
    // The busy state is tied to the dialog's life: deleting it, without pressing a button, has to
    // release the window.
    delete dialog;
    EXPECT_FALSE(mWindow->isBusy());
}

// The sprite's buttons observe, join with errors shown and inform; a click
// on the sprite joins without errors.
TEST_F(LobbyScreenMatches, TheSpritesButtonsObserveJoinOrInformAndAClickJoinsQuietly)
{
    HVLobbyScreen* screen = showLobby(2);
    // An information dialog is recognised by its infoLabel child, as it shares its class with the
    // message dialogs. Each match adds 1 to the count.
    const auto infoDialogs = [screen] {
        int count = 0;
        for (const HVGenericDialog* dialog : screen->findChildren<HVGenericDialog*>())
            count += dialog->findChild<HVLabel*>("infoLabel") != nullptr;
        return count;
    };
    const struct {
        const char* name;
        int match;
        int button;
        size_t observerJoins;
        QStringList messages;
        int infoDialogs;
        std::string warning;
    } cases[] = {
        {"observe", kOpenMatch, HVLobbyScreen::kObserveButton, 1, {}, 0, ""},
        {"join a started match", kStartedMatch, HVLobbyScreen::kJoinButton, 0, {"The match has already started."}, 0,
         ""},
        {"information", kOpenMatch, HVLobbyScreen::kInfoButton, 0, {}, 1, ""},
        {"another button", kOpenMatch, 7, 0, {}, 0, "unknown button id: 30 7"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        mSent.clear();
        // The capture belongs to one case, so a warning logged by an earlier button cannot satisfy
        // a later one.
        MessageCapture log;
        screen->canvasButtonPressed(each.match, each.button);
        EXPECT_EQ(sent<LobbyCommand_Join>().size(), each.observerJoins);
        // For cases that send nothing this loop does not run; the count above covers them.
        for (const LobbyCommand_Join* join : sent<LobbyCommand_Join>())
            EXPECT_EQ(join->getRole(), kObserverRole);
        // The started match shows that the join button reports errors, in contrast to the click on
        // the sprite further down.
        EXPECT_EQ(shownMessages(), each.messages);
        EXPECT_EQ(infoDialogs(), each.infoDialogs);
        if (!each.warning.empty()) {
            EXPECT_TRUE(log.contains(each.warning));
        }
        // Dialogs left open would be counted again as messages or information in the next case.
        deleteOpenDialogs();
    }
    // The same started match that gave a message through the join button stays silent when its
    // sprite is clicked.
    screen->canvasElementClicked(kStartedMatch);
    EXPECT_TRUE(shownMessages().isEmpty());
    screen->canvasElementClicked(kOpenMatch);
    auto* join = screen->findChild<HVJoinGameDialog*>("joinGameDialog");
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->matchID(), kOpenMatch);
    delete join;
}

// A group that is gone is logged, the kinds no one joins stop without a
// word, and the group's own refusal is shown whenever it has a reason.
TEST_F(LobbyScreenMatches, JoiningStopsAtAMissingGroupAnUnjoinableKindOrTheGroupsRefusal)
{
    // Types 6, 7, 8 and 11 are kinds whose join item is disabled in the match menu; here the join
    // is called directly, past that menu.
    for (const auto& [group, type] : {std::pair{56, 6}, {57, 7}, {58, 8}, {59, 11}})
        addLobby(group, type);
    // Ann hosts for her buddies, and the user is none.
    addMatch(60, {Lobby::kBuddiesOnlyOption})->addMember(kAnn, kPlayerRole);
    HVLobbyScreen* screen = showLobby(2);
    const auto joinDialogs = [screen] { return screen->findChildren<HVJoinGameDialog*>().size(); };
    {
        // The block ends the capture before the cases that follow.
        MessageCapture log;
        screen->joinMatch(99, true);
        EXPECT_TRUE(log.contains("Couldn't get lobby for joinMatch! 99"));
    }
    for (int group : {56, 57, 58, 59}) {
        SCOPED_TRACE(group);
        screen->joinMatch(group, true);
        EXPECT_TRUE(shownMessages().isEmpty());
        EXPECT_EQ(joinDialogs(), 0);
    }
    // Unlike the started match, this refusal is shown with either value, so showErrors does not
    // silence a reason that comes from the group.
    for (bool showErrors : {false, true}) {
        SCOPED_TRACE(showErrors);
        screen->joinMatch(60, showErrors);
        EXPECT_EQ(shownMessages(), QStringList{"This match is for buddies only."});
        EXPECT_EQ(joinDialogs(), 0);
        deleteOpenDialogs();
    }
    // Without a current account the refusal has no reason: nothing shows.
    ClientApplication::instance()->clearCurrentAccount();
    screen->joinMatch(kOpenMatch, true);
    EXPECT_TRUE(shownMessages().isEmpty());
    EXPECT_EQ(joinDialogs(), 0);
    // A refused join must not leave the window busy, or later joins and observer requests would be
    // blocked.
    EXPECT_FALSE(mWindow->isBusy());
    // The application is a singleton, so the account is put back after the check without one.
    ClientApplication::instance()->setCurrentAccount(kUser);
}

using LobbyScreenTrades = LobbyScreenTest;

TEST_F(LobbyScreenTrades, AnInvitationAsksAndAnswersWithTheSession)
{
    showLobby(2);
    const struct {
        const char* name;
        const char* button;
        const char* command;
    } cases[] = {{"yes", "rightbutton", "TradeCommand_AcceptTradeRequest"},
                 {"no", "leftbutton", "TradeCommand_CancelTradeRequest"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Both cases use session 70, so the commands and passed-on actions of the first must be
        // gone before the second is delivered.
        mSent.clear();
        mPassedOn.types.clear();
        // An action of type 33 carries the session, the founder and the invited account. With the
        // user in last place it is an invitation to him.
        const auto invite = makeAction(33, 70, kZed, kUser);
        deliver(*invite);
        // The invitation is consumed by the handler and does not travel on to the sink behind it.
        EXPECT_TRUE(mPassedOn.types.empty());
        HVGenericDialog* dialog = mWindow->tradeDialog(70);
        ASSERT_NE(dialog, nullptr);
        // The angle brackets in the partner's name are expected in escaped form, since rich text
        // would take the bare name for a tag and drop it.
        EXPECT_EQ(shownMessages(),
                  QStringList{"&lt;Zed&gt; has invited you to a trade session.  Would you like to join?"});
        QTest::mouseClick(button(*dialog, each.button), Qt::LeftButton, {}, QPoint(4, 4));
        ASSERT_EQ(sentClassNames(), std::vector<std::string>{each.command});
        // The cast relies on the class name checked just above, which is why that check is an
        // assertion.
        EXPECT_EQ(static_cast<const TradeCommand*>(mSent[0].get())->getTradeSessionID(), 70);
        // The service's answer closes the question.
        const auto closed = makeAction(35, 70, kZed, true);
        // The question stays registered until this action arrives; pressing a button sends the
        // command but does not settle the session.
        deliver(*closed);
        flushDeletes();
        EXPECT_TRUE(shownMessages().isEmpty());
        EXPECT_EQ(mWindow->tradeDialog(70), nullptr);
    }
}

TEST_F(LobbyScreenTrades, OwnRequestsWaitAndTheServiceClosesOrOpensTheTrade)
{
    showLobby(2);
    // The same type 33 with the user in the founder's place is his own request, so a waiting
    // message appears and no question.
    const auto own = makeAction(33, 71, kUser, kAnn);
    deliver(*own);
    ASSERT_NE(mWindow->tradeDialog(71), nullptr);
    EXPECT_EQ(shownMessages(), QStringList{"Please wait while Ann considers your trade request"});
    EXPECT_EQ(mWindow->tradePartner(71), kAnn);
    // A cancel that does not end the session closes the question only.
    const auto closeOnly = makeAction(35, 71, kAnn, false);
    // The last field of type 35 tells whether the session ends. With false the dialog closes but
    // the partner remains known.
    deliver(*closeOnly);
    flushDeletes();
    EXPECT_TRUE(shownMessages().isEmpty());
    EXPECT_EQ(mWindow->tradePartner(71), kAnn);
    // Session 71 is opened again under the same number, so that the ending cancel also has a
    // dialog to close.
    const auto own2 = makeAction(33, 71, kUser, kAnn);
    deliver(*own2);
    ASSERT_NE(mWindow->tradeDialog(71), nullptr);
    const auto cancel = makeAction(35, 71, kAnn, true);
    deliver(*cancel);
    flushDeletes();
    EXPECT_TRUE(shownMessages().isEmpty());
    EXPECT_EQ(mWindow->tradePartner(71), -1) << "the ended session is forgotten";

    // The founder is called to the trade its partner accepted; the accepter
    // asked for it.
    mWindow->attentions.clear();
    // Type 34 carries the session, the founder, the accepter and the trade's lobby. Here the user
    // founded session 72 and Ann accepted it.
    const auto accepted = makeAction(34, 72, kUser, kAnn, 300);
    deliver(*accepted);
    // Both sides are sent to screen 6 with the lobby from the action as its argument, here 300.
    EXPECT_EQ(mWindow->requests.back(), std::make_pair(6, 300));
    // The partner is the other side as seen from the user: Ann here, and Bob in session 73, where
    // Bob is the founder as well.
    EXPECT_EQ(mWindow->tradePartner(72), kAnn);
    EXPECT_EQ(mWindow->tradeFounder(72), kUser);
    EXPECT_EQ(mWindow->attentions, std::vector<int>{2});
    const auto acceptedByMe = makeAction(34, 73, kBob, kUser, 301);
    deliver(*acceptedByMe);
    EXPECT_EQ(mWindow->requests.back(), std::make_pair(6, 301));
    EXPECT_EQ(mWindow->tradePartner(73), kBob);
    EXPECT_EQ(mWindow->tradeFounder(73), kBob);
    // Still the single entry from session 72, so accepting a trade oneself adds no call for
    // attention.
    EXPECT_EQ(mWindow->attentions, std::vector<int>{2});

    for (bool allowed : {true, false}) {
        // Type 90 sets one account's right within a session. Both values are delivered in turn, so
        // the second has to replace the first.
        const auto allowing = makeAction(90, 73, kBob, allowed);
        deliver(*allowing);
        EXPECT_EQ(mWindow->isTradeAllowed(73, kBob), allowed);
    }

    // The waiting user's Cancel withdraws the request.
    mSent.clear();
    const auto withdrawn = makeAction(33, 74, kUser, kBob);
    deliver(*withdrawn);
    HVGenericDialog* waiting = mWindow->tradeDialog(74);
    ASSERT_NE(waiting, nullptr);
    // The waiting dialog has its Cancel on the left, and it sends the same command as declining an
    // invitation does.
    QTest::mouseClick(button(*waiting, "leftbutton"), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_EQ(sentClassNames(), std::vector<std::string>{"TradeCommand_CancelTradeRequest"});
    EXPECT_EQ(static_cast<const TradeCommand*>(mSent[0].get())->getTradeSessionID(), 74);
}

TEST_F(LobbyScreenTrades, AConventionGuestDeclinesAtOnceAndBadlyShapedActionsAreDropped)
{
    showLobby(2);
    const auto invite = makeAction(33, 73, kZed, kUser);
    Account* me = AccountRegistry::instance()->findOrCreate(kUser);
    ValueData groups;
    // The value must become a string list before the list inside it can be filled.
    groups.ensureStringList();
    groups.getValueAsStringList().push_back("ConventionGuest");
    me->setProperty(Account::kGroupNamesKey, groups);
    deliver(*invite);
    // The guest's refusal goes out without a question, so there is a command but no dialog for the
    // session.
    EXPECT_EQ(sentClassNames(), std::vector<std::string>{"TradeCommand_CancelTradeRequest"});
    EXPECT_EQ(mWindow->tradeDialog(73), nullptr);

    mSent.clear();
    mPassedOn.types.clear();
    // The four have the right types but wrong fields: a word where an account number belongs, an
    // acceptance without accepter and lobby, a cancel with nothing but its session, and a number
    // where the right should be a boolean.
    for (const auto& action : {makeAction(33, 74, "seven", kUser), makeAction(34, 75, kUser), makeAction(35, 76),
                               makeAction(90, 77, kAnn, 1)}) {
        SCOPED_TRACE(action->getType());
        deliver(*action);
    }
    // A malformed trade action still counts as handled: it is dropped here and not handed to the
    // sink.
    EXPECT_TRUE(mPassedOn.types.empty());
    EXPECT_TRUE(mSent.empty());
    EXPECT_TRUE(shownMessages().isEmpty());
    // Other actions pass on.
    const auto other = makeAction(15, 1);
    deliver(*other);
    // Type 15 is none of the trade types, so it must reach the sink. This also shows that the
    // empty lists above are not due to a sink that records nothing.
    EXPECT_FALSE(mPassedOn.types.empty());
}

} // namespace
