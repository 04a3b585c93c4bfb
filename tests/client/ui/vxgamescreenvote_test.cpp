#include "gamescreenmatch.h"

#include "client/kernel/vxvotingdatasource.h"
#include "client/widgets/vxpowerplaydialog.h"
#include "client/widgets/vxvoterdrag.h"
#include "client/widgets/vxvoterlistview.h"
#include "client/widgets/vxvoterlistviewitem.h"
#include "client/widgets/vxvotingcategory.h"
#include "client/widgets/vxvotinginterface.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpixmapsprite.h"
#include "common/widgets/hvpushbutton.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/game/vxplayer.h"
#include "testsupport/humanchairseat.h"

#include <QDropEvent>
#include <QStackedWidget>
#include <QTest>

namespace {

constexpr int kCouncilKinds[] = {VXVotingDataSource::kPowerPlay, VXVotingDataSource::kAlienSupport,
                                 VXVotingDataSource::kPeacekeepers};

// The human's chair of a match shown on the game screen. The screen's pump
// takes the display actions off the match's queue, so the seat answers the
// choice dialogs it saw pass the event sink on their way to the screen.
class ScreenChairSeat : public QObject, public HumanChairSeat
{
public:
    using HumanChairSeat::HumanChairSeat;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        std::pair<int32_t, IntegerList> choice;
        if (event->type() == HVDisplayActionEvent::kType
            && readChoiceDialog(*static_cast<HVDisplayActionEvent*>(event)->displayAction(), choice)
            && !(mLeavesPowerPlays && choice.first == kPowerPlayListKey))
            mDialogs.push_back(choice);
        return false;
    }

    // The power-play choice is left to the person at the board.
    void leavePowerPlays() { mLeavesPowerPlays = true; }

protected:
    std::vector<std::pair<int32_t, IntegerList>> takeChoiceDialogs() override
    {
        std::vector<std::pair<int32_t, IntegerList>> dialogs;
        dialogs.swap(mDialogs);
        return dialogs;
    }

private:
    std::vector<std::pair<int32_t, IntegerList>> mDialogs;
    bool mLeavesPowerPlays = false;
};

// The first voter row of the list, or null.
VXVoterListViewItem* firstVoter(VXVoterListView* list)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        auto* row = static_cast<VXVoterListViewItem*>(list->topLevelItem(i));
        if (row->getEntityID() != 0)
            return row;
    }
    return nullptr;
}

// Presses on the row and drags the pointer away as a person does; the drag
// the list started, or null.
VXVoterDrag* dragRow(VXVoterListView* list, VXVoterListViewItem* row)
{
    const QPoint at = list->visualItemRect(row).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    for (int step = 1; step <= 3; ++step) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(0, 15 * step)),
                         QPointF(list->viewport()->mapToGlobal(at + QPoint(0, 15 * step))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &move);
    }
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return list->findChild<VXVoterDrag*>();
}

void dropDrag(VXVoterListView* list, const QMimeData* data)
{
    const QPoint point(10, 10);
    QDragEnterEvent enter(point, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &enter);
    QDropEvent drop(QPointF(point), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &drop);
}

} // namespace

// The practice match on a map with the council's system, which votes every
// sixth turn from turn 6, played up to that vote by a computer seat in the
// human's chair; the human's home world leads the vote.
class GameScreenVoteTest : public GameScreenMatchTest
{
protected:
    void SetUp() override
    {
        GameScreenMatchTest::SetUp();
        mRecords.setCouncilSystem(4);
        ASSERT_TRUE(mRecords.write(12, 9, {}));
    }
    void TearDown() override
    {
        mSeat.reset();
        GameScreenMatchTest::TearDown();
    }

    // The board's holds on the match's display actions pass at once, and
    // everything the match queued reaches the screen.
    void catchUp()
    {
        for (int pass = 0; pass < 200; ++pass) {
            mSink->unblock();
            settle(5);
            if (!mController->hasDisplayActions() && mSink->isDeliveryAllowed())
                return;
        }
    }

    // True once the council waits for the human's voters, shown on the
    // screen.
    bool playToTheVote(bool leavePowerPlays = false)
    {
        openMatch([this, leavePowerPlays](VXMainController& match) {
            match.getAIController()->setAIMode(1);
            mSeat = std::make_unique<ScreenChairSeat>(match);
            if (leavePowerPlays)
                mSeat->leavePowerPlays();
            // It sees each action before the screen's data source takes it.
            QCoreApplication::instance()->installEventFilter(mSeat.get());
        });
        if (!giveHomeWorldsVotes(*mController, true))
            return false;
        for (int step = 0; step < 2000 && !mController->isGameOver(); ++step) {
            catchUp();
            if (const auto* vote = dynamic_cast<const VXVotingPhaseState*>(topStateOf(*mController))) {
                if (vote->getStep() == VXVotingPhaseState::kPlaceVotesVotingState
                    && !vote->isPlayerDone(VXMainController::kHumanPlayerID))
                    return true;
            }
            if (!mSeat->playTurn())
                settle(10);
        }
        return false;
    }

    std::unique_ptr<ScreenChairSeat> mSeat;
};

TEST_F(GameScreenVoteTest, TheCouncilVoteIsPlayedOnItsOwnPage)
{
    ASSERT_TRUE(playToTheVote());
    EXPECT_EQ(mController->getTurnNumber(), 6);
    QPointer<VXVotingInterface> voting = mScreen->getVotingInterface();
    ASSERT_NE(voting, nullptr);
    EXPECT_EQ(mScreen->getPlayArea()->currentWidget(), voting);
    EXPECT_FALSE(mScreen->getGameCanvas()->isEnabled());
    EXPECT_EQ(mScreen->getGoButton()->text(), "Vote");
    EXPECT_TRUE(mScreen->getGoButton()->isEnabled());
    EXPECT_EQ(voting->categoryCount(), 6);

    // The human's home world votes in one of the human's categories.
    const int me = source()->getMyPlayerID();
    VXVoterListView* from = nullptr;
    VXVoterListViewItem* row = nullptr;
    for (int kind : kCouncilKinds) {
        VXVoterListView* list = voting->findCategory(me, kind)->getVoterList();
        if (!row && (row = firstVoter(list)))
            from = list;
    }
    ASSERT_NE(row, nullptr);
    const int voterID = row->getEntityID();
    const int target = from->getCategory() == kCouncilKinds[0] ? kCouncilKinds[1] : kCouncilKinds[0];
    VXVoterListView* to = voting->findCategory(me, target)->getVoterList();

    // The computer's seat moves its own voters through the same entry.
    const size_t before = mController->mVoterDrags.size();
    VXVoterDrag* drag = dragRow(from, row);
    ASSERT_NE(drag, nullptr);
    dropDrag(to, drag->mimeData());
    // Gone now, so that a later drag is told apart.
    delete drag;
    ASSERT_EQ(mController->mVoterDrags.size(), before + 1);
    EXPECT_EQ(mController->mVoterDrags.back(), (std::array<int32_t, 3>{me, target, voterID}));
    // The lists change when the match answers, not before.
    EXPECT_NE(from->findItem(voterID), nullptr);
    EXPECT_EQ(to->findItem(voterID), nullptr);
    catchUp();
    EXPECT_EQ(from->findItem(voterID), nullptr);
    ASSERT_NE(to->findItem(voterID), nullptr);

    // A card shown during the vote stands on the vote's page, not on the
    // hidden board.
    ClientApplication::instance()->postAction(20058, mController->getGameID(), voterID, 0, 0, 0, 5, 600000, false);
    settle(5);
    EXPECT_EQ(voting->playmatCardCount(), 1);
    EXPECT_EQ(mScreen->playmatCardCount(), 0);
    QPointer<VXPlaymatCard> card = source()->findChild<VXPlaymatCard*>("playmatcard");
    ASSERT_NE(card, nullptr);

    // Locking the vote stops every drag; results are shown, then the vote goes.
    int lockedRows = 0;
    int dragsAfterLock = 0;
    QObject::connect(source(), &VXGameDataSource::votingLocked, voting, [&] {
        for (int kind : kCouncilKinds) {
            VXVoterListView* list = voting->findCategory(me, kind)->getVoterList();
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                ++lockedRows;
                EXPECT_FALSE(list->topLevelItem(i)->flags() & Qt::ItemIsDragEnabled);
            }
            if (VXVoterListViewItem* each = firstVoter(list))
                dragsAfterLock += dragRow(list, each) ? 1 : 0;
        }
    });
    std::vector<int> results;
    QObject::connect(source(), &VXGameDataSource::votingResultsSet, voting,
                     [&](int playerID, eVotingCategory kind, const QString&) {
                         if (voting->getVotingDataSource()->getResultWindow(kind))
                             results.push_back(kind);
                     });
    QTest::mouseClick(mScreen->getGoButton(), Qt::LeftButton);
    EXPECT_FALSE(mScreen->getGoButton()->isEnabled());
    for (int step = 0; step < 200 && mScreen->getVotingInterface(); ++step) {
        catchUp();
        if (mScreen->getVotingInterface() && !mSeat->playTurn())
            settle(10);
    }
    EXPECT_GE(lockedRows, 1);
    EXPECT_EQ(dragsAfterLock, 0);
    EXPECT_FALSE(results.empty());
    EXPECT_EQ(mScreen->getVotingInterface(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(voting.isNull());
    EXPECT_TRUE(card.isNull());
    EXPECT_TRUE(mSink->isDeliveryAllowed());
    EXPECT_EQ(mScreen->getPlayArea()->currentWidget(), mScreen->getGameCanvas());
    EXPECT_EQ(mScreen->getGoButton()->text(), "Go");

    // An observer sees the vote but cannot press Go.
    mController->setObserverMode(true);
    emit source()->votingStarted();
    EXPECT_EQ(mScreen->getGoButton()->text(), "Vote");
    EXPECT_FALSE(mScreen->getGoButton()->isEnabled());
    emit source()->votingEnded();
    mController->setObserverMode(false);
}

// The human who wins the council's power play chooses it in the board's
// dialog: the dialog shows the power plays the match offers him (his holder
// card bars Hire Assassin), and the one he clicks is carried out.
TEST_F(GameScreenVoteTest, TheWinnerChoosesThePowerPlayInTheBoardsDialog)
{
    ASSERT_TRUE(playToTheVote(true));
    Card* holder = mController->getPlayer(VXMainController::kHumanPlayerID)->getHolderCard();
    holder->setProperty(Card::kKeywordsKey, integerListValue({20168}));
    takeRecord();
    QTest::mouseClick(mScreen->getGoButton(), Qt::LeftButton);
    VXPowerPlayDialog* dialog = nullptr;
    for (int step = 0; step < 300 && !dialog && !mController->isGameOver(); ++step) {
        catchUp();
        dialog = mScreen->findChild<VXPowerPlayDialog*>();
        if (!dialog && !mSeat->playTurn())
            settle(10);
    }
    ASSERT_NE(dialog, nullptr) << "the human wins the power play";
    const IntegerList offered = powerPlayChoicesOf(*mController, VXMainController::kHumanPlayerID);
    EXPECT_EQ(offered, (IntegerList{0, 2, 3, 4, 10, 11, 12, 13, 14}));
    IntegerList shown;
    for (int cell = 0; cell < 15; ++cell) {
        if (dialog->pictureLabel(cell))
            shown.push_back(cell);
    }
    EXPECT_EQ(shown, offered);
    auto* human = static_cast<VXPlayer*>(mController->getPlayer(VXMainController::kHumanPlayerID));
    int32_t life = 0, mind = 0, cyber = 0, entropy = 0, order = 0;
    human->getTechValues(life, mind, cyber, entropy, order);
    const int32_t mindBefore = mind;
    // +1 Mind.
    QTest::mouseClick(dialog->pictureLabel(11), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<HVPushButton*>("leftbutton"), Qt::LeftButton);
    for (int step = 0; step < 200 && mScreen->getVotingInterface(); ++step) {
        catchUp();
        if (mScreen->getVotingInterface() && !mSeat->playTurn())
            settle(10);
    }
    EXPECT_EQ(mScreen->getVotingInterface(), nullptr) << "the vote is over";
    EXPECT_NE(takeRecord().find("listItemSelected\t1\t-1\t11\n"), std::string::npos);
    human->getTechValues(life, mind, cyber, entropy, order);
    EXPECT_EQ(mind, mindBefore + 1);
}

// A match against the computer waits for no seat's synchronisation point:
// its plannings and its vote go on at once. The board that shows the six
// plannings and the start of the vote tells the match of none, and the vote
// that waits for the human's voters writes no error.
TEST_F(GameScreenVoteTest, TheBoardTellsAComputerMatchNoSynchPoint)
{
    ASSERT_TRUE(playToTheVote());
    ASSERT_NE(mScreen->getVotingInterface(), nullptr) << "the board shows the vote";
    // The match's own points, those of its responses, are player 0's.
    EXPECT_EQ(takeRecord().find("synchPointReached\t1"), std::string::npos);
    EXPECT_EQ(mLogs.read("hv_error.log").find("SynchPoint"), std::string::npos) << mLogs.read("hv_error.log");
}
