/*
 * Feeds display actions to the main window and compares all the observable results with what each
 * type should lead to. The fixture registers a set of lobbies with the lobby service, then hooks
 * recorders to the window and those lobbies; observe() empties the recorders, delivers one action
 * and turns signals, commands, new dialogs, screen requests and passed-on actions into a list of
 * strings. Two tables run through that path, while other tests follow state that lasts over
 * several actions, such as the progress dialog and the tournament queue. The last tests send
 * actions with too few, mistyped or random arguments, which must be logged and dropped.
 */
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/kernel/hvsettings.h"
#include "common/lobby/lobby.h"
#include "common/lobby/match.h"
#include "common/networking/lobby_command/lobbycommand_changestatus.h"
#include "common/networking/lobby_command/lobbycommand_join.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvgenericdialog.h"
#include "common/ui/hvjointournamentdialog.h"
#include "common/ui/hvprogressdialog.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtextedit.h"
#include "testsupport/messagecapture.h"
#include "uifixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace {

// The user of the dispatch tests.
constexpr int kUserId = 42;
constexpr int kOtherId = 7;

// The lobbies the dispatch finds: the general lobby, a room, a draft, a
// sealed event, a tournament lobby, a tournament queue and two matches, one
// of them started.
class DispatchTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        HVSettings::setAccountID(kUserId);
        // The angle brackets are there for the escaping: the name has to come out as "&lt;Zed&gt;"
        // in the lobby text.
        AccountRegistry::instance()->findOrCreate(kOtherId)->setName("<Zed>");
        // Lobbies 1 and 8 share a type, yet joining 1 asks for screen 2 and joining 8 for screen
        // 3, so the type alone does not settle the screen.
        addLobby(1, Lobby::kGeneralRoomType);
        addLobby(8, Lobby::kGeneralRoomType);
        // Three lobbies of one type differ in their sub-state: joining with 2 leads to screen 8,
        // with 4 to screen 9, and with 5 to nothing visible.
        addLobby(20, 7)->setSubState(2);
        addLobby(21, 7)->setSubState(4);
        addLobby(22, 7)->setSubState(5);
        addLobby(23, Lobby::kLastTournamentType)->setSubState(3);
        addLobby(24, Lobby::kFirstTournamentType);
        addLobby(25, Lobby::kTournamentKindType);
        // The user is an observer here before the join arrives. The join then shows nothing,
        // although the lobby is still entered.
        addLobby(26, 7)->addMember(kUserId, kObserverRole);
        // The two matches are alike except that 31 has started. Joining 30 therefore opens the
        // launch dialog and sends a status, while joining 31 does neither.
        for (int group : {30, 31}) {
            auto match = std::make_unique<Match>();
            match->setGroupID(group);
            match->setLobbyType(Lobby::kMatchType);
            match->addMember(kOtherId, kPlayerRole);
            match->addMember(kUserId, kPlayerRole);
            match->setStarted(group == 31);
            // The service is handed a plain pointer; mLobbies keeps the ownership, so the match
            // has to stay there for as long as the service may look it up.
            LobbyService::instance()->addLobby(match.get());
            mLobbies.push_back(std::move(match));
        }
        // The window starts before the recorders are connected, so the signals of its start are
        // not recorded. All lobbies above must exist by the time of watch(), which connects to
        // those in mLobbies at that moment.
        mWindow->start();
        watch();
    }
    void TearDown() override
    {
        mLobbies.clear();
        UiTest::TearDown();
    }

    // The returned pointer is borrowed from mLobbies. It stays valid when the vector grows,
    // because the lobbies live on the heap and only their owners move.
    Lobby* addLobby(int group, int type)
    {
        auto lobby = std::make_unique<Lobby>();
        lobby->setGroupID(group);
        lobby->setLobbyType(type);
        LobbyService::instance()->addLobby(lobby.get());
        mLobbies.push_back(std::move(lobby));
        return mLobbies.back().get();
    }

    // What the window does shows in the observations: its signals, the
    // lobbies' texts, the match's ready signal.
    void watch()
    {
        HVMainWindow* window = mWindow.get();
        connect(window, &HVMainWindow::addParticipant, "addParticipant");
        connect(window, &HVMainWindow::removeParticipant, "removeParticipant");
        QObject::connect(window, &HVMainWindow::changeLobbyStatus, [this](int first, int second, bool flag) {
            mSeen.push_back(QString("changeLobbyStatus %1 %2 %3").arg(first).arg(second).arg(flag).toStdString());
        });
        QObject::connect(window, &HVMainWindow::removeInstances, [this](const InstanceIDList& instances) {
            mSeen.push_back("removeInstances " + std::to_string(instances.size()));
        });
        QObject::connect(window, &HVMainWindow::updateTournamentTimer, [this](int id, int group, int round, int s) {
            mSeen.push_back(QString("updateTournamentTimer %1 %2 %3 %4").arg(id).arg(group).arg(round).arg(s)
                                .toStdString());
        });
        for (const auto& lobby : mLobbies) {
            // Group and text are recorded, the other three numbers are ignored.
            QObject::connect(lobby.get(), &Lobby::receiveText, [this](int group, int, const QString& text, int, int) {
                // The text is filled in last, so a "%2" inside it survives: "Ann %2 waits for
                // Zed." is recorded as it stands and not taken for a placeholder.
                mSeen.push_back(QString("text %1 %2").arg(group).arg(text).toStdString());
            });
            // Only matches have the ready signal, so the other lobbies are skipped here.
            if (auto* match = qobject_cast<Match*>(lobby.get())) {
                QObject::connect(match, &Match::receiveReady, [this](int account, bool ready) {
                    mSeen.push_back(QString("ready %1 %2").arg(account).arg(ready).toStdString());
                });
            }
        }
    }
    // Serves the signals that carry two integers. The lambda keeps the pointer to the name, not a
    // copy, so callers have to pass a string literal or something else that outlives the
    // connection.
    template <class Signal>
    void connect(HVMainWindow* window, Signal signal, const char* name)
    {
        QObject::connect(window, signal, [this, name](int first, int second) {
            mSeen.push_back(QString("%1 %2 %3").arg(name).arg(first).arg(second).toStdString());
        });
    }

    // A command by its class and, for the joins and statuses the window
    // sends, the account and what it asks for.
    static std::string described(const NetworkCommand& command)
    {
        // A join reads "LobbyCommand_Join 42 group 1 role 1" and a status
        // "LobbyCommand_ChangeStatus 42 status 4"; a command of another class shows by its class
        // name alone.
        std::string text = command.getClassName();
        if (const auto* join = dynamic_cast<const LobbyCommand_Join*>(&command))
            text += " " + std::to_string(join->getAccountID()) + " group " + std::to_string(join->getGroupID()) +
                    " role " + std::to_string(join->getRole());
        if (const auto* status = dynamic_cast<const LobbyCommand_ChangeStatus*>(&command))
            text += " " + std::to_string(status->getAccountID()) + " status " + std::to_string(status->getStatus());
        return text;
    }

    // Everything the action led to, in order, then the dialogs it opened
    // by title and the screen requests it made.
    std::vector<std::string> observe(DisplayAction& action)
    {
        // All four recorders are emptied first, so the result belongs to this one action even when
        // a test delivers many to the same window.
        mSeen.clear();
        mSent.clear();
        mWindow->requests.clear();
        mPassedOn.types.clear();
        // Dialogs left open by earlier actions are in this snapshot and so are not reported again.
        const QList<QWidget*> before = QApplication::topLevelWidgets();
        deliver(action);
        // The entries are grouped by kind: signals first, then commands, dialogs and screens. The
        // order within signals or commands is real, but the list does not tell whether a command
        // went out before or after a signal.
        std::vector<std::string> seen = mSeen;
        for (const auto& command : mSent)
            seen.push_back(described(*command));
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<HVGenericDialog*>(widget);
            if (dialog && !before.contains(widget) && dialog->isVisible()) {
                // The suffix tells a dialog that holds a text edit from one that does not: action
                // 9 gives "dialog Error in a view", action 19 just "dialog Error".
                const bool view = dialog->findChild<HVTextEdit*>() != nullptr;
                const QString title = dialog->dialogTitle();
                // A dialog without a title goes by its class, which is how the progress dialog
                // appears as "dialog HVProgressDialog".
                const QString shown = title.isEmpty() ? dialog->metaObject()->className() : title;
                seen.push_back("dialog " + shown.toStdString() + (view ? " in a view" : ""));
            }
        }
        for (const auto& [screen, argument] : mWindow->requests)
            seen.push_back("screen " + std::to_string(screen) + ":" + std::to_string(argument));
        // Reported once, however many actions reached the sink.
        if (!mPassedOn.types.empty())
            seen.push_back("passed on");
        return seen;
    }

    std::vector<std::unique_ptr<Lobby>> mLobbies;
    std::vector<std::string> mSeen;
};

TEST_F(DispatchTest, EachTypeLeadsToItsDialogSignalCommandOrScreenAndOthersPassOn)
{
    using Strings = std::vector<std::string>;
    const InstanceIDList instances(2);
    // The rows run in order on one window, so a dialog or a joined lobby of one row is still there
    // for the next. Unknown lobbies, such as 99 for a text or 77 for a join, give an empty list.
    // When account 7 joins match 30 only that account is announced; when the user joins it, both
    // members are, 7 and then 42, before the status and the dialog.
    const struct {
        // A function instead of a ready action, so that each action is made only when its row is
        // reached.
        std::function<std::unique_ptr<DisplayAction>()> action;
        // Compared whole, so an extra signal, command or dialog fails the row just as an absent
        // one does.
        Strings seen;
    } cases[] = {
        {[] { return makeAction(2, 8, 5, kOtherId, 3); },
         {"text 8 <info>&lt;Zed&gt; has lost their connection, please wait for them to reconnect. (3 minute(s) "
          "remaining)</info>"}},
        {[] { return makeAction(97, 8, "Welcome, %1.", "pilot <b>"); },
         {"text 8 <info>Welcome, pilot &lt;b&gt;.</info>"}},
        {[] { return makeAction(97, 8, "%1 waits for %2.", "Ann %2", "Zed"); },
         {"text 8 <info>Ann %2 waits for Zed.</info>"}},
        {[] { return makeAction(2, 99, 17); }, {}},
        {[] { return makeAction(3, 0, 1); }, {"LobbyCommand_Join 42 group 1 role 1"}},
        {[] { return makeAction(3, 0, 2); }, {}},
        {[] { return makeAction(5, 30, kOtherId); }, {"addParticipant 7 30"}},
        {[] { return makeAction(5, 1, kUserId); }, {"addParticipant 42 1", "screen 2:0"}},
        {[] { return makeAction(5, 8, kUserId); }, {"addParticipant 42 8", "screen 3:8"}},
        {[] { return makeAction(5, 20, kUserId); }, {"addParticipant 42 20", "screen 8:20"}},
        {[] { return makeAction(5, 21, kUserId); }, {"addParticipant 42 21", "screen 9:21"}},
        {[] { return makeAction(5, 22, kUserId); }, {}},
        {[] { return makeAction(5, 23, kUserId); }, {"addParticipant 42 23", "screen 9:23"}},
        {[] { return makeAction(5, 24, kUserId); }, {}},
        {[] { return makeAction(5, 26, kUserId); }, {}},
        {[] { return makeAction(5, 25, kUserId); },
         {"addParticipant 42 25", "LobbyCommand_ChangeStatus 42 status 4", "dialog Tournament in a view"}},
        {[] { return makeAction(5, 30, kUserId); },
         {"addParticipant 7 30", "addParticipant 42 30", "LobbyCommand_ChangeStatus 42 status 4",
          "dialog Game Launch in a view"}},
        {[] { return makeAction(5, 31, kUserId); }, {}},
        {[] { return makeAction(5, 77, kUserId); }, {}},
        {[] { return makeAction(56, 30, IntegerList{kOtherId, 9}); }, {"addParticipant 7 30", "addParticipant 9 30"}},
        {[] { return makeAction(56, 30, IntegerList{}); }, {}},
        {[] { return makeAction(6, 30, kOtherId); }, {"removeParticipant 7 30"}},
        {[] { return makeAction(9, "bad deck"); }, {"dialog Error in a view"}},
        {[] { return makeAction(10); }, {}},
        {[] { return makeAction(63); }, {}},
        {[] { return makeAction(91); }, {}},
        {[] { return makeAction(17, 55); }, {"screen 12:55"}},
        {[] { return makeAction(19); }, {"dialog Error"}},
        {[] { return makeAction(20, 24, false); }, {"dialog Error in a view"}},
        {[] { return makeAction(23); }, {"dialog Error"}},
        {[] { return makeAction(24, "maintenance at noon"); }, {"dialog System Message"}},
        {[] { return makeAction(25, 4, 5, true); }, {"changeLobbyStatus 4 5 1"}},
        {[] { return makeAction(26, 0, 30); }, {"dialog Error in a view"}},
        {[] { return makeAction(27, 0, 0, 5); }, {"dialog HVProgressDialog"}},
        {[&] { return makeAction(31, instances); }, {"removeInstances 2"}},
        {[] { return makeAction(70, 8); }, {"screen 3:8"}},
        {[] { return makeAction(76, 3, 25, 2, 600); }, {"updateTournamentTimer 3 25 2 600"}},
        {[] { return makeAction(77, 3, 25, 2, 540); }, {"updateTournamentTimer 3 25 2 540"}},
        {[] { return makeAction(86, 21); }, {"dialog Error in a view"}},
        {[] { return makeAction(122, kOtherId, 30, true); }, {"ready 7 1"}},
        {[] { return makeAction(122, kOtherId, 77, true); }, {}},
        {[] { return makeAction(14, 1); }, {"passed on"}},
        {[] { return makeAction(1000); }, {"passed on"}},
    };
    for (const auto& each : cases) {
        const std::unique_ptr<DisplayAction> action = each.action();
        SCOPED_TRACE(action->getType());
        EXPECT_EQ(observe(*action), each.seen);
    }
    // The match's start closed its dialog.
    flushDeletes();
    EXPECT_EQ(mWindow->findChild<QWidget*>("matchDialog"), nullptr);
    // Going to the lobby already shown changes nothing.
    HVChangeScreenEvent::send(3, 8);
    const auto again = makeAction(70, 8);
    EXPECT_EQ(observe(*again), Strings{});
}

// The lobbies the user's own joining enters: every one the window takes the
// user into but the rooms, whose screens enter them, and the tutorial and
// league rooms, which show nothing.
TEST_F(DispatchTest, TheUserJoiningEntersTheLobbiesTheScreensDoNot)
{
    // Added after watch(), so texts to these two lobbies would not be recorded. The rows below
    // need only the window's signals.
    addLobby(40, 4);
    addLobby(41, Lobby::kLeagueKindType);
    const struct {
        int group;
        // Whether the lobby service lists the group as joined after the action.
        bool entered;
        std::vector<std::string> seen;
    } cases[] = {
        {1, false, {"addParticipant 42 1", "screen 2:0"}},
        {8, false, {"addParticipant 42 8", "screen 3:8"}},
        {40, false, {"addParticipant 42 40"}},
        {41, false, {"addParticipant 42 41"}},
        {20, true, {"addParticipant 42 20", "screen 8:20"}},
        {22, true, {}},
        {23, true, {"addParticipant 42 23", "screen 9:23"}},
        {24, true, {}},
        {26, true, {}},
        {31, true, {}},
    };
    LobbyService* service = LobbyService::instance();
    const auto joined = [service](int group) {
        const std::vector<int32_t>& lobbies = service->getJoinedLobbies();
        return std::find(lobbies.begin(), lobbies.end(), group) != lobbies.end();
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.group);
        // The lobby must not be joined beforehand, or the check after the action would prove
        // nothing about this join.
        ASSERT_FALSE(joined(each.group));
        const auto action = makeAction(5, each.group, kUserId);
        EXPECT_EQ(observe(*action), each.seen);
        EXPECT_EQ(joined(each.group), each.entered);
    }
    // A match joined while no screen is current opens no dialog, but the
    // user is still making a match in it.
    HVScreen* screen = mWindow->takeCurrentScreen();
    const auto match = makeAction(5, 30, kUserId);
    // With a screen the same action also announces 7 and 42 and opens the launch dialog. Here the
    // status command is all that is left.
    EXPECT_EQ(observe(*match), std::vector<std::string>{"LobbyCommand_ChangeStatus 42 status 4"});
    mWindow->putBackScreen(screen);
    EXPECT_TRUE(joined(30));
    EXPECT_EQ(mWindow->findChild<QWidget*>("matchDialog"), nullptr);
}

TEST_F(DispatchTest, TheJoinDialogOfATournamentQueueIsTheTournamentOne)
{
    const struct {
        int group;
        bool tournament;
    } cases[] = {{25, true}, {30, false}, {8, false}, {99, false}};
    // Lobby 99 is not registered, and such a number gets the plain join dialog just as a match or
    // a room does.
    for (const auto& each : cases) {
        // The pointer owns the dialog although the window is its parent. Deleting a Qt child takes
        // it off its parent's list, so the window does not delete it a second time.
        std::unique_ptr<HVCreateGameDialog> dialog(
            mWindow->createJoinDialog(mWindow.get(), "joinGameDialog", each.group));
        auto* join = qobject_cast<HVJoinGameDialog*>(dialog.get());
        ASSERT_NE(join, nullptr) << each.group;
        EXPECT_EQ(qobject_cast<HVJoinTournamentDialog*>(join) != nullptr, each.tournament) << each.group;
        EXPECT_EQ(join->matchID(), each.group);
        EXPECT_EQ(join->objectName(), "joinGameDialog");
        EXPECT_EQ(join->dialogTitle(), "Join Game");
        EXPECT_EQ(join->width(), HVJoinGameDialog::kWidth);
    }
}

TEST_F(DispatchTest, OneProgressDialogAtATimeFollowsTheSynchronisation)
{
    const auto start = makeAction(27, 0, 0, 10);
    deliver(*start);
    // The guarded pointer turns null when the dialog is deleted, which lets the test notice the
    // replacement without touching a dead object.
    QPointer<HVProgressDialog> first = mWindow->progressDialog();
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->progressLabel()->text(), "Please wait while your collection is synchronized with the server.");
    EXPECT_EQ(first->progressBar()->maximum(), 10);
    const auto step = makeAction(28, 0, 3);
    deliver(*step);
    deliver(*step);
    // Steps add up: two steps of 3 make 6 of the maximum of 10.
    EXPECT_EQ(first->progress(), 6);
    // A second synchronisation replaces the first dialog.
    deliver(*start);
    // The replaced dialog is deleted later, not at once, so the pending deletions have to run
    // before the pointer is checked.
    flushDeletes();
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(mWindow->progressDialog(), nullptr);
    // Zero rather than 6 shows that the new dialog does not take over the count of the old one.
    EXPECT_EQ(mWindow->progressDialog()->progress(), 0);
    mWindow->closeProgress();
    flushDeletes();
    // Counting the children also catches a replaced dialog that was merely hidden.
    EXPECT_EQ(mWindow->findChildren<HVProgressDialog*>().size(), 0);
    // Steps without a dialog change nothing.
    EXPECT_EQ(observe(*step), std::vector<std::string>{});
}

TEST_F(DispatchTest, InATournamentQueueTheScreenAsksBeforeItIsLeft)
{
    const auto queue = makeAction(5, 25, kUserId);
    deliver(*queue);
    HVScreen* screen = mWindow->currentScreen();
    ASSERT_NE(screen->findChild<QWidget*>("tourneyDialog"), nullptr);
    QString asked;
    // canLeave() waits for the answer to its own question, so the click must be scheduled before
    // the call. The timer fires once the warning's event loop runs and presses its left button,
    // the answer that stays.
    QTimer::singleShot(0, screen, [&] {
        for (HVGenericDialog* dialog : screen->findChildren<HVGenericDialog*>()) {
            if (dialog->dialogTitle() != "Warning")
                continue;
            asked = dialog->dialogTitle();
            QTest::mouseClick(dialog->findChild<QWidget*>("leftbutton"), Qt::LeftButton, {}, QPoint(4, 4));
        }
    });
    EXPECT_FALSE(screen->canLeave());
    EXPECT_EQ(asked, "Warning");
    // Without the queue nothing is at stake.
    mWindow->closeDialog();
    // No click is scheduled this time, so a question asked here would be left waiting for an
    // answer.
    EXPECT_TRUE(screen->canLeave());
}

// A queue joined while no screen is current still opens its dialog, on the
// window, and the dialog's end clears the busy state.
TEST_F(DispatchTest, AQueueJoinedBetweenScreensOpensItsDialogOnTheWindow)
{
    HVScreen* screen = mWindow->takeCurrentScreen();
    const auto queue = makeAction(5, 25, kUserId);
    deliver(*queue);
    mWindow->putBackScreen(screen);
    // The dialog stays with the window; giving the screen back does not move it there.
    EXPECT_EQ(screen->findChild<QWidget*>("tourneyDialog"), nullptr);
    QPointer<QWidget> dialog = mWindow->findChild<QWidget*>("tourneyDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), mWindow.get());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(mWindow->isBusy());
    EXPECT_EQ(mWindow->tournamentQueueLobby(), 25);
    // Deleted directly instead of through a delayed deletion, so the busy flag and the queue's
    // lobby have to be cleared by the time the delete returns.
    delete dialog.data();
    EXPECT_FALSE(mWindow->isBusy());
    EXPECT_EQ(mWindow->tournamentQueueLobby(), 0);
}

// Waiting in a tournament's queue is at stake before any tournament id is
// known: leaving the screen asks first, and "No" keeps it.
TEST_F(DispatchTest, LeavingAScreenWhileInATournamentsQueueAsksFirst)
{
    const auto queue = makeAction(5, 25, kUserId);
    deliver(*queue);
    // Makes sure that the warning below can only stem from waiting in the queue, not from a
    // tournament id.
    ASSERT_EQ(ClientApplication::instance()->getTournamentID(), 0);
    HVScreen* screen = mWindow->currentScreen();
    ASSERT_NE(screen->findChild<QWidget*>("tourneyDialog"), nullptr);
    bool asked = false;
    QTimer::singleShot(0, screen, [&] {
        for (HVGenericDialog* dialog : screen->findChildren<HVGenericDialog*>()) {
            // Hidden dialogs with the same title are passed over, so the click goes to the warning
            // that is really being asked.
            if (dialog->dialogTitle() != "Warning" || !dialog->isVisible())
                continue;
            asked = true;
            QTest::mouseClick(dialog->findChild<HVPushButton*>("leftbutton"), Qt::LeftButton, {}, QPoint(4, 4));
        }
    });
    EXPECT_FALSE(screen->canLeave());
    EXPECT_TRUE(asked);
    // Events still waiting run here, while the screen and the local flag that the timer's lambda
    // refers to exist.
    QCoreApplication::processEvents();
}

TEST_F(DispatchTest, TheEndOfATournamentClearsTheBusyFlagAlone)
{
    const auto queue = makeAction(5, 25, kUserId);
    deliver(*queue);
    EXPECT_TRUE(mWindow->isBusy());
    EXPECT_EQ(mWindow->tournamentQueueLobby(), 25);
    // Same layout as the timer updates in the table, id, group, round and seconds, but with round
    // 0 and -1 seconds, which the window takes as the end.
    const auto over = makeAction(76, 3, 25, 0, -1);
    deliver(*over);
    EXPECT_FALSE(mWindow->isBusy());
    // The lobby number outlives the busy flag: the end of the tournament clears the flag, while
    // the number goes only with the dialog, as the test of the dialog's deletion shows.
    EXPECT_EQ(mWindow->tournamentQueueLobby(), 25);
    // The client's tournament state was reset, which says so with zeros.
    const DisplayActionList& queued = ClientApplication::instance()->getDisplayActionQueue();
    // An assertion rather than an expectation, because back() on an empty list is undefined.
    ASSERT_FALSE(queued.empty());
    EXPECT_EQ(queued.back()->getType(), 76);
    EXPECT_EQ(queued.back()->getArg(3).getValueAsInteger(), 0);
    ClientApplication::instance()->clearDisplayActions();
}

// Consumes the display actions of one type.
class Consumer : public QObject
{
public:
    explicit Consumer(int type) : mType(type) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event type is tested first, since the cast is valid only for display action events.
        // Returning true stops the event; with false it goes on to the next filter.
        return event->type() == HVDisplayActionEvent::kType
               && static_cast<HVDisplayActionEvent*>(event)->displayAction()->getType() == mType;
    }

private:
    int mType;
};

TEST_F(DispatchTest, AFilterInstalledLaterSeesTheActionFirst)
{
    Consumer consumer(24);
    // Qt asks the filter installed last first, so the consumer gets the action ahead of the
    // window, and neither a dialog nor a passed-on action results.
    mSink->installEventFilter(&consumer);
    const auto message = makeAction(24, "maintenance at noon");
    EXPECT_EQ(observe(*message), std::vector<std::string>{});
    // With the filter gone the very same action reaches the window again, which proves that the
    // consumer alone held it back.
    mSink->removeEventFilter(&consumer);
    EXPECT_EQ(observe(*message), std::vector<std::string>{"dialog System Message"});
}

TEST_F(DispatchTest, AMissingOrMistypedArgumentIsLoggedAndTheActionDropped)
{
    // The log names the type and the condition that failed. Action 5 with only a group fails on
    // the index, as its second argument would need 1 < 1; action 20 with "24" fails on the type,
    // because a text is not converted to a number.
    const struct {
        std::function<std::unique_ptr<DisplayAction>()> action;
        const char* logged;
    } cases[] = {
        {[] { return makeAction(9); }, "Display action 9 failed: index < mArgs.size()"},
        {[] { return makeAction(20, "24", true); }, "Display action 20 failed: mTypeID == kIntegerTypeID"},
        {[] { return makeAction(24, 3); }, "Display action 24 failed: mTypeID == kStringTypeID"},
        {[] { return makeAction(5, 30); }, "Display action 5 failed: index < mArgs.size()"},
        {[] { return makeAction(89, 12, "create", 7); }, "Display action 89 failed: mTypeID == kInstanceIDListTypeID"},
    };
    for (const auto& each : cases) {
        const std::unique_ptr<DisplayAction> action = each.action();
        // A new capture for each row, so a message from an earlier row cannot satisfy a later one.
        // It has to exist before the action is delivered.
        MessageCapture messages;
        // An empty list also means that the failed action was not passed on to the sink.
        EXPECT_EQ(observe(*action), std::vector<std::string>{}) << each.logged;
        EXPECT_TRUE(messages.contains(each.logged)) << each.logged;
    }
}

// A random argument: an integer (often a known group or account), a flag, a
// text, an integer list or an instance-id list.
void addRandomArgument(DisplayAction& action, QRandomGenerator& random)
{
    static const int kValues[] = {-1, 0, 1, 2, 5, 8, 20, 25, 30, 31, kOtherId, kUserId, 1000000};
    // The bound is exclusive, so the draw is 0 to 4 and the default stands for 4, the instance
    // list.
    switch (random.bounded(5)) {
    case 0: action.addArg(kValues[random.bounded(int(std::size(kValues)))]); break;
    case 1: action.addArg(random.bounded(2) == 1); break;
    // The placeholders make the text usable as a format that asks for more arguments than may
    // follow.
    case 2: action.addArg("%1 text %2"); break;
    case 3: action.addArg(IntegerList{kOtherId, kUserId}); break;
    default: action.addArg(InstanceIDList{InstanceID(1005, 1)}); break;
    }
}

TEST_F(DispatchTest, RandomArgumentsForEveryHandledTypeAreLoggedAndDroppedWithoutEscaping)
{
    // Types the window passes on, such as 14 and 1000 in the table above, must stay out of this
    // list, because reaching the sink counts as a failure below.
    const int handled[] = {2,  3,  5,  6,  9,  10, 11, 12, 13, 17, 19, 20, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                           49, 50, 56, 59, 60, 62, 63, 66, 70, 71, 75, 76, 77, 84, 85, 86, 89, 91, 97, 122};
    // The fixed seed gives the same arguments in every run, so a failure can be repeated.
    QRandomGenerator random(60);
    for (int round = 0; round < 40; ++round) {
        for (int type : handled) {
            DisplayAction action(type);
            // Zero to five arguments, so that handlers meet both too few and more than they read.
            const int count = random.bounded(6);
            for (int i = 0; i < count; ++i)
                addRandomArgument(action, random);
            mPassedOn.types.clear();
            EXPECT_NO_THROW(deliver(action)) << type;
            // Handled types never reach the sink, well formed or not.
            EXPECT_TRUE(mPassedOn.types.empty()) << type;
        }
        // Some random actions are well formed by chance and open dialogs, which would pile up over
        // the 40 rounds. They are deleted later, not inside the loop, because deleting one could
        // destroy another that the list still points to.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<HVGenericDialog*>(widget))
                widget->deleteLater();
        }
        flushDeletes();
    }
    ClientApplication::instance()->clearDisplayActions();
}

} // namespace
