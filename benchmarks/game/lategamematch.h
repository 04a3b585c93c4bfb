#pragma once

#include "aiseatsmatchfixture.h"

#include "common/all/binarystream.h"
#include "common/all/clock.h"
#include "rules/controller/vxmaincontroller.h"
#include "rules/state/allcomponentfactories.h"
#include "testsupport/logdirectory.h"
#include "testsupport/qtapplication.h"
#include "testsupport/standalonematch.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/temporarysettings.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <QEventLoop>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

// A practice match of this client alone played by two computer seats on the
// tuning values, as the match tests play it, on a generated map of 40
// systems up to turn 30: the records written by the stores' own writers into
// a temporary data directory, the match's state saved at its end and the
// match closed, so that a restore may take its game id.
class LateGameMatch
{
public:
    static constexpr int32_t kSystems = 40;
    static constexpr uint32_t kMapSeed = 9;
    static constexpr int32_t kLastTurn = 30;

    LateGameMatch()
    {
        testApplication();
        registerAllComponentFactories();
        registerGameTestFactories();
        registerPropertyFactories();
        setTestNetworkDefaults();
        Clock::setFixedTime(kMatchClockSeconds * 1000);
        mRecords.setCouncilSystem(4);
        if (!mRecords.write(kSystems, kMapSeed, {}))
            return;
        auto match = std::make_unique<VXMainController>();
        match->loadTutorialDB(StandaloneMatchRecords::kPracticeScenario);
        match->setUseAIValues(true);
        match->setPlayerDeckName(StandaloneMatchRecords::kHumanDeckID);
        if (!match->startGame())
            return;
        match->getAIController()->setAIMode(1);
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
        HumanChairSeat human(*match);
        while (match->getTurnNumber() < kLastTurn && !match->isGameOver() && human.playTurn()) {
        }
        mTurn = match->getTurnNumber();
        if (const std::unique_ptr<BinaryStream> state = match->convertComponentToData()) {
            const uint8_t* bytes = nullptr;
            int32_t length = 0;
            if (state->getData(bytes, length))
                mSaved.assign(bytes, bytes + length);
        }
        Game::setCurrentGame(nullptr);
    }
    ~LateGameMatch() { Clock::useSystemTime(); }
    LateGameMatch(const LateGameMatch&) = delete;
    LateGameMatch& operator=(const LateGameMatch&) = delete;

    // The turn the match reached.
    int32_t turn() const { return mTurn; }
    // The match's archive at its last turn; empty when the records or the
    // start failed.
    const std::vector<uint8_t>& saved() const { return mSaved; }

    // The saved match read from the stream into a fresh match, set up as a
    // client restoring a saved standalone match; null when it fails or
    // leaves bytes unread.
    static std::unique_ptr<VXMainController> restore(BinaryStream& stream)
    {
        auto restored = std::make_unique<VXMainController>();
        restored->setAIEnabled(true);
        restored->setMyPlayerID(1);
        restored->setServerMode(true);
        if (!restored->reconstructComponentFromData(stream) || stream.hasMoreData())
            return nullptr;
        return restored;
    }

private:
    TemporaryDataDirectory mData;
    TemporaryLogDirectory mLogs;
    TemporaryWorkingDirectory mWorkingDirectory;
    TemporarySettings mSettings;
    StandaloneMatchRecords mRecords;
    int32_t mTurn = 0;
    std::vector<uint8_t> mSaved;
};

// The late-game match of the program, played at the first call.
inline const LateGameMatch& lateGameMatch()
{
    static const LateGameMatch played;
    return played;
}
