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
#include "testsupport/qtapplication.h"
#include "testsupport/standalonematch.h"

#include <QEventLoop>
#include <QTimer>

#include <functional>

using namespace VXAIValueKeys;

namespace {

constexpr int64_t kMatchClockSeconds = 1760000000;
constexpr int32_t kTechChoiceDialog = 20025;
constexpr int32_t kArtifactChoiceDialog = 20026;
constexpr int32_t kPowerPlayChoiceDialog = 20030;
constexpr int32_t kHomeWorldVotesKey = 20705;
// Holder keywords of knowledge of the mind and the life tech: a
// breakthrough offers mind first.
constexpr int32_t kMindKnowledgeKeyword = 20146;
constexpr int32_t kLifeKnowledgeKeyword = 20147;

StateMachineState* topStateOf(Game& game)
{
    StateMachine* machine = game.getCurrentTurn() ? game.getCurrentTurn()->findCurrentStateMachine() : nullptr;
    return machine ? machine->getCurrentState() : nullptr;
}

// The orders state on top of the match's state stack, or null.
VXSimultaneousQueuedPlayState* ordersStateOf(Game& game)
{
    return dynamic_cast<VXSimultaneousQueuedPlayState*>(topStateOf(game));
}

int32_t occurrences(const std::string& text, const std::string& part)
{
    int32_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A computer seat of its own in the human's chair: it answers where the
// match waits for the human, his list choices as their dialogs show them,
// then his planning turn or his voters in the council vote.
class HumanChairSeat
{
public:
    explicit HumanChairSeat(VXMainController& match) : mMatch(match)
    {
        mSeat.setGame(&match);
        mSeat.setPlayerID(VXMainController::kHumanPlayerID);
        mSeat.setAIMode(1);
    }

    // False when the match does not wait for the human.
    bool playTurn()
    {
        const bool answered = answerDialogs();
        if (const auto* vote = dynamic_cast<const VXVotingPhaseState*>(topStateOf(mMatch))) {
            if (vote->getStep() != VXVotingPhaseState::kPlaceVotesVotingState
                || vote->isPlayerDone(VXMainController::kHumanPlayerID))
                return answered;
            ++mVotesPlaced;
            mSeat.doVoterDrag();
            return true;
        }
        const VXSimultaneousQueuedPlayState* orders = ordersStateOf(mMatch);
        if (!orders || orders->getStep() != VXSimultaneousQueuedPlayState::kWaitForCommandsPlayState
            || orders->isPlayerDone(VXMainController::kHumanPlayerID))
            return answered;
        ++mTurnsPlanned;
        mSeat.doPlanningPhase();
        return true;
    }

    int32_t getTurnsPlanned() const { return mTurnsPlanned; }
    int32_t getVotesPlaced() const { return mVotesPlaced; }
    int32_t getPowerPlaysChosen() const { return mPowerPlaysChosen; }

private:
    // Answers the choice dialogs shown to the human; false for none.
    bool answerDialogs()
    {
        std::vector<std::pair<int32_t, IntegerList>> lists;
        for (const DisplayAction* dialog : mMatch.getDisplayActions()) {
            if (dialog->getType() == kTechChoiceDialog)
                lists.emplace_back(dialog->getArg(3).getValueAsInteger(), dialog->getArg(2).getValueAsIntegerList());
            else if (dialog->getType() == kArtifactChoiceDialog)
                lists.emplace_back(dialog->getArg(1).getValueAsInteger(), dialog->getArg(2).getValueAsIntegerList());
            else if (dialog->getType() == kPowerPlayChoiceDialog)
                lists.emplace_back(kPowerPlayListKey, dialog->getArg(1).getValueAsIntegerList());
        }
        mMatch.deleteDisplayActions();
        for (const auto& [listKey, items] : lists) {
            if (listKey == kPowerPlayListKey)
                ++mPowerPlaysChosen;
            mSeat.doListSelected(listKey, items);
        }
        return !lists.empty();
    }

    VXMainController& mMatch;
    VXAIController mSeat;
    int32_t mTurnsPlanned = 0;
    int32_t mVotesPlaced = 0;
    int32_t mPowerPlaysChosen = 0;
};

} // namespace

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

// The computer's seat answers its breakthrough choice with the first item
// and presses Done when the first orders start, in every mode; only a
// playing seat assesses the match, and only a seat set to mode 1 reads the
// tuning record, once however often the mode is set.
TEST_F(AISeatMatchTest, TheComputersSeatChoosesAndPressesDoneInEveryMode)
{
    const struct {
        const char* name;
        bool useAIValues;
        std::vector<int32_t> modesSet;
        int32_t recordReads;
        bool plays;
    } cases[] = {
        {"passive", false, {}, 0, false},
        {"tuned, mode set again", true, {1}, 1, true},
        {"playing untuned", false, {2}, 0, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const int32_t readsBefore = occurrences(mLogs.read("hv_error.log"), "couldn't get ai-values");
        int32_t mindBefore = 0;
        int32_t lifeBefore = 0;
        std::unique_ptr<VXMainController> match = startMatch(entry.useAIValues, [&](VXMainController& game) {
            Card* holder = game.getPlayer(VXMainController::kComputerPlayerID)->getHolderCard();
            holder->addKeyword(kMindKnowledgeKeyword);
            holder->addKeyword(kLifeKnowledgeKeyword);
            mindBefore = holder->getAttributeValue(VXCard::kMindKey, nullptr);
            lifeBefore = holder->getAttributeValue(VXCard::kLifeKey, nullptr);
            for (const int32_t mode : entry.modesSet)
                game.getAIController()->setAIMode(mode);
        });
        ASSERT_NE(match, nullptr);
        const VXSimultaneousQueuedPlayState* orders = ordersStateOf(*match);
        ASSERT_NE(orders, nullptr);
        EXPECT_TRUE(orders->isPlayerDone(VXMainController::kComputerPlayerID));
        EXPECT_FALSE(orders->isPlayerDone(VXMainController::kHumanPlayerID));
        Card* holder = match->getPlayer(VXMainController::kComputerPlayerID)->getHolderCard();
        EXPECT_EQ(holder->getAttributeValue(VXCard::kMindKey, nullptr), mindBefore + 1) << "the first item";
        EXPECT_EQ(holder->getAttributeValue(VXCard::kLifeKey, nullptr), lifeBefore);

        const VXAIController* seat = match->getAIController();
        EXPECT_EQ(seat->hasProperty(kBasePlanetaryValuesKey), entry.plays);
        EXPECT_EQ(seat->getStrategy() != kInvalidStrategy, entry.plays);
        EXPECT_EQ(occurrences(mLogs.read("hv_error.log"), "couldn't get ai-values") - readsBefore, entry.recordReads);
    }
}

// What a match of two computer seats left after the given number of turns.
struct PlayedMatch
{
    std::string record;
    std::vector<uint8_t> endState;
    int32_t turn = 0;
    int32_t turnsPlanned = 0;
    int32_t votesPlaced = 0;
    int32_t powerPlaysChosen = 0;
    std::string trace;
};

// Two computer seats on the tuning values, the match's own at 2 tracing
// its work in the given mode, play the first turns of a practice match on
// a map with the council's system, which votes at turn 6.
class AISeatsMatchTest : public AISeatMatchTest
{
protected:
    void SetUp() override
    {
        mRecords.setCouncilSystem(4);
        AISeatMatchTest::SetUp();
    }

    PlayedMatch play(int32_t turns, int32_t seatMode = 1)
    {
        PlayedMatch played;
        std::unique_ptr<VXMainController> match = startMatch(true, [seatMode](VXMainController& game) {
            game.getAIController()->setLogging(true);
            game.getAIController()->setAIMode(seatMode);
        });
        if (!match)
            return played;
        // The home worlds vote, the human's with the most votes.
        for (const int32_t playerID : {VXMainController::kHumanPlayerID, VXMainController::kComputerPlayerID}) {
            const auto* player = static_cast<VXPlayer*>(match->getPlayer(playerID));
            PlayElement* home = match->getPlayElement(player->getHomePlanetID());
            if (!home)
                return played;
            home->setProperty(kHomeWorldVotesKey, integerValue(playerID == VXMainController::kHumanPlayerID ? 2 : 1));
        }
        HumanChairSeat human(*match);
        while (match->getTurnNumber() <= turns && !match->isGameOver() && human.playTurn()) {
        }
        played.turnsPlanned = human.getTurnsPlanned();
        played.votesPlaced = human.getVotesPlaced();
        played.powerPlaysChosen = human.getPowerPlaysChosen();
        played.turn = match->getTurnNumber();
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

// The match goes on turn after turn with no human input, each turn's
// breakthrough choice and orders running the seat's assessment once, the
// council of turn 6 taking both seats' voters and Done, and a second
// match from the same seed plays the same moves to the same end.
// Neither seat knows a tech, so their breakthroughs offer empty lists,
// which must be answered before Done is taken.
TEST_F(AISeatsMatchTest, TwoTunedSeatsPlayTheSameTurnsFromTheSameSeed)
{
    constexpr int32_t kTurns = 7;
    const PlayedMatch first = play(kTurns);
    EXPECT_EQ(first.turn, kTurns + 1);
    EXPECT_EQ(first.turnsPlanned, kTurns);
    EXPECT_EQ(first.votesPlaced, 1) << "the council of turn 6";
    EXPECT_EQ(first.powerPlaysChosen, 1) << "the human's home world wins the power play";
    // The match's own seat has given the orders of the next turn too.
    EXPECT_EQ(occurrences(first.trace, "TURN #"), kTurns + 1);
    EXPECT_EQ(occurrences(first.trace, "doing PrePlanning"), kTurns + 1);
    EXPECT_NE(first.record.find("buttonPressed\t1\t1"), std::string::npos) << first.record;
    ASSERT_FALSE(first.endState.empty());

    const PlayedMatch second = play(kTurns);
    EXPECT_EQ(second.turn, first.turn);
    EXPECT_EQ(second.votesPlaced, first.votesPlaced);
    EXPECT_EQ(second.powerPlaysChosen, first.powerPlaysChosen);
    EXPECT_EQ(second.record, first.record);
    EXPECT_EQ(second.trace, first.trace);
    EXPECT_TRUE(second.endState == first.endState) << "the archived matches differ";
}

// The vote waits for every seat's Done: a passive seat gives it at once,
// so the council of turn 6 ends and the match goes on.
TEST_F(AISeatsMatchTest, APassiveSeatPressesDoneInTheCouncilVote)
{
    const PlayedMatch played = play(7, 0);
    EXPECT_EQ(played.votesPlaced, 1);
    EXPECT_EQ(played.turn, 8);
    EXPECT_EQ(occurrences(played.trace, "doing PrePlanning"), 0) << "a passive seat plans nothing";
}
