/*
 * Takes a match's seat box through the match states and checks what each seat shows and which
 * commands go out. The fixture registers one match, seats its players in a real box and finds a
 * seat's widgets by object name. The tests then play both sides: they emit the match's signals as
 * if news had arrived, and click buttons and drop-down rows as the user would. State changes are
 * followed by a turn of the event loop where the seat finishes its work there. Further tests cover
 * bid pictures, clock actions sent through the application, seats added late, calls for attention
 * and the stopping of the match clock.
 */
#include "chatfixture.h"
#include "common/all/clock.h"
#include "common/client/displayaction.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/lobby/match.h"
#include "common/networking/match_command/matchcommand_selectstartposition.h"
#include "common/networking/match_command/matchcommand_setbid.h"
#include "common/networking/match_command/matchcommand_setready.h"
#include "common/widgets/hvcustommenuitem.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvmatchplayer.h"
#include "common/widgets/hvmatchplayerbox.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtimer.h"
#include "testsupport/messagecapture.h"
#include "testsupport/screenshot.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <tuple>

namespace {

// Match 40 with the user and Ann as players and Bob observing, its seat box
// built and seated.
class MatchSeatsTest : public ChatTest
{
protected:
    static constexpr int kMatch = 40;

    // The box is handed only the match's number, so the match is registered with the lobby service
    // before setMatch and addPlayer use that number.
    void SetUp() override
    {
        ChatTest::SetUp();
        mMatch = std::make_unique<Match>();
        mMatch->setGroupID(kMatch);
        mMatch->setMatchState(1);
        for (int player : {kMe, kAnn})
            mMatch->addMember(player, kPlayerRole);
        mMatch->addMember(kBob, kObserverRole);
        LobbyService::instance()->addLobby(mMatch.get());
        mBox = std::make_unique<HVMatchPlayerBox>(nullptr, "playerBox");
        mBox->buildBox();
        mBox->setMatch(kMatch);
        // Ann is added twice and Bob only observes, so the box must end up with two seats from
        // these four calls. The first test checks that.
        for (int account : {kMe, kAnn, kBob, kAnn})
            mBox->addPlayer(account, kMatch);
        mBox->show();
    }

    // The box goes first, while the match it was set to still exists, and both go before the base
    // fixture is taken down.
    void TearDown() override
    {
        mBox.reset();
        mMatch.reset();
        ChatTest::TearDown();
    }

    // Gives null for an account without a seat, so a test that expects a seat to be missing
    // compares the pointer and does not use it.
    HVMatchPlayer* seat(int account) const { return mBox->seatOf(account); }

    // The search covers all descendants of the seat and needs both the name and the widget type to
    // fit; otherwise the result is null.
    template <class Widget>
    static Widget* part(HVMatchPlayer* seat, const char* name)
    {
        return seat->findChild<Widget*>(name);
    }

    // A missing label reads as "(none)", which keeps it apart from a label that is there but empty
    // and lets a test expect the absence as plain text.
    static QString labelText(HVMatchPlayer* seat, const char* name)
    {
        auto* label = part<HVLabel>(seat, name);
        return label ? label->text() : QString("(none)");
    }

    // Picks the value in a drop-down with clicks: the button, then the row.
    // The row is clicked from the popup's own loop.
    static void choose(HVDropDownButton* dropDown, int value)
    {
        // The timer must be set before the click, because the click does not return while the
        // popup's loop runs. If the value has no row, the popup is closed instead, so that the
        // test fails on its checks and does not hang. With the button as context, the timer is
        // dropped if the button goes first.
        QTimer::singleShot(50, dropDown, [dropDown, value] {
            HVPopupMenu* popup = dropDown->popup();
            if (popup && popup->itemWidget(value))
                QTest::mouseClick(popup->itemWidget(value), Qt::LeftButton, {}, QPoint(5, 5));
            else if (popup)
                popup->close();
        });
        QTest::mouseClick(dropDown, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // The seat's overlay is drawn once the event loop has run.
    static bool drawnActive(HVMatchPlayer* seat)
    {
        QCoreApplication::processEvents();
        return seat->isActive();
    }

    std::unique_ptr<Match> mMatch;
    // Declared after the match, so that it is also destroyed before it.
    std::unique_ptr<HVMatchPlayerBox> mBox;
};

// One match goes through states 1 to 4 and back to 1 on the same two seats, so each stage also
// checks that the widgets of the stage before have given way. The order of the stages matters:
// later checks build on the bids and ready flags set earlier.
TEST_F(MatchSeatsTest, SeatsWalkThroughTheMatchStatesWithTheLocalPlayersControls)
{
    // The observer has no seat, a player one.
    EXPECT_EQ(mBox->players(), (std::vector<int>{kMe, kAnn}));
    EXPECT_EQ(seat(kBob), nullptr);

    // State 1: ready yourself.
    EXPECT_EQ(labelText(seat(kMe), "ready"), "Ready yourself:");
    EXPECT_EQ(labelText(seat(kAnn), "ready"), "Unready");
    // Another player's seat only reports a state; the control to change it belongs to the user's
    // own seat.
    EXPECT_EQ(part<HVPushButton>(seat(kAnn), "readyButton"), nullptr);
    auto* ready = part<HVPushButton>(seat(kMe), "readyButton");
    ASSERT_NE(ready, nullptr);
    QTest::mouseClick(ready, Qt::LeftButton, {}, QPoint(5, 5));
    const auto readies = sent<MatchCommand_SetReady>();
    ASSERT_EQ(readies.size(), 1u);
    EXPECT_EQ(readies[0]->getAccountID(), kMe);
    EXPECT_EQ(readies[0]->getMatchID(), kMatch);
    EXPECT_TRUE(readies[0]->isReady());
    // The click above only sent the command. The match's signal is what the seats are told the new
    // state by, and once the user is ready the same button offers the way back, "Unready".
    mMatch->emitReceiveReady(kMe, true);
    mMatch->emitReceiveReady(kAnn, true);
    EXPECT_EQ(ready->text(), "Unready");
    EXPECT_EQ(labelText(seat(kAnn), "ready"), "Ready");
    EXPECT_FALSE(drawnActive(seat(kAnn)));

    // State 2: bidding; the ready toggle no longer sends.
    mMatch->emitReceiveSetMatchState(2);
    QCoreApplication::processEvents();
    // The ready command of state 1 is dropped here, so that the empty list speaks for this toggle
    // alone.
    mSent.clear();
    mBox->buttonToggled(kMe, false);
    EXPECT_TRUE(mSent.empty());
    EXPECT_EQ(labelText(seat(kMe), "bid"), "Place Your Bid:");
    EXPECT_EQ(labelText(seat(kAnn), "bid"), "Waiting For Bid");
    EXPECT_NE(part<HVTimer>(seat(kMe), "timer"), nullptr);
    auto* bids = part<HVDropDownButton>(seat(kMe), "bidDropDown");
    ASSERT_NE(bids, nullptr);
    EXPECT_EQ(bids->items().size(), 17u);
    choose(bids, 12);
    const auto placed = sent<MatchCommand_SetBid>();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->getAccountID(), kMe);
    EXPECT_EQ(placed[0]->getMatchID(), kMatch);
    EXPECT_EQ(placed[0]->getBid(), 12);
    QCoreApplication::processEvents();
    // No signal about the user's bid was emitted: the seat shows the 12 from the choice itself.
    EXPECT_EQ(labelText(seat(kMe), "bid"), "Bid: 12");
    // This signal says that Ann has bid but not how much, so her label stays at "Bid placed" until
    // her value, 3, arrives below.
    mMatch->emitBidPlaced(kAnn);
    EXPECT_EQ(labelText(seat(kAnn), "bid"), "Bid placed");

    // State 3: the others' bids, then the local seat list.
    mMatch->emitReceiveBid(kAnn, 3);
    mMatch->emitReceiveSetMatchState(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(labelText(seat(kAnn), "bid"), "Bid: 3");
    // The list carries the positions open to the user, here 1 and 2, and brings the drop-down to
    // the user's seat; Ann's seat stays inactive.
    mMatch->emitReceiveSeatSelections(kMe, {1, 2});
    EXPECT_FALSE(drawnActive(seat(kAnn)));
    auto* seats = seat(kMe)->findChild<HVDropDownButton*>("seatSelections");
    ASSERT_NE(seats, nullptr);
    mSent.clear();
    choose(seats, 2);
    const auto positions = sent<MatchCommand_SelectStartPosition>();
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0]->getAccountID(), kMe);
    EXPECT_EQ(positions[0]->getSelectedPosition(), 2);
    // The list again adds no second clock or drop-down.
    mMatch->emitReceiveSeatSelections(kMe, {1, 2});
    EXPECT_EQ(seat(kMe)->findChildren<HVDropDownButton*>("seatSelections").size(), 1);
    EXPECT_EQ(seat(kMe)->findChildren<HVTimer*>("timer").size(), 1);

    // State 4: launch.
    mMatch->emitReceiveSetMatchState(4);
    EXPECT_FALSE(drawnActive(seat(kMe)));
    EXPECT_FALSE(drawnActive(seat(kAnn)));

    // Back to state 1: the rebuilt row starts with its label, the local
    // seat's button after it.
    mMatch->emitReceiveSetMatchState(1);
    QCoreApplication::processEvents();
    for (const int account : {kMe, kAnn}) {
        // An entry of a layout may be a spacer, whose widget is null, so the first entry is
        // checked before its name is read. This would catch a stretch left at the front by the
        // rebuilding.
        QLayout* row = part<QWidget>(seat(account), "playerWidget")->layout();
        ASSERT_NE(row->itemAt(0)->widget(), nullptr) << account;
        EXPECT_EQ(row->itemAt(0)->widget()->objectName(), "ready") << account;
    }
    EXPECT_EQ(part<QWidget>(seat(kMe), "playerWidget")->layout()->itemAt(1)->widget(),
              part<HVPushButton>(seat(kMe), "readyButton"));
    EXPECT_TRUE(saveScreenshot(mBox->grab().toImage(), "match_seats_ready_again"));
}

// The bids are set one after another on the same seat, so each case also has to replace the
// picture left by the one before. The cases put the change of style between 12 and 13: up to 12
// the picture's place is 109 wide and there is no count, while 13 gives one picture 18 wide with "
// x 13" beside it.
TEST_F(MatchSeatsTest, BidsShowTheirBurdenPictures)
{
    const struct
    {
        int bid;
        int imageWidth; // fixed or least width of the picture's label
        QColor picture; // null: no picture
        const char* times;
    } cases[] = {
        {0, 109, QColor(), "(none)"},
        {12, 109, skin::kBurden, "(none)"},
        {13, 18, skin::kHighBurden, " x 13"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.bid);
        seat(kAnn)->setBid(kAnn, each.bid);
        QCoreApplication::processEvents();
        auto* image = seat(kAnn)->findChild<QLabel*>("bidImg");
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(labelText(seat(kAnn), "bid"), QString("Bid: %1").arg(each.bid));
        // A widget without a set maximum reports a huge one, so a maximum of 1000 or more counts
        // as 0 and the minimum decides. A least width of 109 gives max(109, 0) = 109; a width
        // fixed at 18 gives max(18, 18) = 18.
        EXPECT_EQ(std::max(image->minimumWidth(), image->maximumWidth() < 1000 ? image->maximumWidth() : 0),
                  each.imageWidth);
        if (each.picture.isValid())
            EXPECT_EQ(pixel(image->pixmap().toImage(), 2, 2), each.picture);
        else
            EXPECT_TRUE(image->pixmap().isNull());
        EXPECT_EQ(labelText(seat(kAnn), "bidLabel"), each.times);
    }
}

// A clock action is consumed even when it names another match or carries a wrong type, but it
// changes the clock only when match and time are both right.
TEST_F(MatchSeatsTest, ClockActionsReachTheSeatsOfTheirMatchAndAreAlwaysConsumed)
{
    mMatch->emitReceiveSetMatchState(2);
    auto* clock = part<HVTimer>(seat(kMe), "timer");
    ASSERT_NE(clock, nullptr);
    // The box watches the whole application: an action sent to any object
    // reaches it, and one it consumes never reaches that object.
    struct Receiver : QObject
    {
        bool reached = false;
        bool event(QEvent* event) override
        {
            // The flag stays set once a display action has come through; deliver clears it before
            // each sending.
            reached = reached || event->type() == HVDisplayActionEvent::kType;
            return QObject::event(event);
        }
    } sink;
    // Builds an action with the match id, a zero and the time, in that order, and returns true
    // when the box consumed it. sendEvent works at once, so the action and the event may live on
    // the stack.
    const auto deliver = [&](int type, ValueData match, ValueData time) {
        DisplayAction action(type);
        action.addArg(match);
        action.addArg(int32_t(0));
        action.addArg(time);
        HVDisplayActionEvent event(&action);
        sink.reached = false;
        QCoreApplication::sendEvent(&sink, &event);
        return !sink.reached;
    };
    const auto integer = [](int value) {
        ValueData data;
        data.setInteger(value);
        return data;
    };
    // The text "40" reads like the right match id but has the string type, so it must fail the
    // integer check and not be converted.
    ValueData text;
    text.setString("40");
    EXPECT_TRUE(deliver(HVMatchPlayerBox::kMaxTimeAction, integer(kMatch), integer(90)));
    EXPECT_TRUE(deliver(HVMatchPlayerBox::kCurTimeAction, integer(kMatch), integer(75)));
    EXPECT_EQ(clock->maxTime(), 90);
    EXPECT_EQ(clock->curTime(), 75);
    // Match 41 is not the box's match: the action is consumed, yet its time of 5 must not reach
    // the clock, which the checks at the end confirm.
    EXPECT_TRUE(deliver(HVMatchPlayerBox::kCurTimeAction, integer(41), integer(5)));
    // A mistyped match id or time is logged with the failed assertion.
    for (const auto& [type, match, time] :
         {std::tuple{HVMatchPlayerBox::kCurTimeAction, text, integer(5)},
          std::tuple{HVMatchPlayerBox::kMaxTimeAction, integer(kMatch), text}}) {
        // A new capture for each case keeps one case's log from satisfying the next.
        MessageCapture messages;
        EXPECT_TRUE(deliver(type, match, time));
        EXPECT_TRUE(messages.contains(
            QString("HVMatchPlayerBox: display action %1 failed: mTypeID == kIntegerTypeID").arg(type).toStdString()))
            << type;
    }
    EXPECT_EQ(clock->maxTime(), 90);
    EXPECT_EQ(clock->curTime(), 75);
    // A type that is neither of the two clock actions passes through to the receiver.
    EXPECT_FALSE(deliver(15, integer(kMatch), integer(5)));
}

TEST_F(MatchSeatsTest, ASeatAddedDuringBiddingStartsWithItsBiddingRowAndLeavesOnRemoval)
{
    // The state is set on the box alone, before the seat exists, so the new seat has to take its
    // bidding row from the box and not from a signal.
    mBox->setMatchState(2);
    // Markup in a name must show as typed, so the label is expected to hold the escaped form.
    AccountRegistry::instance()->find(kBob)->setName("<b>Bob</b>");
    // The fixture made Bob an observer, and observers get no seat, so his role changes before he
    // is added to the box.
    mMatch->addMember(kBob, kPlayerRole);
    mBox->addPlayer(kBob, kMatch);
    ASSERT_NE(seat(kBob), nullptr);
    EXPECT_EQ(labelText(seat(kBob), "name"), "&lt;b&gt;Bob&lt;/b&gt;");
    EXPECT_EQ(labelText(seat(kBob), "bid"), "Waiting For Bid");
    EXPECT_EQ(mBox->players(), (std::vector<int>{kMe, kAnn, kBob}));
    mBox->removePlayer(kAnn, kMatch);
    EXPECT_EQ(mBox->players(), (std::vector<int>{kMe, kBob}));
}

// A seat that another player takes asks the main window for the user's
// attention; the user's own seat, an observer and a player seated already
// ask for none.
TEST_F(MatchSeatsTest, AnotherPlayersNewSeatAsksForTheUsersAttention)
{
    // The global main window is replaced for this test and put back at the end. The box is built
    // here because the fixture's own box was seated before this window stood in.
    HVMainWindow* former = sMainWindow;
    auto window = std::make_unique<AttentionWindow>(nullptr, "mainWindow", false);
    sMainWindow = window.get();
    auto box = std::make_unique<HVMatchPlayerBox>(nullptr, "playerBox");
    box->buildBox();
    box->setMatch(kMatch);
    const struct
    {
        const char* what;
        int account;
        std::vector<int> attention;
    } cases[] = {
        {"the user's own seat", kMe, {}},
        {"Ann's seat", kAnn, {0}},
        {"Ann seated again", kAnn, {}},
        {"Bob observing", kBob, {}},
    };
    // The cases share one box and depend on their order: "Ann seated again" has meaning only after
    // the case that seated her.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        window->attention.clear();
        box->addPlayer(each.account, kMatch);
        EXPECT_EQ(window->attention, each.attention);
    }
    // The box goes while its window still exists, and the global is put back before the window is
    // destroyed at the end of the scope.
    box.reset();
    sMainWindow = former;
}

// The bid or the seat the user chooses stops the match clock: no tick
// follows. A choice that arrives in another state leaves it running.
TEST_F(MatchSeatsTest, ABidOrASeatChosenStopsTheMatchClock)
{
    ClientApplication* application = ClientApplication::instance();
    application->setLobby(mMatch.get());
    int64_t now = 1'700'000'000'000;
    // The clock's ticks in the next second.
    const auto ticksInASecond = [&] {
        // The time is shared by all calls, so each call moves one more second on. The queue is
        // emptied after counting, so that a tick is not counted twice.
        now += 1000;
        Clock::setFixedTime(now);
        application->updateTimers();
        const DisplayActionList& posted = application->getDisplayActionQueue();
        const auto ticks = std::count_if(posted.begin(), posted.end(), [](const DisplayAction* action) {
            return action->getType() == HVMatchPlayerBox::kCurTimeAction;
        });
        application->clearDisplayActions();
        return ticks;
    };
    const struct
    {
        const char* what;
        int state;
        bool stops;
    } cases[] = {
        {"a bid", 2, true},
        {"a seat", 3, true},
        {"a value at the launch", 4, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        mMatch->emitReceiveSetMatchState(each.state);
        QCoreApplication::processEvents();
        // The clock is set before the timer starts, so the timer begins at the very moment from
        // which the next second is measured.
        Clock::setFixedTime(now);
        application->setMatchTimer(30);
        // The tick before the choice proves that the timer was running; without it, a count of 0
        // afterwards would prove nothing.
        EXPECT_EQ(ticksInASecond(), 1);
        MessageCapture messages;
        if (each.state == 2) {
            choose(part<HVDropDownButton>(seat(kMe), "bidDropDown"), 4);
        } else if (each.state == 3) {
            mMatch->emitReceiveSeatSelections(kMe, {1, 2});
            choose(seat(kMe)->findChild<HVDropDownButton*>("seatSelections"), 2);
        } else {
            // State 4 offers no list to click, so the seat's handler is called directly. It logs
            // the state and leaves the timer running.
            seat(kMe)->valueSelected(1);
            EXPECT_TRUE(messages.contains("valueSeleted recieved with match state of 4"));
        }
        EXPECT_EQ(ticksInASecond(), each.stops ? 0 : 1);
    }
    // These counts cover all three cases: one bid and one position were sent, and the value at the
    // launch sent neither.
    EXPECT_EQ(sent<MatchCommand_SetBid>().size(), 1u);
    EXPECT_EQ(sent<MatchCommand_SelectStartPosition>().size(), 1u);
    // The application was given a plain pointer to the match, so it is taken back before the
    // fixture destroys the match. The fixed time is shared as well and would otherwise reach later
    // tests.
    application->clearLobbyIfCurrent(mMatch.get());
    Clock::useSystemTime();
}

} // namespace

namespace {

// The platform's style lays the skin's track under the seats' scroll bar,
// which the game's style then draws.
TEST_F(MatchSeatsTest, TheSeatsScrollOnTheSkinsTrack)
{
    auto* view = mBox->findChild<QScrollArea*>("scrollView");
    ASSERT_NE(view, nullptr);
    const QScrollBar* bar = view->verticalScrollBar();
    // Qt fills a widget's background from its palette only when this flag is on, so the track
    // needs both the flag and the texture in the Window brush.
    EXPECT_TRUE(bar->autoFillBackground());
    EXPECT_EQ(bar->palette().brush(QPalette::Window).texture().toImage().pixelColor(0, 0), skin::kBar);
}

} // namespace
