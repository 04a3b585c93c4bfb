/*
 * Tests how an event loop hands queued display actions to the event sink. A pump runs the
 * application's periodic work, delivers the application's queue, then the game's, and tells by its
 * result whether it delivered. A listener filters the sink's events, notes each action's type and
 * can react in mid-delivery by posting more, holding the sink, pumping again, failing or ending
 * the game. Holding the sink stops the game's actions but not the application's.
 */
#include "common/all/clock.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/game/game.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventloop.h"
#include "common/kernel/hveventsink.h"
#include "common/lobby/lobby.h"
#include "testsupport/logdirectory.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/qtapplication.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Records the type of every display action that reaches the sink and runs a
// reaction to it.
class Listener : public QObject
{
public:
    explicit Listener(HVEventSink& sink) { sink.installEventFilter(this); }

    std::vector<int32_t> delivered;
    std::function<void(int32_t type)> react;

protected:
    // An event filter runs before the sink's own handler. Returning true keeps display actions
    // from that handler, while other events pass through.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != HVDisplayActionEvent::kType)
            return false;
        const int32_t type = static_cast<HVDisplayActionEvent*>(event)->displayAction()->getType();
        // Noted before the reaction runs, so an action whose handler fails is still in the list.
        delivered.push_back(type);
        if (react)
            react(type);
        return true;
    }
};

class PumpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        setTestNetworkDefaults();
        // Made up front, because the pump does not make an application itself.
        ClientApplication::instance();
    }

    // Asks for the existing instance, since instance() would make a new one just to delete it. A
    // test may have deleted it already; deleting null does nothing.
    void TearDown() override { delete ClientApplication::existingInstance(); }

    static void post(int32_t type) { ClientApplication::instance()->postDisplayAction(new DisplayAction(type)); }

    // Declared first because the loop and the listener are built on it and must be destroyed
    // before it.
    HVEventSink mSink;
    HVEventLoop mLoop{nullptr, nullptr, &mSink};
    Listener mListener{mSink};
};

TEST_F(PumpTest, DeliversTheApplicationsQueueBeforeTheGames)
{
    // Nothing connects the game to the loop by hand; making it is enough for the pump to find its
    // queue.
    Game game;
    game.queueDisplayAction(new DisplayAction(20001));
    game.queueDisplayAction(new DisplayAction(20002));
    post(24);
    post(74);

    EXPECT_TRUE(mLoop.pumpDisplayActions());
    EXPECT_EQ(mListener.delivered, (std::vector<int32_t>{24, 74, 20001, 20002}));
    EXPECT_TRUE(ClientApplication::instance()->getDisplayActionQueue().empty());
    EXPECT_TRUE(game.getDisplayActions().empty());
    EXPECT_FALSE(mLoop.pumpDisplayActions());
}

// The application's periodic work runs first in a pump: a tick it posts is
// delivered by the same pump.
TEST_F(PumpTest, ATickOfTheApplicationsPeriodicWorkIsDeliveredByTheSamePump)
{
    constexpr int64_t kStart = 1'700'000'000'000;
    Lobby lobby;
    lobby.setGroupID(42);
    ClientApplication* application = ClientApplication::instance();
    application->setLobby(&lobby);
    application->setCurrentAccount(7);
    Clock::setFixedTime(kStart);
    // Set at kStart for 30 seconds; with the clock moved on by one second, the periodic work posts
    // a tick of type 74. A fixed clock spares the test a real wait.
    application->setMatchTimer(30);
    Clock::setFixedTime(kStart + 1000);

    EXPECT_TRUE(mLoop.pumpDisplayActions());
    EXPECT_EQ(mListener.delivered, std::vector<int32_t>{74});

    // The lobby is a local, so the application has to let go of it before it is destroyed.
    application->clearLobbyIfCurrent(&lobby);
}

// Without an application the pump delivers nothing and makes none; the
// next pump with one delivers what waited.
TEST_F(PumpTest, WithoutAnApplicationThePumpDeliversNothingAndMakesNone)
{
    Game game;
    game.queueDisplayAction(new DisplayAction(20001));
    delete ClientApplication::existingInstance();
    ASSERT_EQ(ClientApplication::existingInstance(), nullptr);
    EXPECT_FALSE(mLoop.pumpDisplayActions());
    EXPECT_EQ(ClientApplication::existingInstance(), nullptr);
    EXPECT_TRUE(mListener.delivered.empty());
    // post() makes a new application through instance(). The game's action survived the empty pump
    // and still comes after the application's.
    post(24);
    EXPECT_TRUE(mLoop.pumpDisplayActions());
    EXPECT_EQ(mListener.delivered, (std::vector<int32_t>{24, 20001}));
}

TEST_F(PumpTest, AHeldSinkHoldsOnlyTheGamesActions)
{
    Game game;
    game.queueDisplayAction(new DisplayAction(20001));
    post(24);
    // Far longer than the test takes, so it is unblock() that ends the hold.
    mSink.blockFor(60000);

    mLoop.pumpDisplayActions();
    EXPECT_EQ(mListener.delivered, std::vector<int32_t>{24});
    EXPECT_EQ(game.getDisplayActions().size(), 1u);

    mSink.unblock();
    mLoop.pumpDisplayActions();
    EXPECT_EQ(mListener.delivered, (std::vector<int32_t>{24, 20001}));
}

TEST_F(PumpTest, AHandlerThatHoldsDeliveryStopsTheGameQueueAfterItsAction)
{
    Game game;
    for (int32_t type = 20001; type <= 20005; ++type)
        game.queueDisplayAction(new DisplayAction(type));
    // The hold starts while 20003 is being handled, so the pump must ask the sink again between
    // two game actions, not just once at the start.
    mListener.react = [&](int32_t type) {
        if (type == 20003)
            mSink.blockFor(-5);
    };

    mLoop.pumpDisplayActions();
    EXPECT_EQ(mListener.delivered, (std::vector<int32_t>{20001, 20002, 20003}));

    // A hold of -5 ms lasts until the next timer event.
    QEventLoop waiting;
    QTimer::singleShot(20, &waiting, &QEventLoop::quit);
    waiting.exec();
    EXPECT_TRUE(mSink.isDeliveryAllowed());
    mLoop.pumpDisplayActions();
    EXPECT_EQ(mListener.delivered, (std::vector<int32_t>{20001, 20002, 20003, 20004, 20005}));
}

TEST_F(PumpTest, ActionsPostedDuringDeliveryWaitForTheNextPump)
{
    Game game;
    post(24);
    // Both are added while 24 is delivered. The 25 misses the application's pass, which keeps to
    // what was waiting when it began; the game's queue comes later and is read until it is empty.
    mListener.react = [&](int32_t type) {
        if (type == 24) {
            post(25);
            game.queueDisplayAction(new DisplayAction(20001));
        }
    };

    mLoop.pumpDisplayActions();
    // The game's queue is walked to its end; the application's waits.
    EXPECT_EQ(mListener.delivered, (std::vector<int32_t>{24, 20001}));
    mLoop.pumpDisplayActions();
    EXPECT_EQ(mListener.delivered, (std::vector<int32_t>{24, 20001, 25}));
}

TEST_F(PumpTest, APumpStartedFromAHandlerDoesNothing)
{
    post(24);
    post(25);
    std::vector<bool> nestedResults;
    // Both deliveries post a 26 and try to pump. The inner pump returns false, and the outer one
    // does not pick up the new actions either.
    mListener.react = [&](int32_t) {
        post(26);
        nestedResults.push_back(mLoop.pumpDisplayActions());
    };

    EXPECT_TRUE(mLoop.pumpDisplayActions());
    EXPECT_EQ(nestedResults, (std::vector<bool>{false, false}));
    EXPECT_EQ(mListener.delivered, (std::vector<int32_t>{24, 25}));
}

TEST_F(PumpTest, ANestedEventLoopInAHandlerDeliversNothing)
{
    post(24);
    post(25);
    // Reacts to the first action only; otherwise the 25 would open a second modal loop and fail
    // the check inside.
    mListener.react = [&](int32_t type) {
        if (type != 24)
            return;
        // A modal dialog's loop: Qt's events run, the pump does not.
        QEventLoop modal;
        QTimer::singleShot(0, &modal, [&] { mLoop.pumpDisplayActions(); });
        QTimer::singleShot(10, &modal, &QEventLoop::quit);
        modal.exec();
        EXPECT_EQ(mListener.delivered, std::vector<int32_t>{24});
    };
    mLoop.pumpDisplayActions();
    EXPECT_EQ(mListener.delivered, (std::vector<int32_t>{24, 25}));
}

TEST_F(PumpTest, AFailingHandlerLosesOnlyItsAction)
{
    // Sends the error log to a temporary directory, where the failed assertion can be read back.
    TemporaryLogDirectory logs;
    post(24);
    post(25);
    mListener.react = [](int32_t type) { hv_assert(type != 24); };

    EXPECT_TRUE(mLoop.pumpDisplayActions());
    EXPECT_EQ(mListener.delivered, (std::vector<int32_t>{24, 25}));
    EXPECT_NE(logs.read("hv_error.log").find("type != 24"), std::string::npos);
    // The failure must not leave the loop marked as pumping, or this pump would be turned away
    // like a nested one.
    post(26);
    EXPECT_TRUE(mLoop.pumpDisplayActions());
}

TEST_F(PumpTest, AGameEndedByAHandlerIsLeftAlone)
{
    auto game = std::make_unique<Game>();
    game->queueDisplayAction(new DisplayAction(20001));
    game->queueDisplayAction(new DisplayAction(20002));
    // The queue being walked is destroyed from inside its own handler. The pump must notice and
    // not touch the game again, so 20002 goes with it.
    mListener.react = [&](int32_t) { game.reset(); };

    mLoop.pumpDisplayActions();
    EXPECT_EQ(mListener.delivered, std::vector<int32_t>{20001});
}

TEST_F(PumpTest, TheRunningLoopDeliversWhatIsPosted)
{
    post(24);
    // Posted after the loop has started, so the loop has to pump again on its own. The exit at 50
    // ms leaves time for that, and exec() returns its code.
    QTimer::singleShot(0, [] { post(25); });
    QTimer::singleShot(50, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(mLoop.exec(), 7);
    EXPECT_EQ(mListener.delivered, (std::vector<int32_t>{24, 25}));
}

TEST(EventSinkTest, UnhandledActionsAreReportedExceptTheSilentOne)
{
    testApplication();
    // Qt takes a plain function pointer as message handler, so the lambda cannot capture and
    // writes to a static. It is cleared because it keeps its content when the test is repeated in
    // one process.
    static std::vector<std::string> messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { messages.push_back(text.toStdString()); });
    HVEventSink sink;
    // No listener is installed here, so the events reach the sink itself: 104 is passed over in
    // silence and 33 is reported.
    for (int32_t type : {104, 33}) {
        // Can live on the stack because sendEvent() returns only after the event has been handled.
        DisplayAction action(type);
        HVDisplayActionEvent event(&action);
        QCoreApplication::sendEvent(&sink, &event);
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(messages, std::vector<std::string>{"Unhandled display action: 33"});
}

} // namespace

namespace {

// A game that counts the steps of its display-state counter.
class DisplayStateGame : public Game
{
public:
    int32_t firstSteps = 0;
    int32_t lastSteps = 0;

    void onDisplayStateFirst() override { ++firstSteps; }
    void onDisplayStateLast() override { ++lastSteps; }
};

} // namespace

TEST_F(PumpTest, EachPassStepsTheDisplayStateOnce)
{
    DisplayStateGame game;
    // Two pumps bring the state from 2 to 0. The first calls the first hook once although it
    // delivers two actions; the second has nothing to deliver and still steps.
    game.setDisplayState(2);
    game.queueDisplayAction(new DisplayAction(20001));
    game.queueDisplayAction(new DisplayAction(20002));

    mLoop.pumpDisplayActions();
    EXPECT_EQ(mListener.delivered, (std::vector<int32_t>{20001, 20002}));
    EXPECT_EQ(game.firstSteps, 1);
    EXPECT_EQ(game.lastSteps, 0);

    mLoop.pumpDisplayActions();
    EXPECT_EQ(game.lastSteps, 1);
    EXPECT_EQ(game.getDisplayState(), 0);
}
