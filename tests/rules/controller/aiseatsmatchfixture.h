#pragma once

#include "controllerfixture.h"

#include "common/all/binarystream.h"
#include "common/all/clock.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/controller/vxaivaluekeys.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"
#include "rules/state/vxvotingphasestate.h"
#include "rules/state/listchoices.h"
#include "testsupport/computerseat.h"
#include "testsupport/humanchairseat.h"
#include "testsupport/qtapplication.h"
#include "testsupport/standalonematch.h"

#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the tests of practice matches with computer seats share: the seat in
// the human's chair, the match's start and a match played by two seats.

constexpr int64_t kMatchClockSeconds = 1760000000;
// Holder keywords of knowledge of the mind and the life tech: a
// breakthrough offers mind first.
constexpr int32_t kMindKnowledgeKeyword = 20146;
constexpr int32_t kLifeKnowledgeKeyword = 20147;

inline int32_t occurrences(const std::string& text, const std::string& part)
{
    int32_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Practice matches of this client alone on a generated map of twelve
// systems; the fixed clock seeds the shuffle, so each start is the same.
class AISeatMatchTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        testApplication();
        Clock::setFixedTime(kMatchClockSeconds * 1000);
        ASSERT_TRUE(mRecords.write(12, 9, {}));
    }
    void TearDown() override
    {
        Game::setCurrentGame(nullptr);
        ControllerTest::TearDown();
    }

    // Starts a practice match, on the tuning values or not, and lets the
    // set-up change it before its first synch starts the orders.
    static std::unique_ptr<VXMainController> startMatch(bool useAIValues,
                                                        const std::function<void(VXMainController&)>& setUp)
    {
        auto match = std::make_unique<VXMainController>();
        match->setLoggingEnabled(true);
        match->loadTutorialDB(StandaloneMatchRecords::kPracticeScenario);
        match->setUseAIValues(useAIValues);
        match->setPlayerDeckName(StandaloneMatchRecords::kHumanDeckID);
        if (!match->startGame())
            return nullptr;
        EXPECT_EQ(ordersStateOf(*match), nullptr) << "the orders start at the first synch";
        setUp(*match);
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
        return match;
    }

    StandaloneMatchRecords mRecords;
};

// What a match of two computer seats left after the given number of turns.
struct PlayedMatch
{
    std::string record;
    std::vector<uint8_t> endState;
    int32_t turn = 0;
    int32_t turnsPlanned = 0;
    int32_t votesPlaced = 0;
    int32_t powerPlaysChosen = 0;
    bool gameOver = false;
    std::string trace;
};

// Two computer seats on the tuning values, the match's own at 2 tracing
// its work in the given mode, play a practice match up to the given turn or
// its end on a map with the council's system, which votes every sixth turn
// from turn 6. The human's home world may be given the most votes.
class AISeatsMatchTest : public AISeatMatchTest
{
protected:
    void SetUp() override
    {
        mRecords.setCouncilSystem(4);
        AISeatMatchTest::SetUp();
    }

    PlayedMatch play(int32_t turns, int32_t seatMode = 1, bool humanHomeLeadsVote = true)
    {
        PlayedMatch played;
        std::unique_ptr<VXMainController> match = startMatch(true, [seatMode](VXMainController& game) {
            game.getAIController()->setLogging(true);
            game.getAIController()->setAIMode(seatMode);
        });
        if (!match)
            return played;
        if (!giveHomeWorldsVotes(*match, humanHomeLeadsVote))
            return played;
        HumanChairSeat human(*match);
        while (match->getTurnNumber() <= turns && !match->isGameOver() && human.playTurn()) {
        }
        played.turnsPlanned = human.getTurnsPlanned();
        played.votesPlaced = human.getVotesPlaced();
        played.powerPlaysChosen = human.getPowerPlaysChosen();
        played.turn = match->getTurnNumber();
        played.gameOver = match->isGameOver();
        played.record = takeRecord(VXMainController::kMatchID);
        const std::unique_ptr<BinaryStream> state = match->convertComponentToData();
        const uint8_t* bytes = nullptr;
        int32_t length = 0;
        if (state && state->getData(bytes, length))
            played.endState.assign(bytes, bytes + length);
        const QString trace = QString::fromStdString(mData.path() + "/hv_ai_" +
                                                     std::to_string(VXMainController::kMatchID) + ".log");
        QFile file(trace);
        if (file.open(QIODevice::ReadOnly))
            played.trace = file.readAll().toStdString();
        file.close();
        QFile::remove(trace);
        return played;
    }
};

// The turn whose orders a saved match is saved in.
inline constexpr int32_t kOrdersSavedTurn = 3;
// A match that has not ended by then is stuck.
inline constexpr int32_t kRestoredMatchTurnBound = 60;

// The human's chair plans each turn until the orders of the turn wait for
// it; false when the match ended or stopped first.
inline bool playUntilHumansOrders(VXMainController& match, HumanChairSeat& seat, int32_t turn)
{
    for (;;) {
        const VXSimultaneousQueuedPlayState* orders = ordersStateOf(match);
        if (match.getTurnNumber() >= turn && orders
            && orders->getStep() == VXSimultaneousQueuedPlayState::kWaitForCommandsPlayState
            && !orders->isPlayerDone(VXMainController::kHumanPlayerID))
            return true;
        if (match.isGameOver() || !seat.playTurn())
            return false;
    }
}

// The human's chair plays until the match ends; false when it stops or
// passes the bound first.
inline bool playToTheEnd(VXMainController& match, HumanChairSeat& seat)
{
    while (!match.isGameOver()) {
        if (match.getTurnNumber() > kRestoredMatchTurnBound || !seat.playTurn())
            return false;
    }
    return true;
}

