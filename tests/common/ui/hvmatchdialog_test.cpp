/*
 * Checks what HVMatchDialog shows for a match and which lobby commands it sends when seats, launch
 * states, removals or a close reach it. The fixture registers match 41 with the LobbyService, and
 * the dialog is opened by that id, not by the object. Changes then arrive through the match's
 * emitReceive calls or through direct calls such as removePlayer, and leaving() sums up the
 * commands sent. The looping tests build a new match and dialog for each case and delete the
 * dialog at the end. Properties go into the match before openDialog(), and mSent is cleared before
 * the action that is measured.
 */
#include "common/account/accountregistry.h"
#include "common/lobby/match.h"
#include "common/networking/lobby_command/lobbycommand_changestatus.h"
#include "common/networking/lobby_command/lobbycommand_leave.h"
#include "common/ui/hvmatchdialog.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvmatchplayerbox.h"
#include "dialogfixture.h"
#include "testsupport/messagecapture.h"
#include "testsupport/testmainwindow.h"
#include "testsupport/values.h"

#include <QGridLayout>

#include <map>
#include <memory>

namespace {

// The title and log texts expected below spell out 41, and 42 serves as the id of another match,
// so this number can't change alone.
constexpr int kMatch = 41;

// Match 41 in the room, with the user as a player, over a main window that
// sends the user's status.
class MatchDialogTest : public LobbyDialogTest
{
protected:
    // The base fixture is set up first and torn down last, so the window and the match live
    // entirely inside its lifetime.
    void SetUp() override
    {
        LobbyDialogTest::SetUp();
        // The main window pointer is global, so the former one is kept for TearDown to put back;
        // otherwise it would point at a destroyed window after the test.
        mFormerWindow = sMainWindow;
        mWindow = std::make_unique<TestMainWindow>(nullptr, "mainWindow", false);
        sMainWindow = mWindow.get();
        mMatch = std::make_unique<Match>();
        mMatch->setGroupID(kMatch);
        mMatch->setLobbyType(Lobby::kMatchType);
        LobbyService::instance()->addLobby(mMatch.get());
        mMatch->addMember(kUser, kPlayerRole);
    }

    // The window goes before the match, so that whatever it takes with it is destroyed while match
    // 41 can still be looked up.
    void TearDown() override
    {
        mWindow.reset();
        sMainWindow = mFormerWindow;
        // A test may have ended with forgetMatch(), which has already removed the match and left
        // the pointer null.
        if (mMatch)
            LobbyService::instance()->removeLobby(mMatch.get());
        mMatch.reset();
        LobbyDialogTest::TearDown();
    }

    // The result is a QPointer because closing may delete the dialog: it then turns null instead
    // of dangling, and tests can ask for either outcome.
    QPointer<HVMatchDialog> openDialog()
    {
        QPointer<HVMatchDialog> dialog = new HVMatchDialog(mWindow.get(), "matchDialog", kMatch);
        dialog->buildFrame();
        dialog->show();
        return dialog;
    }

    // A new match 41 with the user in the role.
    void replaceMatch(int role)
    {
        // The old match must leave the service first. Both have id 41, and the service was given a
        // plain pointer to an object that the next assignment destroys.
        forgetMatch();
        mMatch = std::make_unique<Match>();
        mMatch->setGroupID(kMatch);
        mMatch->setLobbyType(Lobby::kMatchType);
        LobbyService::instance()->addLobby(mMatch.get());
        mMatch->addMember(kUser, role);
    }

    // Also stands for a match that vanishes under an open dialog. The service is told before the
    // object is destroyed, and a second call does nothing.
    void forgetMatch()
    {
        if (!mMatch)
            return;
        LobbyService::instance()->removeLobby(mMatch.get());
        mMatch.reset();
    }

    // The drop-down's shown text by name.
    static std::map<std::string, QString> selections(const HVMatchDialog& dialog)
    {
        // The maps are compared whole, so a case has to list all five names. Each must belong to a
        // built drop-down, as the found pointer is used unchecked.
        std::map<std::string, QString> shown;
        for (const char* name :
             {"gameTypeDrop", "numOfPlayersDrop", "playFormatDrop", "matchStructDrop", "timeLimitDrop"})
            shown[name] = dialog.findChild<HVDropDownButton*>(name)->text();
        return shown;
    }

    // The leave of the match and the statuses sent.
    std::pair<int, std::vector<int>> leaving() const
    {
        // Each comparison adds 1 or 0, so a leave of another group is not counted.
        int leaves = 0;
        for (const LobbyCommand_Leave* leave : sent<LobbyCommand_Leave>())
            leaves += leave->getGroupID() == kMatch;
        // All statuses are kept in sending order, so an extra or repeated one fails the comparison
        // too.
        std::vector<int> statuses;
        for (const LobbyCommand_ChangeStatus* status : sent<LobbyCommand_ChangeStatus>())
            statuses.push_back(status->getStatus());
        return {leaves, statuses};
    }

    HVMainWindow* mFormerWindow = nullptr;
    std::unique_ptr<TestMainWindow> mWindow;
    // Owned here and only lent to the service; null after forgetMatch().
    std::unique_ptr<Match> mMatch;
};

TEST_F(MatchDialogTest, TheConfigurationShowsTheMatchsSettingsOrTheirDefaults)
{
    struct Case {
        const char* what;
        // Property keys and values, set on the match before its dialog is built.
        std::vector<std::pair<int, ValueData>> properties;
        std::map<std::string, QString> shown;
        // One line for each seat. It is empty when 4008 is not set, even though the drop-down then
        // falls back to "Two".
        QString seats;
    };
    // The limit needs both 4017 and 627: with 4017 at 1, a 627 of 45 shows "Forty-Five" and 20,
    // not a listed limit, shows "Custom (20)"; with 4017 at 0, the same 45 shows "Infinite". The
    // last case gives 4009 as a string, which counts as not set: "Invalid" appears, where the
    // integer 17 gave "Custom".
    const Case cases[] = {
        {"nothing set",
         {},
         {{"gameTypeDrop", "Constructed"}, {"numOfPlayersDrop", "Two"}, {"playFormatDrop", "Invalid"},
          {"matchStructDrop", "Single Game"}, {"timeLimitDrop", "Infinite"}},
         ""},
        {"custom format and limit",
         {{4007, integerValue(3)}, {4008, integerValue(4)}, {4009, integerValue(17)}, {4010, integerValue(2)},
          {4017, integerValue(1)}, {627, integerValue(20)}},
         {{"gameTypeDrop", "Booster Draft"}, {"numOfPlayersDrop", "Four"}, {"playFormatDrop", "Custom"},
          {"matchStructDrop", "Two out of Three"}, {"timeLimitDrop", "Custom (20)"}},
         "1.<br>\n2.<br>\n3.<br>\n4.<br>\n"},
        {"untimed whatever the limit",
         {{4008, integerValue(3)}, {4017, integerValue(0)}, {627, integerValue(45)}},
         {{"gameTypeDrop", "Constructed"}, {"numOfPlayersDrop", "Three"}, {"playFormatDrop", "Invalid"},
          {"matchStructDrop", "Single Game"}, {"timeLimitDrop", "Infinite"}},
         "1.<br>\n2.<br>\n3.<br>\n"},
        {"timed with a listed limit",
         {{4017, integerValue(1)}, {627, integerValue(45)}, {4009, stringValue("17")}},
         {{"gameTypeDrop", "Constructed"}, {"numOfPlayersDrop", "Two"}, {"playFormatDrop", "Invalid"},
          {"matchStructDrop", "Single Game"}, {"timeLimitDrop", "Forty-Five"}},
         ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // A new match each round, or the properties of the case before would still be set.
        replaceMatch(kPlayerRole);
        for (const auto& [key, value] : each.properties)
            mMatch->setFirstSetProperty(key, value);
        QPointer<HVMatchDialog> dialog = openDialog();
        EXPECT_EQ(selections(*dialog), each.shown);
        EXPECT_EQ(dialog->findChild<HVLabel*>("seatsMainLabel")->text(), each.seats);
        // Covers each drop-down in the dialog, not just the five compared above: the settings can
        // be read here but not changed.
        for (const HVDropDownButton* drop : dialog->findChildren<HVDropDownButton*>())
            for (const HVInternalMenuItem& item : drop->items())
                EXPECT_FALSE(item.mEnabled) << item.mText.toStdString();
        // Deleted now, because the next round destroys the match this dialog was opened on.
        delete dialog.data();
    }
}

TEST_F(MatchDialogTest, TheOptionsShowTheirRowsAndTheFrameNamesTheMatch)
{
    // Two options are listed, and two rows must appear; the guild row's absence below shows that
    // an unlisted option gets none.
    mMatch->setFirstSetProperty(4005, integerListValue({3, 1}));
    QPointer<HVMatchDialog> dialog = openDialog();
    EXPECT_EQ(dialog->dialogTitle(), "Game Launch");
    EXPECT_EQ(dialog->containerBG()->titleText(), "MatchID: 41");
    EXPECT_NE(dialog->findChild<HVLabel*>("buddyLabel"), nullptr);
    EXPECT_NE(dialog->findChild<HVLabel*>("observerLabel"), nullptr);
    EXPECT_EQ(dialog->findChild<HVLabel*>("guildLabel"), nullptr);
    // Its joining players reach the seat box.
    dialog->addPlayer(8, kMatch);
    // The second argument is the match joined. 42 is not this dialog's match, so 9 must stay out
    // of the box.
    dialog->addPlayer(9, 42);
    EXPECT_EQ(dialog->playerBox()->players(), std::vector<int>({8}));
}

TEST_F(MatchDialogTest, ASeatChoiceFillsItsLineAndAGoneMatchClosesTheDialog)
{
    mMatch->setFirstSetProperty(4008, integerValue(4));
    QPointer<HVMatchDialog> dialog = openDialog();
    // Account 8 takes seat 3, counted from 1, so the third line gains the name. Once a seat is
    // chosen each line is wrapped in nobr, unlike the plain list shown before any choice.
    mMatch->emitReceiveSeatSelection(8, 3);
    EXPECT_EQ(dialog->findChild<HVLabel*>("seatsMainLabel")->text(),
              "<nobr>1.</nobr><br>\n<nobr>2.</nobr><br>\n<nobr>3. Ann</nobr><br>\n<nobr>4.</nobr><br>\n");
    // A name is shown as it is spelt, not read as markup, its "&" and quotes
    // as typed.
    AccountRegistry::instance()->findOrCreate(7)->setName("<i>Zed & \"co\"");
    mMatch->emitReceiveSeatSelection(7, 4);
    EXPECT_EQ(dialog->findChild<HVLabel*>("seatsMainLabel")->text(),
              "<nobr>1.</nobr><br>\n<nobr>2.</nobr><br>\n<nobr>3. Ann</nobr><br>\n"
              "<nobr>4. &lt;i&gt;Zed & \"co\"</nobr><br>\n");

    // The dialog stays open and finds out only at its next look-up of the match.
    forgetMatch();
    {
        // The capture has its own scope, so it ends before the next one starts and the exact
        // comparison sees only this call's messages.
        MessageCapture messages;
        // Called directly, since there is no match left to emit the choice.
        dialog->setSeatSelection(9, 1);
        EXPECT_EQ(messages.texts(),
                  std::vector<std::string>({"HVMatchDialog: match 41 is gone when a seat was chosen; the dialog closes."}));
    }
    // Closing may delete the dialog or merely hide it; both count as closed.
    EXPECT_TRUE(dialog.isNull() || dialog->isHidden());

    MessageCapture messages;
    // This dialog is made when the match is already gone, so buildFrame() itself has to notice; it
    // is never shown.
    QPointer<HVMatchDialog> late = new HVMatchDialog(mWindow.get(), "matchDialog", kMatch);
    late->buildFrame();
    EXPECT_TRUE(late->isMatchGone());
    EXPECT_TRUE(messages.contains("HVMatchDialog: match 41 is gone while its dialog is built; the dialog closes."));
}

TEST_F(MatchDialogTest, TheArrowMarksTheLaunchStateInTheStatusGrid)
{
    QPointer<HVMatchDialog> dialog = openDialog();
    auto* frame = dialog->findChild<QWidget*>("statusFrameFrame");
    auto* grid = qobject_cast<QGridLayout*>(frame->layout());
    ASSERT_NE(grid, nullptr);
    // Deferred deletes are run first, so that an arrow already replaced but not yet destroyed
    // isn't counted as a second one. The result is the arrow's grid row, or -1 when the arrow is
    // not in the grid.
    auto arrowRow = [&]() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<HVLabel*> arrows = frame->findChildren<HVLabel*>("arrow");
        EXPECT_EQ(arrows.size(), 1);
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        const int index = grid->indexOf(arrows.value(0));
        if (index >= 0)
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        return row;
    };
    // A new dialog starts in the first row, and state 2 moves the arrow to the second.
    EXPECT_EQ(arrowRow(), 0);
    mMatch->emitReceiveSetMatchState(2);
    EXPECT_EQ(arrowRow(), 1);
    MessageCapture messages;
    // For an unknown state the arrow still exists, as the count inside arrowRow() demands, but it
    // has no place in the grid.
    mMatch->emitReceiveSetMatchState(5);
    EXPECT_EQ(arrowRow(), -1);
    EXPECT_TRUE(messages.contains("Got unknown matchState: 5"));
}

// A removal reaches the seat box; the local user's removal leaves the match,
// and so, in a tournament or league match, does a player's or one from a
// group that is gone.
TEST_F(MatchDialogTest, ARemovalLeavesForTheUserOrAPlayerOfATournamentOrLeagueMatch)
{
    struct Case {
        const char* what;
        int tournament;
        int league;
        int removed;
        // The match id handed to removePlayer, which need not be the dialog's own.
        int match;
        bool groupGone;
        bool leaves;
        // Compared only when the case leaves; otherwise no status at all may be sent.
        int status;
        std::vector<int> seated;
    };
    // Observer 9 and the user are not in the box, so their removal keeps 8 seated. Id 42 is
    // ignored altogether. In the last case 9 is still an observer, but with the match gone that
    // can't be looked up, so the dialog leaves. The status is 8 in a league and 2 elsewhere.
    const Case cases[] = {
        {"a player outside a tournament", 0, 0, 8, kMatch, false, false, 0, {}},
        {"a player of a tournament match", 900, 0, 8, kMatch, false, true, 2, {}},
        {"an observer of a tournament match", 900, 0, 9, kMatch, false, false, 0, {8}},
        {"a player of another match", 900, 0, 8, 42, false, false, 0, {8}},
        {"the user outside a tournament", 0, 0, kUser, kMatch, false, true, 2, {8}},
        {"an observer of a league match gone", 0, 12, 9, kMatch, true, true, 8, {8}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        ClientApplication* application = ClientApplication::instance();
        // The application object is shared by all rounds, so both ids are set each time, zeros
        // included.
        application->setTournamentInfo(each.tournament, 1, 0, 0);
        application->setLeagueID(each.league);
        replaceMatch(kPlayerRole);
        mMatch->addMember(8, kPlayerRole);
        mMatch->addMember(9, kObserverRole);
        QPointer<HVMatchDialog> dialog = openDialog();
        // The seat box takes the match's players only.
        dialog->addPlayer(8, kMatch);
        dialog->addPlayer(9, kMatch);
        ASSERT_EQ(dialog->playerBox()->players(), std::vector<int>{8});
        // The match goes only after the dialog is built and seated, so the removal is the first
        // step to miss it.
        if (each.groupGone)
            forgetMatch();
        // Drops whatever building the dialog and seating the players may have sent.
        mSent.clear();
        dialog->removePlayer(each.removed, each.match);
        EXPECT_EQ(dialog->playerBox()->players(), each.seated);
        // The dialog is used right after leaving, so here it must be hidden and not yet deleted.
        EXPECT_EQ(dialog->isHidden(), each.leaves);
        const auto [leaves, statuses] = leaving();
        EXPECT_EQ(leaves, each.leaves ? 1 : 0);
        EXPECT_EQ(statuses, each.leaves ? std::vector<int>{each.status} : std::vector<int>{});
        delete dialog.data();
    }
}

TEST_F(MatchDialogTest, ClosingLeavesAtOnceUnlessATournamentPlayerSaysNo)
{
    struct Case {
        const char* what;
        int tournament;
        int league;
        int role;
        // The warning's answer: a button, "close" to close it otherwise or
        // "destroy" to delete it while it runs; none when no warning is
        // expected.
        const char* answer;
        bool leaves;
        int status;
        // Only "Yes" confirms the tournament's leave.
        bool confirmed;
    };
    // Closing the warning and destroying it differ: closed, the match is left with status 2 but
    // without the confirmed flag; destroyed, nothing is sent and the dialog stays open.
    const Case cases[] = {
        {"outside a tournament", 0, 0, kPlayerRole, nullptr, true, 2, false},
        {"in a league", 0, 12, kPlayerRole, nullptr, true, 8, false},
        {"a tournament observer", 900, 0, kObserverRole, nullptr, true, 2, false},
        {"a tournament player saying no", 900, 0, kPlayerRole, "leftbutton", false, 0, false},
        {"a tournament player whose warning is closed", 900, 0, kPlayerRole, "close", true, 2, false},
        {"a tournament player saying yes", 900, 0, kPlayerRole, "rightbutton", true, 2, true},
        {"a tournament player whose warning is destroyed", 900, 0, kPlayerRole, "destroy", false, 0, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        mSent.clear();
        ClientApplication* application = ClientApplication::instance();
        application->setTournamentInfo(each.tournament, 1, 0, 0);
        application->setLeagueID(each.league);
        // The flag lives in the shared application, so it is cleared each round; otherwise the
        // "yes" case would leak into the one after it.
        application->setLeaveConfirmed(false);
        replaceMatch(each.role);
        QPointer<HVMatchDialog> dialog = openDialog();
        bool warned = false;
        // The answer has to be arranged before the click, because the click doesn't return until
        // the warning is done with.
        if (each.answer)
            whileRunning([&warned, answer = std::string(each.answer)] {
                // The list is a copy, so deleting a widget inside the loop does not disturb it.
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    if (widget->objectName() != "concedeWarning" || !widget->isVisible())
                        continue;
                    warned = true;
                    EXPECT_EQ(widget->findChild<HVLabel*>("messageLabel")->text(),
                              "Leaving the bid window now will concede your game. Do you wish to concede?");
                    if (answer == "close")
                        widget->close();
                    else if (answer == "destroy")
                        delete widget;
                    else
                        clickCentre(widget->findChild<HVPushButton*>(answer.c_str()));
                }
            });
        clickCentre(dialog->findChild<HVPushButton*>("closebutton"));
        EXPECT_EQ(warned, each.answer != nullptr);
        // A null pointer is tested first, since the dialog may already be deleted by the time the
        // click returns.
        EXPECT_EQ(dialog.isNull() || dialog->isHidden(), each.leaves);
        const auto [leaves, statuses] = leaving();
        EXPECT_EQ(leaves, each.leaves ? 1 : 0);
        EXPECT_EQ(statuses, each.leaves ? std::vector<int>{each.status} : std::vector<int>{});
        EXPECT_EQ(application->isLeaveConfirmed(), each.confirmed);
        delete dialog.data();
    }
}

} // namespace
