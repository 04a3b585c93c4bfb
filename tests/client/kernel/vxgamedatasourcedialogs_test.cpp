/*
 * Posts numbered board events to a game data source and checks the dialogs that appear on a game
 * screen: information boxes, offers to draw or adjourn, link tips and the box at a match's end.
 * The fixture puts a recording match under the board and a fixed-size screen over the data source.
 * A test then finds the boxes among the screen's children, presses their buttons and reads back
 * answers, signals, sounds or queued commands. Closed boxes are deleted through the event loop, so
 * deferred deletes are flushed before boxes are looked up afresh.
 */
#include "boardfixture.h"
#include "client/kernel/vxstyle.h"
#include "client/ui/vxgamescreen.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextengine.h"
#include "common/networking/game_command/gamecommand.h"
#include "rules/game/vxplayer.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtipmanager.h"
#include "common/widgets/hvtooltip.h"
#include "testsupport/bundledcontent.h"
#include "testsupport/cuttexts.h"
#include "testsupport/inkrect.h"

#include <QApplication>
#include <QPixmapCache>
#include <QPointer>
#include <QTest>

#include <tuple>

namespace {

// A match that records the user's answers to offers.
class AnsweringGame : public VXGame
{
public:
    void answerDrawOffer(int32_t playerID, bool accept) override { answers.emplace_back("draw", playerID, accept); }
    void answerAdjournOffer(int32_t playerID, bool accept) override
    {
        answers.emplace_back("adjourn", playerID, accept);
    }

    // One entry per call, in call order: the kind of offer, the answering player and whether it
    // was accepted. Tests clear it between cases so that a comparison with a single entry also
    // proves there was no second answer.
    std::vector<std::tuple<std::string, int, bool>> answers;
};

// The board's data source over a game screen filling its window, for a match
// whose own player is 2.
class GameDialogsTest : public BoardTest
{
protected:
    // Replaces the fixture's match with the recording one. mAnswering and mGame then point at the
    // same object, mAnswering only giving access to the recorded answers. The new match has to be
    // made the current game, since the old one has just been deleted.
    void attachBoard() override
    {
        delete mGame;
        mAnswering = new AnsweringGame;
        mGame = mAnswering;
        mGame->setGameID(kGameID);
        Game::setCurrentGame(mGame);
    }

    void SetUp() override
    {
        // Comes first because the lines below use the base's mSource and mGame.
        BoardTest::SetUp();
        // The screen fills its window, as in the main window.
        // The window is made once the application exists.
        mWindow = std::make_unique<QWidget>();
        mScreen = std::make_unique<VXGameScreen>(mWindow.get(), "gameScreen");
        mScreen->setGameDataSource(mSource.get());
        // The positions expected in the placement test are worked out from this 1024 by 768 size.
        mScreen->resize(1024, 768);
        // Recorded answers and broadcast commands are expected to carry this 2.
        mGame->setMyPlayerID(2);
    }

    void TearDown() override
    {
        // The screen goes before the base tears down, while the data source it was given is still
        // there. The flush after it carries out deletions that closed dialogs have left pending.
        mScreen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BoardTest::TearDown();
    }

    // Finds information boxes by object name whether or not they are visible, so queued boxes
    // count, and so do closed ones until their deferred delete has run. The tests index the result
    // in the order of posting.
    std::vector<HVGenericDialog*> boxes() const
    {
        const QList<HVGenericDialog*> found = mScreen->findChildren<HVGenericDialog*>("infoBox");
        return std::vector<HVGenericDialog*>(found.begin(), found.end());
    }

    // Needs a box that has a "textLabel" child; the result of the lookup is used without a null
    // check.
    static QString textOf(const HVGenericDialog& box) { return box.findChild<HVLabel*>("textLabel")->text(); }

    AnsweringGame* mAnswering = nullptr;
    std::unique_ptr<QWidget> mWindow;
    // A child of mWindow that is also owned here, so it must be destroyed before the window, or
    // the window would delete it first. TearDown does so, and the order of declaration gives the
    // same order on destruction.
    std::unique_ptr<VXGameScreen> mScreen;
};

// Posts two boxes and then a tech choice, and follows the count of choice signals: it stays 0
// while either box is left and becomes 1 when the second is dismissed.
TEST_F(GameDialogsTest, InformationBoxesQueueBehindTheShownOneAndTheTechChoicesWaitForTheLast)
{
    int choices = 0;
    // With the screen as context object, the connection ends when the screen is destroyed.
    QObject::connect(mSource.get(), &VXGameDataSource::displayTurnTechChoice, mScreen.get(), [&choices] { ++choices; });
    post(20070, "First <b>news</b>", "OK", "", 0, "center");
    post(20070, "Second", "OK", "", 0, 10, 20);
    post(20025, 1, IntegerList{20002}, 4);
    std::vector<HVGenericDialog*> open = boxes();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(textOf(*open[0]), "First <b>news</b>");
    EXPECT_TRUE(open[0]->isVisible());
    EXPECT_FALSE(open[1]->isVisible());
    EXPECT_EQ(choices, 0);

    // "OK" on the first shows the second; on the second the choice comes.
    QPointer<HVGenericDialog> second = open[1];
    // A failed ASSERT in here leaves only the lambda, not the test.
    auto pressOK = [](HVGenericDialog& box) {
        auto* ok = box.findChild<HVPushButton*>("leftbutton");
        ASSERT_NE(ok, nullptr);
        ok->click();
    };
    pressOK(*open[0]);
    // The closed box can still be read because its deletion is deferred, not done inside the
    // click.
    EXPECT_FALSE(open[0]->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(choices, 0);
    pressOK(*second);
    EXPECT_EQ(choices, 1);
    // One sound for the one tech choice; the news boxes add none to the list.
    EXPECT_EQ(mSource->mSounds, std::vector<int>{20031});

    // A close of all boxes discards the queued one unseen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    post(20070, "Third", "", "", 0, "hand");
    post(20070, "Fourth", "OK", "", 0, "hand");
    open = boxes();
    // Two only because the flush above removed the pair dismissed earlier; otherwise boxes() would
    // find those as well.
    ASSERT_EQ(open.size(), 2u);
    // Without a button text the box has no button.
    EXPECT_EQ(open[0]->findChild<HVPushButton*>("leftbutton"), nullptr);
    QPointer<HVGenericDialog> fourth = open[1];
    post(20071);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A null pointer shows that the queued box was deleted, not merely hidden.
    EXPECT_TRUE(fourth.isNull());
    EXPECT_TRUE(boxes().empty());
}

TEST_F(GameDialogsTest, InformationBoxesGoWhereTheirPresetOrPointSays)
{
    struct Case {
        const char* what;
        std::function<void()> post;
        // Takes the box's size because some presets measure from the screen's right or bottom
        // edge. The result is in screen coordinates.
        std::function<QPoint(const QSize&)> expected;
    };
    // For a box 280 wide, "topright" gives x = 1024 - 280 - 324 = 420 and y = 100. The "center"
    // and "hand" rows use fixed sizes instead of the box's own, so "center" is always (372, 284).
    // "BottomLeft" shows that case is ignored, and the unknown word "middle" falls back to the
    // origin.
    const Case cases[] = {
        {"a point", [this] { post(20070, "x", "OK", "", 0, 40, 50); }, [](const QSize&) { return QPoint(40, 50); }},
        {"top right", [this] { post(20070, "x", "OK", "", 0, "topright"); },
         [](const QSize& box) { return QPoint(1024 - box.width() - 324, 100); }},
        {"capitals", [this] { post(20070, "x", "OK", "", 0, "BottomLeft"); },
         [](const QSize& box) { return QPoint(28, 768 - box.height() - 243); }},
        {"top left", [this] { post(20070, "x", "OK", "", 0, "topleft"); }, [](const QSize&) { return QPoint(28, 69); }},
        {"bottom right", [this] { post(20070, "x", "OK", "", 0, "bottomright"); },
         [](const QSize& box) { return QPoint(1024 - box.width() - 324, 768 - box.height() - 273); }},
        {"centre", [this] { post(20070, "x", "OK", "", 0, "center"); },
         [](const QSize&) { return QPoint((1024 - 280) / 2, (768 - 200) / 2); }},
        {"magnified card's caption", [this] { post(20070, "x", "OK", "", 0, "mozcaption"); },
         [](const QSize&) { return QPoint(266, 247); }},
        {"hand", [this] { post(20070, "x", "OK", "", 0, "hand"); }, [](const QSize&) { return QPoint(268, 768 - 200); }},
        {"Go button", [this] { post(20070, "x", "OK", "", 0, "go"); },
         [](const QSize& box) { return QPoint(1024 - box.width() - 126, 768 - box.height() - 46); }},
        {"no preset", [this] { post(20070, "x", "OK", "", 0, "middle"); }, [](const QSize&) { return QPoint(0, 0); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        each.post();
        const std::vector<HVGenericDialog*> open = boxes();
        ASSERT_EQ(open.size(), 1u);
        // The box's position is global, so the expected point is mapped from the screen first.
        EXPECT_EQ(open[0]->pos(), mScreen->mapToGlobal(each.expected(open[0]->sizeHint())));
        // Closing and flushing here lets the next case find exactly one box.
        post(20071);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Mistyped arguments are dropped with no box made.
    post(20070, "x", 3, "", 0, "center");
    // The 3 stands where the other posts pass the button's text.
    EXPECT_TRUE(boxes().empty());
}

TEST_F(GameDialogsTest, AnotherPlayersOfferIsAnsweredByTheUsersPlayerAndClosesWhenTheOfferEnds)
{
    using Answer = std::tuple<std::string, int, bool>;
    // Offer boxes carry no object name, which tells them from the "infoBox" ones. Only visible
    // ones count, so a closed box awaiting deletion is left out.
    auto offers = [this] {
        std::vector<HVGenericDialog*> open;
        for (HVGenericDialog* dialog : mScreen->findChildren<HVGenericDialog*>())
            if (dialog->isVisible() && dialog->objectName().isEmpty())
                open.push_back(dialog);
        return open;
    };
    // "Yes" closes the box; after "No" it stands until the offer's end
    // arrives (44 for a draw, 47 for an adjournment).
    const struct {
        int type;
        const char* title;
        bool yes;
        Answer answer;
        int end;
    } cases[] = {
        {45, "Draw", true, {"draw", 2, true}, 44},
        {45, "Draw", false, {"draw", 2, false}, 44},
        {46, "Adjourn", true, {"adjourn", 2, true}, 47},
        {46, "Adjourn", false, {"adjourn", 2, false}, 47},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.title << " " << each.yes);
        mAnswering->answers.clear();
        post(each.type, "Ann offers a rest.");
        std::vector<HVGenericDialog*> open = offers();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0]->dialogTitle(), each.title);
        EXPECT_EQ(open[0]->findChild<HVLabel*>("messageLabel")->text(), "Ann offers a rest.");
        EXPECT_TRUE(mSource->isPopupDialogOpen());
        // The second right button is "Yes" and the left one is "No".
        if (each.yes)
            open[0]->handleRightButton2Click();
        else
            open[0]->handleLeftButtonClick();
        // The answer carries player 2, the user's own, and is given exactly once.
        EXPECT_EQ(mAnswering->answers, std::vector<Answer>{each.answer});
        EXPECT_EQ(offers().size(), each.yes ? 0u : 1u);
        // Posted after "Yes" too, when the box has already closed, so the end event must also cope
        // with having no box to close.
        post(each.end);
        EXPECT_TRUE(offers().empty());
        EXPECT_FALSE(mSource->isPopupDialogOpen());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The offer withdrawn closes its box unanswered.
    mAnswering->answers.clear();
    post(45, "Again?");
    ASSERT_EQ(offers().size(), 1u);
    // This box came from 45, a draw offer, yet 47, used above to end adjournments, closes it as
    // well.
    post(47);
    EXPECT_TRUE(offers().empty());
    EXPECT_FALSE(mSource->isPopupDialogOpen());
    EXPECT_TRUE(mAnswering->answers.empty());
}

// The user's own offer goes to every player under the user's player and
// waits in a box whose Cancel withdraws it; the offer's end closes the box.
TEST_F(GameDialogsTest, TheUsersOwnOfferIsBroadcastAndItsCancelRefuses)
{
    using Answer = std::tuple<std::string, int, bool>;
    const struct {
        const char* title;
        const char* command;
        const char* text;
        // Pointers to members let one loop run both kinds of offer: the first makes the offer, the
        // second ends it.
        void (VXGameDataSource::*offer)();
        void (VXGameDataSource::*end)();
        Answer answer;
    } cases[] = {
        {"Draw", "GameCommand_OfferDraw", "Please wait while your opponent considers your draw offer.",
         &VXGameDataSource::handleConfirmOfferDraw, &VXGameDataSource::handleCancelDraw, {"draw", 2, false}},
        {"Adjourn", "GameCommand_OfferAdjournment", "Please wait while your opponent considers your offer to adjourn.",
         &VXGameDataSource::handleConfirmOfferAdjourn, &VXGameDataSource::handleCancelAdjourn, {"adjourn", 2, false}},
    };
    // The broadcast needs players to go to; the loop below pops the queues of players 1 and 2.
    for (int seat = 0; seat < 2; ++seat)
        mGame->addPlayer(new VXPlayer);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.title);
        mAnswering->answers.clear();
        (mSource.get()->*each.offer)();
        // Queued for each of the two players.
        for (int32_t playerID : {1, 2}) {
            // The popped command belongs to the caller, hence the unique_ptr.
            std::unique_ptr<GameCommand> command(mGame->popOutgoingCommand(playerID));
            ASSERT_NE(command, nullptr) << playerID;
            EXPECT_EQ(command->getClassName(), each.command);
            EXPECT_EQ(command->getPlayerID(), 2);
            // An empty queue on the second pop proves one command per player, with the offering
            // player 2 among the receivers.
            EXPECT_EQ(mGame->popOutgoingCommand(playerID), nullptr);
        }
        QList<HVGenericDialog*> open;
        for (HVGenericDialog* dialog : mScreen->findChildren<HVGenericDialog*>())
            if (dialog->isVisible())
                open << dialog;
        ASSERT_EQ(open.size(), 1);
        EXPECT_EQ(open[0]->dialogTitle(), each.title);
        EXPECT_EQ(open[0]->findChild<HVLabel*>("messageLabel")->text(), each.text);
        QStringList buttons;
        // Hidden buttons are skipped, so the check concerns what the user can see.
        for (const HVPushButton* button : open[0]->findChildren<HVPushButton*>())
            if (button->isVisible())
                buttons << button->text();
        EXPECT_EQ(buttons, QStringList{"Cancel"});
        EXPECT_TRUE(mSource->isPopupDialogOpen());
        // The left button is "Cancel" here; withdrawing is recorded as a refusal by the user's own
        // player, such as ("draw", 2, false).
        open[0]->handleLeftButtonClick();
        EXPECT_EQ(mAnswering->answers, std::vector<Answer>{each.answer});
        // The flush below may delete the box, so it is watched through a QPointer; either deleted
        // or hidden counts as closed.
        QPointer<HVGenericDialog> box = open[0];
        (mSource.get()->*each.end)();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!box || !box->isVisible());
        EXPECT_FALSE(mSource->isPopupDialogOpen());
    }
}

// A "text:" link of an information box, held, registers its text as the tip
// of the link's area, right of it or, without room there, left of it; let
// go, the tip goes. A link without text shows none.
TEST_F(GameDialogsTest, ATextLinkOfAnInformationBoxShowsItsTipWhileHeld)
{
    ASSERT_TRUE(useBundledPicturesAndFaces(VEXHALL_BUNDLED_STORES));
    {
        // The enclosing block ends the style's life before the shared text engine and pixmap
        // factory are deleted below.
        VXStyle style;
        // The first link has a tip after "text:", the second has nothing after it.
        post(20070, "Read <link target=\"text:What the fleet costs.\">this</link> or <link target=text:>that</link>.",
             "OK", "", 0, "Center");
        const std::vector<HVGenericDialog*> open = boxes();
        ASSERT_EQ(open.size(), 1u);
        auto* label = open[0]->findChild<HVLabel*>("textLabel");
        ASSERT_NE(label, nullptr);
        // Several passes, since handling one event may post further ones.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        // Grabbing makes the label paint itself; its link areas are read only after that.
        label->grab();
        ASSERT_EQ(label->linkAreas().size(), 2);
        // The tips of the label's links (the label's own answers for the
        // whole of it).
        const auto linkTips = [label] {
            std::vector<const HVTipManager::Tip*> found;
            for (const HVTipManager::Tip* tip : HVTipManager::instance()->tipsOf(label))
                if (tip->rect != HVToolTip::wholeWidget())
                    found.push_back(tip);
            return found;
        };
        const QRect held = label->linkAreas()[0].rect;
        QTest::mouseMove(label, held.center());
        QTest::mousePress(label, Qt::LeftButton, {}, held.center());
        const std::vector<const HVTipManager::Tip*> shown = linkTips();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->text, "What the fleet costs.");
        EXPECT_EQ(shown[0]->rect, held);
        // Both places are 250 by 50 pixels, level with the link's top. For a link with right edge
        // 100 and top 40, the tip spans x 105 to 354 and y 40 to 89. On the other side, a left
        // edge of 300 gives x 45 to 294.
        EXPECT_EQ(shown[0]->geometry,
                  QRect(QPoint(held.right() + 5, held.top()), QPoint(held.right() + 254, held.top() + 49)));
        EXPECT_EQ(shown[0]->alternativeGeometry,
                  QRect(QPoint(held.left() - 255, held.top()), QPoint(held.left() - 6, held.top() + 49)));
        QTest::mouseRelease(label, Qt::LeftButton, {}, held.center());
        EXPECT_TRUE(linkTips().empty());
        const QRect empty = label->linkAreas()[1].rect;
        QTest::mouseMove(label, empty.center());
        QTest::mousePress(label, Qt::LeftButton, {}, empty.center());
        // Checked while the button is still down, so the missing tip is due to the empty target
        // and not to a release.
        EXPECT_TRUE(linkTips().empty());
        QTest::mouseRelease(label, Qt::LeftButton, {}, empty.center());
        post(20071);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // These shared instances and the pixmap cache outlive the test, so they are dropped to keep
    // the bundled pictures and faces out of later tests.
    HVTextEngine::deleteInstance();
    HVPixmapFactory::deleteInstance();
    QPixmapCache::clear();
}

// The box at the end of a match, on the bundled pictures and faces, shows
// its whole sentence: the text label is as high as the text engine lays the
// sentence out at its width, and the ink of its last line lies inside it,
// beside the winner's picture.
TEST_F(GameDialogsTest, TheVictoryBoxShowsItsWholeSentence)
{
    ASSERT_TRUE(useBundledPicturesAndFaces(VEXHALL_BUNDLED_STORES));
    {
        VXStyle style;
        // The box of the practice road's match, won by the Android seat.
        post(20070,
             "Kryndor Core (Android) defeated Vudezu (Silica) in a CULTURAL victory on turn 8 on map Twin Reaches.",
             "OK", "100000032", 0, "Center");
        const std::vector<HVGenericDialog*> open = boxes();
        ASSERT_EQ(open.size(), 1u);
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        auto* text = open[0]->findChild<HVLabel*>("textLabel");
        ASSERT_NE(text, nullptr);
        // Lays the same text out again at the label's own width, with 1000 pixels of height so
        // that nothing limits it.
        const QRect laid = HVTextEngine::instance()->boundingRect(text->text(), 11, 1, text->textAlignment(),
                                                               QRect(0, 0, text->width(), 1000));
        // With a single line, the checks on the last line below would prove little.
        ASSERT_GE(laid.height(), 2 * 11) << "the sentence takes more than one line";
        // bottom() is the last row inside the rectangle, so a layout ending at row 43 needs a
        // label 44 high.
        EXPECT_GE(text->height(), laid.bottom() + 1);
        const QImage shown = text->grab().toImage();
        const QRect ink = inkAgainstCorner(shown);
        ASSERT_FALSE(ink.isEmpty()) << "no sentence written";
        // Ink may stop up to four rows above the layout's bottom: with that at 43, ink down to 39
        // still passes.
        EXPECT_GE(ink.bottom(), laid.bottom() - 4) << "the last line is cut";
        // At least one row must stay free below the ink: in a picture 50 high, it may reach row 48
        // at most.
        EXPECT_LT(ink.bottom(), shown.height() - 1) << "the last line runs into the label's edge";
        auto* picture = open[0]->findChild<HVLabel*>("pixmapLabel");
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->pixmap().isNull()) << "the winner's picture is missing";
        EXPECT_FALSE(text->geometry().intersects(picture->geometry()));
        // Its button reads whole too.
        int checked = 0;
        EXPECT_EQ(cutTexts(*open[0], checked), "");
        // Guards against an empty result that came from checking no text at all.
        EXPECT_GE(checked, 1);
        post(20071);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    HVTextEngine::deleteInstance();
    HVPixmapFactory::deleteInstance();
    QPixmapCache::clear();
}

} // namespace

// Tech choices that come while a box is shown wait for the boxes to go,
// then come the turn's choices first and the star systems' after, each with
// its fanfare; without a box a star system's choice comes at once.
TEST_F(GameDialogsTest, DeferredTechChoicesComeTurnChoicesFirstWhenTheBoxesGo)
{
    SignalLog log;
    // Both signals go into one log, so their order relative to each other can be checked.
    log.watch(mSource.get(), &VXGameDataSource::displayTurnTechChoice, "displayTurnTechChoice");
    log.watch(mSource.get(), &VXGameDataSource::displayStarSystemTechChoice, "displayStarSystemTechChoice");
    post(20070, "News", "OK", "", 0, "center");
    // Posted before the turn's choice on purpose: the order of arrival is 7, turn, 8, while the
    // order expected later is turn, 7, 8.
    post(20026, 7, IntegerList{20004});
    post(20025, 1, IntegerList{20002}, 4);
    post(20026, 8, IntegerList{20005, 20006});
    // take() also empties the log, so each later check sees only what came after the one before.
    EXPECT_TRUE(log.take().empty());
    EXPECT_TRUE(mSource->mSounds.empty());
    // Closing the boxes releases the waiting choices within this call; no events are processed
    // before the log is read.
    post(20071);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"displayTurnTechChoice(1, [20002], 4)",
                                                    "displayStarSystemTechChoice(7, [20004])",
                                                    "displayStarSystemTechChoice(8, [20005,20006])"}));
    EXPECT_EQ(mSource->mSounds, (std::vector<int>{20031, 20031, 20031}));
    post(20026, 9, IntegerList{20007});
    EXPECT_EQ(log.take(), std::vector<std::string>{"displayStarSystemTechChoice(9, [20007])"});
    // The three earlier fanfares plus one for the choice that came at once.
    EXPECT_EQ(mSource->mSounds.size(), 4u);
}
