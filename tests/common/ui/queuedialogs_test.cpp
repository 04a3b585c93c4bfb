/*
 * Runs the progress, resume and tournament dialogs the way a user and incoming events would, and
 * checks what they show and which lobby commands they send. The resume tests put adjourned games
 * into LobbyService, open the dialog on the user's room, select a row and click, then read the
 * offer or deletion back from mSent. The tournament tests swap in their own event sink and main
 * window, so a display action or a window signal reaches the dialog as it would in the client.
 * mSent keeps growing within a test, so it has to be cleared before a second action is counted.
 */
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvsettings.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobby_command/lobbycommand_changestatus.h"
#include "common/networking/lobby_command/lobbycommand_deleteadjournedgame.h"
#include "common/networking/lobby_command/lobbycommand_leave.h"
#include "common/networking/lobby_command/lobbycommand_offeradjournedgame.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvprogressdialog.h"
#include "common/ui/hvresumedialog.h"
#include "common/ui/hvtournamentdialog.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlistview.h"
#include "dialogfixture.h"
#include "testsupport/inkrect.h"
#include "testsupport/messagecapture.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/testmainwindow.h"

#include <QLabel>
#include <QProgressBar>

#include <memory>

namespace {

// The tests use the neighbouring number 852 for a queue that is not the dialog's own.
constexpr int kQueue = 851;

class QueueDialogTest : public LobbyDialogTest
{
protected:
    // Joins the number and the names of a row with a space, so one list comparison checks content,
    // order and row count together, as in "31 Ann, Bob".
    static QStringList rows(const HVListView& list)
    {
        QStringList texts;
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            texts.append(list.topLevelItem(row)->text(0) + " " + list.topLevelItem(row)->text(1));
        return texts;
    }

    // The resume dialog of the room, built and shown.
    static HVResumeDialog* openResume()
    {
        auto* dialog = new HVResumeDialog(nullptr, "resumedialog", kUserRoom);
        dialog->buildFrame();
        dialog->show();
        return dialog;
    }

    // The row must exist: topLevelItem() answers null outside the list, and the result is used
    // unchecked.
    static void select(HVResumeDialog& dialog, int row)
    {
        dialog.listView()->topLevelItem(row)->setSelected(true);
    }

};

TEST_F(QueueDialogTest, ProgressContinuesFromTheValueSet)
{
    HVProgressDialog dialog(nullptr, "progress");
    // The dialog lives on the stack, so closing it must not delete it.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.buildFrame();
    EXPECT_EQ(dialog.containerBG()->panelTitle(), "Progress");
    dialog.setProgressText("Loading decks");
    dialog.setTotalSteps(10);
    dialog.setProgress(5);
    // Steps are relative to the current value: 5 + 3 gives 8, and 8 - 6 then gives 2. A negative
    // step moves the bar back.
    dialog.addProgress(3);
    EXPECT_EQ(dialog.progress(), 8);
    EXPECT_EQ(dialog.progressBar()->value(), 8);
    dialog.addProgress(-6);
    EXPECT_EQ(dialog.progressBar()->value(), 2);
    EXPECT_EQ(dialog.progressBar()->maximum(), 10);
    EXPECT_EQ(dialog.progressLabel()->text(), "Loading decks");
}

TEST_F(QueueDialogTest, ResumeListsTheOtherPlayersAndAnswersTheChosenMatch)
{
    LobbyService* service = LobbyService::instance();
    // The first pair is the match and its game, which come back in the offer as 31 and 2. The list
    // of accounts includes the user, who must not appear in the row: {kUser, 8, 9} reads "Ann,
    // Bob". Match 33, shared only with 77, must get no row.
    service->setAdjournedGame({31, 2}, {kUser, 8, 9});
    service->setAdjournedGame({32, 1}, {8, kUser});
    service->setAdjournedGame({33, 1}, {kUser, 77});
    HVResumeDialog* dialog = openResume();
    EXPECT_EQ(rows(*dialog->listView()), QStringList({"31 Ann, Bob", "32 Ann"}));
    EXPECT_TRUE(dialog->findChild<HVPushButton*>("helpbutton")->isVisible());
    select(*dialog, 0);
    // The click is handed over before exec(), because exec() returns only once the dialog has
    // finished.
    whileRunning([dialog] { clickCentre(button(*dialog, "resumebutton")); });
    EXPECT_EQ(dialog->exec(), 31);
    const std::vector<const LobbyCommand_OfferAdjournedGame*> offers = sent<LobbyCommand_OfferAdjournedGame>();
    // An assertion, as the lines below index the first offer.
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0]->getMatchID(), 31);
    EXPECT_EQ(offers[0]->getGameID(), 2);

    // Nothing selected: no offer, and the run answers 0.
    mSent.clear();
    dialog = openResume();
    whileRunning([dialog] { clickCentre(button(*dialog, "resumebutton")); });
    EXPECT_EQ(dialog->exec(), 0);
    EXPECT_TRUE(mSent.empty());

    // A double click on a row resumes its match.
    dialog = openResume();
    // A QPointer, because the clicks may end and delete the dialog; the check after them must then
    // find null, not a dangling pointer.
    whileRunning([dialog = QPointer<HVResumeDialog>(dialog)] {
        HVListView* list = dialog->listView();
        // The rectangle is in viewport coordinates, so the clicks go to the viewport and not to
        // the list. Item 1 is match 32.
        const QRect row = list->visualItemRect(list->topLevelItem(1));
        // The row is chosen by its click, and the second click of the pair
        // resumes it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
        // A double click that resumed nothing fails the run below, not hangs it.
        if (dialog && dialog->isVisible())
            dialog->closeDialog();
    });
    EXPECT_EQ(dialog->exec(), 32);
    // The run before this one sent nothing and mSent was cleared before that, so the single offer
    // belongs to the double click.
    const std::vector<const LobbyCommand_OfferAdjournedGame*> resumed = sent<LobbyCommand_OfferAdjournedGame>();
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_EQ(resumed[0]->getMatchID(), 32);
    EXPECT_EQ(resumed[0]->getGameID(), 1);
}

TEST_F(QueueDialogTest, TheMatchNumberStandsInTheMiddleOfItsColumn)
{
    LobbyService::instance()->setAdjournedGame({31, 2}, {kUser, 8});
    // No click closes this dialog, so the test frees it itself.
    std::unique_ptr<HVResumeDialog> dialog(openResume());
    HVListView* list = dialog->listView();
    const QRect cell = list->visualRect(list->model()->index(0, 0));
    ASSERT_TRUE(cell.isValid());
    // The cell is cut out of the viewport's picture, so the ink is measured from the cell's own
    // left edge, not from the list's.
    const QRect ink = inkAgainstCorner(list->viewport()->grab().toImage().copy(cell));
    ASSERT_TRUE(ink.isValid());
    const int leftGap = ink.left();
    // QRect::right() is the last column inside the rectangle, hence the - 1. In a cell 60 wide
    // with ink from 22 to 37, both gaps are 22: 60 - 1 - 37. A difference of up to 2 pixels
    // passes.
    const int rightGap = cell.width() - 1 - ink.right();
    EXPECT_NEAR(leftGap, rightGap, 2) << "the number's ink spans " << ink.left() << " to " << ink.right() << " of "
                                       << cell.width();
}

TEST_F(QueueDialogTest, DeletingAMatchAsksFirstAndOnlyOkDeletes)
{
    LobbyService::instance()->setAdjournedGame({31, 2}, {kUser, 8});
    LobbyService::instance()->setAdjournedGame({32, 1}, {kUser, 9});
    HVResumeDialog* dialog = openResume();
    // Both buttons of the question get one turn on the first row. The checks after the loop expect
    // one deletion in total, so one of the answers must back out.
    for (const char* answer : {"leftbutton", "rightbutton"}) {
        SCOPED_TRACE(answer);
        select(*dialog, 0);
        // Prepared before the click on the delete button, since that click opens the question this
        // code has to answer.
        whileRunning([answer] {
            HVGenericDialog* verify = nullptr;
            // The test holds no pointer to the question, so it is looked up by name among the
            // top-level windows. Only a visible one counts, as a dialog of the earlier pass may
            // still exist hidden.
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->objectName() == "verifydialog" && widget->isVisible())
                    verify = qobject_cast<HVGenericDialog*>(widget);
            // This leaves only the lambda, not the test; it keeps the lines below from using a
            // null pointer.
            ASSERT_NE(verify, nullptr);
            EXPECT_EQ(verify->findChild<HVLabel*>("messageLabel")->text(),
                      "This will delete the selected Match,<br>are you sure you want to proceed?");
            EXPECT_NE(verify->findChild<QWidget*>("buttonBar"), nullptr);
            clickCentre(button(*verify, answer));
        });
        clickCentre(button(*dialog, "deletebutton"));
    }
    // Cancel kept the list; Ok deleted the first match.
    const std::vector<const LobbyCommand_DeleteAdjournedGame*> deletions = sent<LobbyCommand_DeleteAdjournedGame>();
    ASSERT_EQ(deletions.size(), 1u);
    EXPECT_EQ(deletions[0]->getMatchID(), 31);
    EXPECT_EQ(rows(*dialog->listView()), QStringList({"32 Bob"}));
}

TEST_F(QueueDialogTest, WithoutAnAccountOrAMatchTheResumeDialogSaysSo)
{
    ClientApplication::instance()->clearCurrentAccount();
    // The capture starts before the dialog opens, as the warning is expected during its
    // construction or display.
    MessageCapture messages;
    HVResumeDialog* dialog = openResume();
    EXPECT_TRUE(messages.contains("no account in HVResumeDialog"));
    EXPECT_EQ(dialog->findChild<HVLabel*>("errorlabel")->text(),
              "You have no games to resume with<br>the people currently in this lobby.");
    EXPECT_EQ(dialog->size(), QSize(280, 170));
    EXPECT_FALSE(dialog->listView()->isVisible());
    // Without a match the button is not merely disabled, it cannot be found.
    EXPECT_EQ(button(*dialog, "resumebutton"), nullptr);
    // Closing may either hide or delete the dialog, and both count as closed.
    QPointer<HVResumeDialog> guard(dialog);
    clickCentre(button(*dialog, "okbutton"));
    EXPECT_TRUE(guard.isNull() || guard->isHidden());
}

// A tournament queue's dialog over the main window; a filter installed on
// the sink before it sees what it passes on.
class TournamentDialogTest : public QueueDialogTest
{
protected:
    void SetUp() override
    {
        QueueDialogTest::SetUp();
        mFormerSink = sEventSink;
        // The sink is swapped before the window and the dialog are built, so that the dialog
        // attaches to this one; the tests send their events straight to mSink.
        sEventSink = &mSink;
        // Qt asks the filter installed last first. The recorder goes in before the dialog exists,
        // so it sees only the actions the dialog did not take.
        mSink.installEventFilter(&mRecorder);
        mFormerWindow = sMainWindow;
        mWindow = std::make_unique<TestMainWindow>(nullptr, "mainWindow", false);
        sMainWindow = mWindow.get();
        mDialog = new HVTournamentDialog(mWindow.get(), "tourneyDialog", kQueue);
        mDialog->buildFrame();
        mDialog->show();
    }

    void TearDown() override
    {
        // The window goes first, while both globals still name the objects it was built with. They
        // are restored next, before mSink and the window's address could be used through them by
        // the base teardown.
        mWindow.reset();
        sMainWindow = mFormerWindow;
        sEventSink = mFormerSink;
        QueueDialogTest::TearDown();
    }

    class Recorder : public QObject
    {
    public:
        // Returns false so that the recorder counts without ever consuming an event.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == HVDisplayActionEvent::kType)
                ++passedOn;
            return false;
        }
        int passedOn = 0;
    };

    // Whether the dialog left the queue: its leave and the online status
    // sent.
    bool leftQueue() const
    {
        // Requires exactly one leave and one status in the whole of mSent: a missing command and a
        // repeated one both answer false.
        const auto leaves = sent<LobbyCommand_Leave>();
        const auto statuses = sent<LobbyCommand_ChangeStatus>();
        return leaves.size() == 1 && leaves[0]->getGroupID() == kQueue && statuses.size() == 1 &&
               statuses[0]->getStatus() == 2;
    }

    // The QPointer turns null when the dialog is deleted, so a deleted and a hidden dialog both
    // count as not open.
    bool dialogOpen() const { return mDialog && mDialog->isVisible(); }

    HVEventSink mSink;
    HVEventSink* mFormerSink = nullptr;
    Recorder mRecorder;
    HVMainWindow* mFormerWindow = nullptr;
    std::unique_ptr<TestMainWindow> mWindow;
    QPointer<HVTournamentDialog> mDialog;
};

TEST_F(TournamentDialogTest, ADissolutionIsTakenAndOnlyItsOwnQueueClosesTheDialog)
{
    EXPECT_NE(mDialog->findChild<HVChatPanel*>("chatPanel"), nullptr);
    struct Case {
        const char* what;
        std::function<void(DisplayAction&)> fill;
        bool closes;
        const char* warning;
    };
    // One dialog serves the whole table, so the case that closes it must stay last. The lobby id
    // is the second argument, after the 1.
    const Case cases[] = {
        {"no lobby id", [](DisplayAction& action) { action.addArg(1); }, false, "Display action 4 failed: "},
        {"a text for the id", [](DisplayAction& action) {
             // The text spells the right queue number, so only its type can make this case fail.
             action.addArg(1);
             action.addArg("851");
         }, false,
         "Display action 4 failed: "},
        {"another queue", [](DisplayAction& action) {
             // Well formed but for a different queue: no warning, and the dialog stays.
             action.addArg(1);
             action.addArg(852);
         }, false, nullptr},
        {"its queue", [](DisplayAction& action) {
             action.addArg(1);
             action.addArg(kQueue);
         }, true, nullptr},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        DisplayAction action(HVTournamentDialog::kDissolvedAction);
        each.fill(action);
        MessageCapture messages;
        HVDisplayActionEvent event(&action);
        QCoreApplication::sendEvent(&mSink, &event);
        // The count runs across the cases, so malformed actions and those for another queue must
        // be consumed too.
        EXPECT_EQ(mRecorder.passedOn, 0);
        EXPECT_EQ(dialogOpen(), !each.closes);
        EXPECT_EQ(leftQueue(), each.closes);
        bool warned = false;
        // Compares only the start of each text, leaving the reason after "failed: " open. A null
        // warning stops the expression before rfind() would receive it.
        for (const std::string& text : messages.texts())
            warned = warned || (each.warning && text.rfind(each.warning, 0) == 0);
        EXPECT_EQ(warned, each.warning != nullptr);
    }
    // Other actions pass on.
    DisplayAction other(999);
    HVDisplayActionEvent event(&other);
    QCoreApplication::sendEvent(&mSink, &event);
    // The count reaching 1 also shows that the recorder was attached while the cases above left it
    // at 0.
    EXPECT_EQ(mRecorder.passedOn, 1);
}

TEST_F(TournamentDialogTest, OnlyTheUsersRemovalFromTheQueueOrTheCloseButtonLeavesIt)
{
    // Account and queue must both match: first another account leaves this queue, then the user
    // leaves another queue.
    emit mWindow->removeParticipant(8, kQueue);
    emit mWindow->removeParticipant(kUser, 852);
    EXPECT_TRUE(dialogOpen());
    EXPECT_TRUE(mSent.empty());
    emit mWindow->removeParticipant(kUser, kQueue);
    EXPECT_FALSE(dialogOpen());
    EXPECT_TRUE(leftQueue());

    // The first leave has to go, or leftQueue() would find two leaves and answer false.
    mSent.clear();
    mDialog = new HVTournamentDialog(mWindow.get(), "tourneyDialog", kQueue);
    mDialog->buildFrame();
    mDialog->show();
    clickCentre(mDialog->findChild<HVPushButton*>("closebutton"));
    EXPECT_FALSE(dialogOpen());
    EXPECT_TRUE(leftQueue());
}

} // namespace
