#pragma once

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/ui/vxgamescreen.h"
#include "common/all/clock.h"
#include "common/game/containmenttype.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hveventloop.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsoundservice.h"
#include "rules/controller/vxmaincontroller.h"
#include "rules/game/vxgamefixture.h"
#include "rules/game/vxplayer.h"
#include "rules/property/propertyfactories.h"
#include "rules/queuedcommands/queuedcommandfactories.h"
#include "client/kernel/boardskin.h"
#include "testsupport/logdirectory.h"
#include "testsupport/picturestore.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/qtapplication.h"
#include "testsupport/standalonematch.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/temporarysettings.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QPixmapCache>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

// The standalone controller, where the fixture's cards name no targets of
// their own, names the given ones for a card when its play begins, or
// refuses the play of the cards it is told to. It
// writes down the voter moves the screen asks of it.
class TargetingController : public VXMainController
{
public:
    bool voterDrag(int32_t playerID, int32_t category, int32_t entityID) override
    {
        mVoterDrags.push_back({playerID, category, entityID});
        return VXMainController::voterDrag(playerID, category, entityID);
    }

    bool beginCardPlayed(int32_t playerID, int32_t cardID, IntegerList& targetIDs, bool remote) override
    {
        if (mRefused.count(cardID))
            return false;
        const auto found = mTargets.find(cardID);
        if (found == mTargets.end())
            return VXMainController::beginCardPlayed(playerID, cardID, targetIDs, remote);
        targetIDs = found->second;
        return true;
    }

    std::map<int32_t, IntegerList> mTargets;
    // Cards whose play the match refuses, whatever the rules say.
    std::set<int32_t> mRefused;
    std::vector<std::array<int32_t, 3>> mVoterDrags;
};

// Writes down the change-screen requests that reach the event sink.
class ScreenRequests : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == HVChangeScreenEvent::kType) {
            const auto* request = static_cast<HVChangeScreenEvent*>(event);
            mRequests.push_back({request->screenId, request->argument()});
        }
        return false;
    }

    std::vector<std::pair<int, int>> mRequests;
};

// A practice match of this client against the computer on the stored
// records of a nine-system map, on a fixed clock, shown on the game screen
// as the screen navigator opens it: constructed in its window, given the
// match's id and built. Display actions reach the screen through the
// client's event sink and display pump.
class GameScreenMatchTest : public ::testing::Test
{
protected:
    static constexpr int64_t kClockMilliseconds = 1750000000000;

    void SetUp() override
    {
        testApplication();
        registerGameTestFactories();
        registerPropertyFactories();
        registerQueuedCommandFactories();
        setTestNetworkDefaults();
        Clock::setFixedTime(kClockMilliseconds);
        ASSERT_TRUE(mRecords.write(9, 5, {}));
        writeSkin();
        mPreviousSink = sEventSink;
        mSink = std::make_unique<HVEventSink>();
        sEventSink = mSink.get();
        mLoop = std::make_unique<HVEventLoop>(nullptr, nullptr, mSink.get());
        mSink->installEventFilter(&mScreenRequests);
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(1024, 768);
    }

    void TearDown() override
    {
        // The screen's data source stops and deletes the match.
        delete mScreen.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Game::setCurrentGame(nullptr);
        mWindow.reset();
        HVPixmapFactory::deleteInstance();
        // The drags and clicks made the sound service.
        HVSoundService::deleteInstance();
        QPixmapCache::clear();
        mLoop.reset();
        mSink.reset();
        sEventSink = mPreviousSink;
        ClientApplication::instance()->clearDisplayActions();
    }

    // The board's test skin, in a picture store of the data directory.
    void writeSkin()
    {
        std::map<std::string, SolidPicture> pictures = boardSkin(8);
        pictures["tile_stars2"] = {{32, 32}, QColor(0, 0, 40)};
        QDir(QString::fromStdString(mData.path())).mkpath("odbs");
        writePictureStore(mData.path() + "/odbs/gamescreenimages", pictures);
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("gamescreenimages", HVPixmapFactory::kGeneralImage));
    }

    // Starts the practice match, lets the set-up change it before its first
    // synch, and opens it on the game screen.
    void openMatch(const std::function<void(VXMainController&)>& setUp = {})
    {
        auto controller = std::make_unique<TargetingController>();
        mController = controller.get();
        mController->setLoggingEnabled(true);
        mController->loadTutorialDB(StandaloneMatchRecords::kPracticeScenario);
        mController->setUseAIValues(true);
        mController->setPlayerDeckName(StandaloneMatchRecords::kHumanDeckID);
        ASSERT_TRUE(mController->startGame());
        if (setUp)
            setUp(*mController);
        mScreen = new VXGameScreen(mWindow.get(), "gameScreen");
        mScreen->setGameID(mController->getGameID());
        mScreen->buildScreen();
        controller.release();
        mScreen->resize(mWindow->size());
        mWindow->show();
        settle();
    }

    // Opens the match and answers its first research, after which the
    // board takes the player's orders.
    void openPlanning()
    {
        ASSERT_NO_FATAL_FAILURE(openMatch());
        source()->handleTechSelected(0, 0);
        settleUntil([this] { return !source()->isUIInteractionDisabled(); });
        ASSERT_FALSE(source()->isUIInteractionDisabled());
    }

    // Runs the event loop for the milliseconds, pumping the display actions.
    void settle(int milliseconds = 60)
    {
        QEventLoop loop;
        QTimer pump;
        QObject::connect(&pump, &QTimer::timeout, [this] { mLoop->pumpDisplayActions(); });
        pump.start(5);
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
        mLoop->pumpDisplayActions();
    }

    // Runs the event loop until the match's answer has come as the test
    // sees it, for at most twenty seconds of the clock on the wall: how long
    // the answer takes depends on the machine's load (a fleet's departure
    // shown at the board's own pace took more than five seconds in a
    // sanitized build among a dozen others). The caller checks what came.
    void settleUntil(const std::function<bool()>& answered)
    {
        QDeadlineTimer deadline(20000);
        while (!answered() && !deadline.hasExpired())
            settle(20);
    }

    VXGameDataSource* source() const { return mScreen->getGameDataSource(); }

    // The star system the player controls at the start: his home world.
    int homeSystem(int playerID) const
    {
        for (const auto& [systemID, system] : source()->starSystems()) {
            const auto* card = dynamic_cast<VXCard*>(mController->getPlayElement(systemID));
            if (card && card->getControllerPlayerID() == playerID)
                return systemID;
        }
        return 0;
    }

    // The scenario starts without units: a scout of the player's enters play
    // at the system, in a fleet of its own, and the board shows it. The
    // fleet's id.
    // The match opened and in its first planning, with a scout's fleet of
    // seat 1 at its home system: the fleet's id, its one unit in units.
    int planningScoutFleet(IntegerList& units)
    {
        openPlanning();
        const int fleetID = addScout(1, homeSystem(1));
        source()->getFleet(fleetID)->appendEntityIDs(units);
        EXPECT_EQ(units.size(), 1u);
        return fleetID;
    }

    int addScout(int playerID, int systemID)
    {
        constexpr int32_t kHumanScout = 101000002;
        return addUnit(playerID, systemID, kHumanScout, {})->getAttributeValue(VXCard::kFleetKey, nullptr);
    }

    // A unit of the standard definition enters play at the system with the
    // given values and keywords of its own, as a unit enters play, and the
    // board shows it.
    VXCard* addUnit(int playerID, int systemID, int32_t archetypeID,
                    const std::vector<std::pair<int32_t, int32_t>>& values, const IntegerList& keywords = {})
    {
        auto* system = dynamic_cast<VXCard*>(mController->getPlayElement(systemID));
        auto* unit = new VXCard;
        unit->addCardToGameForPlayer(mController, playerID);
        unit->setArchetypeID(archetypeID);
        // The board marks a fleet by the small icon its units name.
        unit->setProperty(Card::kModifierTextKey, stringValue("scout"));
        // The fixture's units do not jump on their own.
        unit->setProperty(VXCard::kJumpFactorKey, integerValue(3));
        for (const auto& [key, value] : values)
            unit->setProperty(key, integerValue(value));
        if (!keywords.empty())
            unit->setProperty(Card::kKeywordsKey, integerListValue(keywords));
        // From the deployment limbo onto the system, as a unit enters play.
        unit->moveTo(static_cast<VXPlayer*>(mController->getPlayer(playerID))->getDeploymentLimbo(),
                     kPlayAreaContainmentType);
        unit->setInPlay(true);
        unit->moveToElement(system);
        settle();
        return unit;
    }

    // The match's record lines of the input so far, forgotten afterwards.
    std::string takeRecord()
    {
        const std::string name = "hv_game_" + std::to_string(VXMainController::kMatchID) + ".log";
        std::string record = mWorkingDirectory.read(name);
        QFile::remove(QString::fromStdString(mWorkingDirectory.path(name)));
        return record;
    }

    StandaloneMatchRecords mRecords;
    TemporaryDataDirectory mData;
    TemporaryLogDirectory mLogs;
    TemporaryWorkingDirectory mWorkingDirectory;
    TemporarySettings mSettings;
    HVEventSink* mPreviousSink = nullptr;
    std::unique_ptr<HVEventSink> mSink;
    std::unique_ptr<HVEventLoop> mLoop;
    ScreenRequests mScreenRequests;
    std::unique_ptr<QWidget> mWindow;
    // Owned by the screen's data source once the screen is built.
    TargetingController* mController = nullptr;
    QPointer<VXGameScreen> mScreen;
};
