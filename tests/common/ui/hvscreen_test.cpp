/*
 * Checks what a screen gives its users: the question before it is left, centring of child widgets,
 * data paths, the navigation column and tournament monitor, the skin used for pictures and the
 * history entry. The fixture shows a first screen for each test after the base set-up and hands it
 * over as mScreen. Leaving can block on a warning dialog, so a test queues its answer as a zero
 * timer before the call, and the answer runs inside it. The data directory and the queued display
 * actions live outside the screen and are reset by the test or the tear-down.
 */
#include "common/all/datadirectory.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvpaintutils.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvnavtabbar.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtournamentmonitor.h"
#include "uifixture.h"

#include <QHBoxLayout>
#include <QRandomGenerator>
#include <QResizeEvent>
#include <QTimer>

#include <functional>

namespace {

class ScreenTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        mScreen = showFirstScreen();
    }
    void TearDown() override
    {
        // The application object outlives the test, so display actions still queued there would
        // otherwise reach the next one.
        ClientApplication::instance()->clearDisplayActions();
        UiTest::TearDown();
    }

    // The open warning of the screen, or null.
    HVGenericDialog* warning() const
    {
        // The title alone is not enough: a dialog that was closed but not yet deleted is still a
        // child of the screen, and the visibility check skips it.
        for (HVGenericDialog* dialog : mScreen->findChildren<HVGenericDialog*>()) {
            if (dialog->dialogTitle() == "Warning" && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    TestScreen* mScreen = nullptr;
};

TEST_F(ScreenTest, OnlyNoOrABrokenWarningStaysWhileAMatchOrTheTournamentQueueIsAtStake)
{
    const QString concede = "Leaving now will concede the match. Do you want to concede?";
    const QString drop = "Leaving now will cause you to drop from the tournament queue and you will have to rejoin "
                         "to reenter the queue. Do you want to leave?";
    // Gives a closure that looks the warning up when it is called. The table below is built before
    // any warning exists, so a pointer taken here would be null.
    const auto press = [this](const char* button) {
        return [this, button] { QTest::mouseClick(warning()->findChild<HVPushButton*>(button), Qt::LeftButton, {},
                                                  QPoint(4, 4)); };
    };
    const struct {
        const char* name;
        bool tournament;
        bool matchDialog;
        bool queueDialog;
        // What is done to the warning while it runs; none without one.
        std::function<void()> answer;
        QString text;
        bool leaves;
    } cases[] = {
        {"nothing at stake", false, true, true, nullptr, QString(), true},
        {"no dialog open", true, false, false, nullptr, QString(), true},
        {"no", true, true, false, press("leftbutton"), concede, false},
        {"yes", true, true, false, press("rightbutton"), concede, true},
        {"the queue's text wins", true, true, true, press("rightbutton"), drop, true},
        {"closed without an answer", true, false, true, [this] { warning()->closeDialog(); }, drop, true},
        {"deleted while open", true, false, true, [this] { delete warning(); }, drop, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ClientApplication::instance()->setTournamentInfo(each.tournament ? 3 : 0, 1, 0, 9);
        std::unique_ptr<QWidget> matchDialog;
        // The match dialog is a child of the window, the queue dialog further down a child of the
        // screen. Both are owned by the loop body, so the next case starts without them.
        if (each.matchDialog) {
            matchDialog = std::make_unique<QWidget>(mWindow.get());
            matchDialog->setObjectName("matchDialog");
        }
        std::unique_ptr<QWidget> queueDialog;
        if (each.queueDialog) {
            queueDialog = std::make_unique<QWidget>(mScreen);
            queueDialog->setObjectName("tourneyDialog");
        }
        QString shown;
        bool asked = false;
        // canLeave only returns once the warning is answered, so this shot has to be queued first;
        // it fires in the event loop the warning runs. It writes to locals of this iteration and
        // therefore must have fired before the iteration ends.
        QTimer::singleShot(0, mScreen, [&] {
            asked = warning() != nullptr;
            if (!asked)
                return;
            for (const HVLabel* label : warning()->findChildren<HVLabel*>()) {
                if (label->text().startsWith("Leaving"))
                    shown = label->text();
            }
            // The answer comes last because it closes or deletes the dialog whose labels were just
            // read.
            each.answer();
        });
        EXPECT_EQ(mScreen->canLeave(), each.leaves);
        EXPECT_EQ(asked, each.answer != nullptr);
        EXPECT_EQ(shown, each.text);
        // A closed dialog may only be marked for deletion; running the deferred deletes first
        // keeps it out of the next case.
        flushDeletes();
        EXPECT_EQ(warning(), nullptr);
        // The single shot of a case without a warning fires here.
        QCoreApplication::processEvents();
    }
}

TEST_F(ScreenTest, CentringUsesTheFixedSizeOrTheHintAndJittersFromTheScreensSource)
{
    mScreen->resize(1024, 768);
    QWidget fixed(mScreen);
    fixed.setFixedSize(100, 60);
    mScreen->centerWidget(&fixed, false);
    // Half of the free space on each axis: (1024 - 100) / 2 = 462 and (768 - 60) / 2 = 354.
    EXPECT_EQ(fixed.pos(), QPoint(462, 354));
    QWidget large(mScreen);
    large.setFixedSize(2000, 1000);
    mScreen->centerWidget(&large, false);
    // Plain centring would give (1024 - 2000) / 2 = -488 and (768 - 1000) / 2 = -116; negative
    // positions are held at 0, so the top left corner stays in view.
    EXPECT_EQ(large.pos(), QPoint(0, 0));
    QLabel hinted("a label of some length", mScreen);
    mScreen->centerWidget(&hinted, false);
    EXPECT_EQ(hinted.pos(), QPoint((1024 - hinted.sizeHint().width()) / 2, (768 - hinted.sizeHint().height()) / 2));

    // The jitter comes from the source the screen is given.
    QRandomGenerator source(11);
    // Two generators with the same seed give the same sequence, so this one predicts the offsets.
    // The x offset must be drawn before the y offset, each from -70 to 69.
    QRandomGenerator same(11);
    mScreen->setJitterSource(&source);
    for (int round = 0; round < 20; ++round) {
        mScreen->centerWidget(&fixed, true);
        const QPoint offset = fixed.pos() - QPoint(462, 354);
        EXPECT_EQ(offset.x(), int(same.bounded(140)) - 70);
        EXPECT_EQ(offset.y(), int(same.bounded(140)) - 70);
    }
    // The source is a local of this test while the screen lives on, so the screen must let go of
    // the pointer here.
    mScreen->setJitterSource(nullptr);
}

TEST_F(ScreenTest, TheDataPathIsCleanedBelowTheDataDirectory)
{
    const std::optional<std::string> former = getDataDirectory();
    // Dot segments and doubled slashes are resolved before the data folder is appended: the
    // directory becomes /games/vexhall, and the result ends in a slash.
    setDataDirectory("/games/vexhall/./bin/..//");
    EXPECT_EQ(mScreen->dataPath("decks"), "/games/vexhall/data/decks/");
    EXPECT_EQ(mScreen->dataPath("decks/tournament"), "/games/vexhall/data/decks/tournament/");
    EXPECT_EQ(mScreen->dataPath("decks/../collections"), "/games/vexhall/data/collections/");
    setDataDirectory(former.value_or(""));
}

TEST_F(ScreenTest, TheNavigationColumnAndTheTournamentMonitorFollowTheScreen)
{
    auto* row = new QHBoxLayout;
    mScreen->createNavTabBar(row, HVNavTabBar::kDeckBuilderTab);
    auto* bar = mScreen->findChild<HVNavTabBar*>("navTabBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->screenTab(), HVNavTabBar::kDeckBuilderTab);
    EXPECT_EQ(bar->currentTab(), HVNavTabBar::kDeckBuilderTab);
    ASSERT_EQ(row->count(), 2);
    EXPECT_NE(row->itemAt(0)->spacerItem(), nullptr);
    auto* column = qobject_cast<QVBoxLayout*>(row->itemAt(1)->layout());
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->itemAt(0)->widget(), bar);
    EXPECT_EQ(column->stretch(0), 2000);
    EXPECT_EQ(column->stretch(1), 1);
    // The row has no parent, so the test deletes it. That takes the nested column along but not
    // the bar, since a layout does not own its widgets.
    delete row;

    mScreen->createTournamentMonitor();
    HVTournamentMonitor* monitor = mScreen->tournamentMonitor();
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->objectName(), "tournamentMonitor");
    EXPECT_EQ(monitor->size(), QSize(200, 21));
    int resized = 0;
    QObject::connect(mScreen, &HVScreen::resized, [&] { ++resized; });
    mScreen->resize(1100, 800);
    // The event is also sent directly, so the handler has run by the next line even if resize()
    // deferred its own. That can make two signals, hence the check for at least one.
    QResizeEvent resize(QSize(1100, 800), QSize(1024, 768));
    QCoreApplication::sendEvent(mScreen, &resize);
    // The monitor sits in the bottom right corner: 1100 - 200 = 900 and 800 - 21 = 779.
    EXPECT_EQ(monitor->geometry(), QRect(900, 779, 200, 21));
    EXPECT_GE(resized, 1);
}

TEST_F(ScreenTest, APictureAskedForWithoutAWidgetTakesTheCurrentScreensSkin)
{
    // The screens' skin is the style's here, then the second skin.
    QPixmap picture;
    ASSERT_TRUE(HVPaintUtils::getPixmap("sidetab", HVPixmapFactory::kSkinImage, picture));
    EXPECT_EQ(pixel(picture.toImage(), 2, 2), uiskin::kTab);
    struct TestSkinScreen : TestScreen
    {
        using TestScreen::TestScreen;
        QString skinName() const override { return "_Test"; }
    };
    // From here on the current screen names another skin, so the same request without a widget
    // must give a different picture.
    mWindow->replaceScreen(new TestSkinScreen(mWindow->log, 6, 0, mWindow.get(), "screen"));
    ASSERT_TRUE(HVPaintUtils::getPixmap("sidetab", HVPixmapFactory::kSkinImage, picture));
    EXPECT_EQ(pixel(picture.toImage(), 2, 2), uiskin::kTestSkin);
    // Without a window the style's skin answers.
    sMainWindow = nullptr;
    ASSERT_TRUE(HVPaintUtils::getPixmap("sidetab", HVPixmapFactory::kSkinImage, picture));
    EXPECT_EQ(pixel(picture.toImage(), 2, 2), uiskin::kTab);
}

TEST_F(ScreenTest, AScreenWithoutAnEntryOfItsOwnPushesADummy)
{
    // With an empty history, the single entry found below can only come from this screen change.
    mWindow->clearScreenHistory();
    HVChangeScreenEvent::send(TestScreen::kNoEntryKind);
    ASSERT_EQ(mWindow->screenHistory().size(), 1u);
    EXPECT_TRUE(mWindow->screenHistory().front().isDummy());
    EXPECT_EQ(mWindow->screenHistory().front().label, "Dummy");
}

} // namespace
