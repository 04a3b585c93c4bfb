/*
 * Tests the machine that keeps a stack of states beside stacks of evaluation environments and
 * return-value maps. A recording state writes each lifecycle call into a static list, so the tests
 * can check the order of calls on push, pop, discard and clear. Other tests cover who owns what is
 * popped, the hints and the dumps. The archive tests write a machine to bytes and read it back
 * through the component factory, or damage chosen bytes and expect the read to throw. Restoring
 * finds the game by its stored id, so the fixture's game must carry the id used in the byte
 * tables.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/persistentio.h"
#include "common/all/streamelements.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/handleresponsestate.h"
#include "common/state/stackbalance.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A state that records its lifecycle calls ("enter 1", "leave 2 over 1",
// "restore 1": the state's id and, for leaving, the machine's current state
// then) and answers what the test sets. Its archive is its own header before
// the base's.
class RecordingState : public StateMachineState
{
public:
    // The archive names a state's class by this id and the component factory makes the object from
    // it, so SetUp registers the class before any machine is read.
    static constexpr int32_t kClassID = 19981;

    // Takes no machine, for a state that is made first and read afterwards. A read replaces the
    // name set here with the stored one.
    RecordingState() { setStateName("RecordingState"); }
    RecordingState(StateMachine* machine, const char* name) : StateMachineState(machine) { setStateName(name); }

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "RecordingState"; }

    BinaryStream& convertComponentToData(BinaryStream& stream) const override
    {
        // Together with the base's header this gives two headers in a row, which the offset in
        // APreviousStateThatIsNotBelowTheStateFails counts on.
        writeHeader(stream);
        return StateMachineState::convertComponentToData(stream);
    }

    bool reconstructComponentFromData(BinaryStream& stream) override
    {
        // Counted before anything is read, so a read that fails counts too, and zero proves that
        // no state was asked to read itself.
        ++sReads;
        int32_t version = 0;
        return readHeader(stream, version) && StateMachineState::reconstructComponentFromData(stream);
    }

    bool enterState() override
    {
        record("enter");
        return mEnterAnswer;
    }

    bool restoreState() override
    {
        record("restore");
        return mRestoreAnswer;
    }

    bool leaveState() override
    {
        // By the time a state leaves, the machine has already made the lower state current, or
        // none when the last one leaves.
        const StateMachineState* current = mMachine->getCurrentState();
        record("leave", current ? " over " + std::to_string(current->getStateID()) : " over none");
        return true;
    }

    // The answers are used while the machine pushes or uncovers the state, so they must be set
    // before that call.
    bool mEnterAnswer = true;
    bool mRestoreAnswer = true;

    // Static, so the record outlives the states that the machine removes and also covers those the
    // factory makes. SetUp resets both, as tests in one process share them.
    static inline std::vector<std::string> sEvents;
    static inline int sReads = 0;

private:
    void record(const char* call, const std::string& detail = "")
    {
        sEvents.push_back(std::string(call) + " " + std::to_string(getStateID()) + detail);
    }
};

class StateMachineTest : public ::testing::Test
{
protected:
    static constexpr int32_t kGameID = 5;

    void SetUp() override
    {
        registerTestFactories();
        ComponentFactory::registerPersistentClass<RecordingState>();
        RecordingState::sEvents.clear();
        RecordingState::sReads = 0;
        mGame.setGameID(kGameID);
        mMachine.setGame(&mGame);
    }

    // Sets the answer before pushing, because pushState calls enterState at once. The machine
    // holds the state afterwards; the returned pointer only observes it.
    RecordingState* push(const char* name, bool enterAnswer = true)
    {
        auto* state = new RecordingState(&mMachine, name);
        state->mEnterAnswer = enterAnswer;
        mMachine.pushState(state);
        return state;
    }

    // The machine refuses an environment without a game, so each one pushed by the tests gets the
    // fixture's.
    EvaluationEnvironment* gameEnvironment()
    {
        auto* environment = new EvaluationEnvironment;
        environment->setGame(&mGame);
        return environment;
    }

    static ReturnValueMap* mapWith(int32_t key, int32_t value)
    {
        auto* map = new ReturnValueMap;
        map->setIntegerValue(key, value);
        return map;
    }

    // The machine read back from the bytes through the component factory.
    static std::unique_ptr<StateMachine> readMachine(const std::vector<uint8_t>& bytes)
    {
        BinaryStream stream;
        load(stream, bytes);
        std::unique_ptr<StateMachine> machine;
        EXPECT_TRUE(readComponent(stream, machine));
        return machine;
    }

    // Members are destroyed in reverse order: the machine goes while its game still exists, and
    // the game before the log directory.
    TemporaryLogDirectory mLogs;
    RulesTestGame mGame;
    StateMachine mMachine;
};

// The archive of an empty machine of game 5 whose last state id is 3, with one
// empty return-value map and the texts of one phase dialog.
const std::vector<uint8_t> kEmptyMachineBytes{
    0x29, 0x0E, 0x03,                   // class 233, version 3
    0x05,                               // game id
    0x00, 0x00, 0x00,                   // class ids, buffers, stack ids
    0x4A, 0xC2, 0xA2,                   // 666666
    0x01, 0x29, 0x17, 0x01, 0x00,       // one empty ReturnValueMap
    0x00, 0x00,                         // saved state name ""
    0x01, 'P', 0x00, 0x01, 'D', 0x00,   // phase name, dialog text
    0x01, 'W', 0x00,                    // wait text
    0x01, '1', 0x00, 0x01, '2', 0x00,   // buttons 1 and 2
    0x03,                               // top state id
};

} // namespace

TEST_F(StateMachineTest, PushingLinksTheNewTopAndAnswersItsEnterState)
{
    EXPECT_EQ(mMachine.getCurrentState(), nullptr);
    auto* first = new RecordingState(&mMachine, "First");
    EXPECT_TRUE(mMachine.pushState(first));
    EXPECT_EQ(first->getPreviousState(), nullptr);
    EXPECT_EQ(mMachine.getCurrentState(), first);

    auto* second = new RecordingState(&mMachine, "Second");
    // The false answer is only passed on as the result of the push: the state stays on the stack
    // and becomes current.
    second->mEnterAnswer = false;
    EXPECT_FALSE(mMachine.pushState(second));
    EXPECT_EQ(second->getPreviousState(), first);
    EXPECT_EQ(mMachine.getCurrentState(), second);
    // Ids are handed out from 1 as the states are constructed, not as they are pushed.
    EXPECT_EQ(first->getStateID(), 1);
    EXPECT_EQ(second->getStateID(), 2);
    EXPECT_EQ(mMachine.findState(1), first);
    EXPECT_EQ(mMachine.findState(3), nullptr);
    EXPECT_EQ(RecordingState::sEvents, (std::vector<std::string>{"enter 1", "enter 2"}));
    EXPECT_HV_ASSERT(mMachine.pushState(nullptr), "state");
}

TEST_F(StateMachineTest, PoppingUncoversTheLowerStateBeforeTheUpperLeaves)
{
    RecordingState* first = push("First");
    push("Second");
    // The answer of the uncovered state becomes the answer of popState, so the first pop gives
    // false. The second uncovers nothing and gives true.
    first->mRestoreAnswer = false;
    RecordingState::sEvents.clear();

    EXPECT_FALSE(mMachine.popState());
    EXPECT_EQ(mMachine.getCurrentState(), first);
    EXPECT_TRUE(mMachine.popState());
    EXPECT_EQ(mMachine.getCurrentState(), nullptr);
    // The full order of a pop: the lower state becomes current, the upper one leaves, then the
    // lower one is restored. The last pop has nothing to restore.
    EXPECT_EQ(RecordingState::sEvents, (std::vector<std::string>{"leave 2 over 1", "restore 1", "leave 1 over none"}));
    EXPECT_HV_ASSERT(mMachine.popState(), "mStateStack.size() == 0");
}

TEST_F(StateMachineTest, DiscardingAndClearingRestoreNothing)
{
    push("First");
    push("Second");
    RecordingState::sEvents.clear();
    EXPECT_TRUE(mMachine.discardTopState());
    EXPECT_EQ(RecordingState::sEvents, (std::vector<std::string>{"leave 2 over 1"}));

    // Two states and three environments: clearing pops one for each state.
    push("Third");
    // These environments do not belong to the two states, yet clearing still takes one per state:
    // 3 - 2 leaves the lowest.
    EvaluationEnvironment* lowest = gameEnvironment();
    mMachine.pushEnvironment(lowest);
    mMachine.pushEnvironment(gameEnvironment());
    mMachine.pushEnvironment(gameEnvironment());
    RecordingState::sEvents.clear();
    EXPECT_TRUE(mMachine.clearStates());
    // Unlike a discard, clearing does not even call leaveState.
    EXPECT_TRUE(RecordingState::sEvents.empty());
    EXPECT_EQ(mMachine.getCurrentState(), nullptr);
    EXPECT_EQ(mMachine.getCurrentEnvironment(), lowest);
}

TEST_F(StateMachineTest, TheBaseStateEndsWhenTheStateItPushedEnds)
{
    auto* base = new StateMachineState(&mMachine);
    EXPECT_EQ(base->getStateName(), "Basic StateMachineState");
    EXPECT_FALSE(mMachine.pushState(base));
    push("Pushed");
    // One pop empties the stack: uncovering the base state makes it end as well, and the answer is
    // false.
    EXPECT_FALSE(mMachine.popState());
    EXPECT_EQ(mMachine.getCurrentState(), nullptr);
}

TEST_F(StateMachineTest, TheResponseStateIsMadeForTheMachineAndLeftToTheCallerToPush)
{
    // Declared before the state's pointer, so it is destroyed after it and the depths are compared
    // once the state is gone.
    const StackBalance balance(mMachine);
    std::unique_ptr<HandleResponseState> state(mMachine.createHandleResponseState());
    ASSERT_NE(state, nullptr);
    // Construction alone uses up an id, although the state is never pushed.
    EXPECT_EQ(state->getStateID(), 1);
    EXPECT_EQ(state->getGame(), &mGame);
    EXPECT_EQ(mMachine.getCurrentState(), nullptr);
}

TEST_F(StateMachineTest, EnvironmentsPopToTheOneBelowAndNeedAGame)
{
    // An empty environment stack answers null, where popState on an empty state stack asserts.
    EXPECT_EQ(mMachine.popEnvironment(), nullptr);
    EvaluationEnvironment* lower = gameEnvironment();
    mMachine.pushEnvironment(lower);
    mMachine.pushEnvironment(gameEnvironment());
    // The answer is the environment that is now on top, not the one removed. With only one left,
    // the pop therefore gives null.
    EXPECT_EQ(mMachine.popEnvironment(), lower);
    EXPECT_EQ(mMachine.getCurrentEnvironment(), lower);
    EXPECT_EQ(mMachine.popEnvironment(), nullptr);
    EXPECT_EQ(mMachine.getCurrentEnvironment(), nullptr);
    EXPECT_EQ(mMachine.peekEnvironment(), nullptr);

    EXPECT_HV_ASSERT(mMachine.pushEnvironment(nullptr), "ee");
    EXPECT_NE(catchException([&] { mMachine.pushEnvironment(new EvaluationEnvironment); }), nullptr);
}

TEST_F(StateMachineTest, TakingAMapByKeyTakesTheHighestThatHasIt)
{
    constexpr int32_t kKey = 7;
    // From the bottom up the stack holds key 7 with value 1, key 8 with value 2 and key 7 with
    // value 3. The search for 7 starts at the top, so it takes c and leaves a.
    ReturnValueMap* a = mapWith(kKey, 1);
    ReturnValueMap* b = mapWith(kKey + 1, 2);
    ReturnValueMap* c = mapWith(kKey, 3);
    for (ReturnValueMap* map : {a, b, c})
        mMachine.pushReturnValueMap(map);

    std::unique_ptr<ReturnValueMap> taken(mMachine.takeReturnValueMapWithKey(kKey));
    EXPECT_EQ(taken.get(), c);
    // No map has key 9, so nothing is removed and b stays on top.
    EXPECT_EQ(mMachine.takeReturnValueMapWithKey(kKey + 2), nullptr);
    EXPECT_EQ(mMachine.peekReturnValueMap(), b);
    // Here the pop returns the removed map itself, and the caller has to free it.
    std::unique_ptr<ReturnValueMap> top(mMachine.popReturnValueMap());
    EXPECT_EQ(top.get(), b);
    StateMachine::deleteReturnValueMap(mMachine.popReturnValueMap());
    EXPECT_EQ(mMachine.popReturnValueMap(), nullptr);
    EXPECT_EQ(mMachine.peekReturnValueMap(), nullptr);
    EXPECT_HV_ASSERT(mMachine.pushReturnValueMap(nullptr), "rvm");
}

TEST_F(StateMachineTest, HintsComeFromTheCurrentState)
{
    std::vector<Player*> players;
    // Both calls need a current state and assert without one.
    EXPECT_HV_ASSERT(mMachine.currentStateHasHints(), "mCurrentState");
    EXPECT_HV_ASSERT(mMachine.updateHints(players), "mCurrentState");
    mMachine.pushState(new StateMachineState(&mMachine));
    EXPECT_FALSE(mMachine.currentStateHasHints());
    // The base state says it has no hints, and asking it to update them is an error of its own,
    // with a different expression from the missing state above.
    EXPECT_HV_ASSERT(mMachine.updateHints(players), "false");
}

TEST_F(StateMachineTest, DumpsNameTheCurrentStateAndTheStackBottomFirst)
{
    // Starts non-empty to show that the dump replaces the text instead of appending to it.
    std::string text = "left over";
    mMachine.dumpStates(text);
    EXPECT_EQ(text, "");

    push("First");
    push("Second");
    mMachine.dumpStates(text);
    EXPECT_EQ(text, "CurrentStateMachineState: Second\nState Stack:\nState: First\nState: Second\n");
    // Empties the log first, so that it holds nothing but the dump afterwards.
    mGame.generalLog(true);
    mMachine.logStates();
    EXPECT_EQ(mGame.generalLog(), "CurrentStateMachineState: Second\nState Stack:\nState: First\nState: Second\n");
}

TEST_F(StateMachineTest, ArchiveOfAnEmptyMachine)
{
    // Uses up ids 1 to 3, so the archive ends with 3 as the last id given.
    for (int i = 0; i < 3; ++i)
        mMachine.nextStateID();
    mMachine.pushReturnValueMap(new ReturnValueMap);
    // The wait text is the last argument, but the archive has it before the two buttons.
    mMachine.savePhaseDialog("P", "D", "1", "2", "W");
    EXPECT_EQ(archiveBytes(mMachine), kEmptyMachineBytes);

    std::unique_ptr<StateMachine> restored = readMachine(kEmptyMachineBytes);
    // The game is not stored itself: the read finds the fixture's game again by its id, 5.
    EXPECT_EQ(restored->getGame(), &mGame);
    EXPECT_EQ(archiveBytes(*restored), kEmptyMachineBytes);
}

TEST_F(StateMachineTest, ARestoredMachineHoldsTheSameStatesAndContinuesTheirIDs)
{
    RecordingState* first = push("First");
    first->createEnvironment();
    // Only the first state's environment gets a number, so the two restored environments can be
    // told apart.
    first->getEnvironment()->setCustomNumber(1);
    push("Second");
    // The two states took ids 1 and 2, and five more are used up here, up to 7. The restored
    // machine has to go on with 8, not with the id after its highest state.
    for (int i = 0; i < 5; ++i)
        mMachine.nextStateID();
    mMachine.pushReturnValueMap(mapWith(3, 30));
    const std::vector<uint8_t> bytes = archiveBytes(mMachine);
    EXPECT_NE(mGame.generalLog().find("Serializing State: 2, class: 19981, size: "), std::string::npos);

    RecordingState::sEvents.clear();
    std::unique_ptr<StateMachine> restored = readMachine(bytes);
    // A read puts the states back without entering or restoring them.
    EXPECT_TRUE(RecordingState::sEvents.empty());
    std::vector<StateMachineState*> states;
    restored->collectStates(states);
    // Two states give three entries: the stack from the bottom up, then the current state once
    // more.
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0]->getStateID(), 1);
    EXPECT_EQ(states[0]->getStateName(), "First");
    EXPECT_EQ(states[0]->getPreviousState(), nullptr);
    EXPECT_EQ(states[1]->getStateID(), 2);
    EXPECT_EQ(states[1]->getStateName(), "Second");
    EXPECT_EQ(states[1]->getPreviousState(), states[0]);
    EXPECT_EQ(states[2], states[1]);
    EXPECT_EQ(restored->getCurrentState(), states[1]);
    // Each state pushed its environment, in ascending id order; the second
    // state was written with an empty one.
    EXPECT_EQ(restored->getCurrentEnvironment(), states[1]->getEnvironment());
    EXPECT_EQ(states[1]->getEnvironment()->getCustomNumber(), 0);
    // The pop removes the second state's environment and answers with the one below, which is the
    // first state's.
    EXPECT_EQ(restored->popEnvironment(), states[0]->getEnvironment());
    EXPECT_EQ(states[0]->getEnvironment()->getCustomNumber(), 1);
    ASSERT_NE(restored->peekReturnValueMap(), nullptr);
    EXPECT_EQ(restored->peekReturnValueMap()->getIntegerValue(3), 30);

    RecordingState next(restored.get(), "Next");
    EXPECT_EQ(next.getStateID(), 8);
}

// A state's previous state lies below it on the same stack: a stored id that
// names the state itself or one above it fails the read.
TEST_F(StateMachineTest, APreviousStateThatIsNotBelowTheStateFails)
{
    RecordingState* first = push("First");
    RecordingState* second = push("Second");
    const std::vector<uint8_t> machineBytes = archiveBytes(mMachine);
    // The previous id follows both headers (each of the state's class and
    // version), the game id and the state id.
    const size_t previousAt =
        2 * (compactInteger(RecordingState::kClassID).size() + compactInteger(first->getVersion()).size()) + 2;
    const struct {
        const char* name;
        RecordingState* state;
        uint8_t previousID;
    } cases[] = {{"itself", second, 0x02}, {"a state above", first, 0x02}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::vector<uint8_t> stateBytes = archiveBytes(*testCase.state);
        // Where a state lies within the machine's archive is not fixed here, so its own archive is
        // searched for. The offset is then counted from that place.
        const auto found = std::search(machineBytes.begin(), machineBytes.end(), stateBytes.begin(), stateBytes.end());
        ASSERT_NE(found, machineBytes.end());
        std::vector<uint8_t> bytes = machineBytes;
        bytes[static_cast<size_t>(found - machineBytes.begin()) + previousAt] = testCase.previousID;
        BinaryStream stream;
        load(stream, bytes);
        StateMachine machine;
        EXPECT_NE(catchException([&] { machine.reconstructComponentFromData(stream); }), nullptr);
    }
}

// A machine of a game nobody holds, read while no game is current, has no
// game for its states: the read fails instead of following none.
TEST_F(StateMachineTest, AReadWithoutAnyGameFails)
{
    std::vector<uint8_t> bytes = kEmptyMachineBytes;
    // Byte 3 is the game id, after the three bytes of the header. The value 7 differs from the
    // fixture's id, 5.
    bytes[3] = 0x07;
    BinaryStream stream;
    load(stream, bytes);
    // A read that finds no game by id can still use the current one, so that has to be cleared as
    // well for the read to fail.
    Game::setCurrentGame(nullptr);
    StateMachine machine;
    EXPECT_HV_ASSERT(machine.reconstructComponentFromData(stream), "false");
    // Makes the fixture's game current again before the teardown.
    Game::setCurrentGame(&mGame);
}

TEST_F(StateMachineTest, AWrongMarkerFails)
{
    std::vector<uint8_t> bytes = kEmptyMachineBytes;
    // Byte 7 is the first byte of the marker: it follows the header (3), the game id (1) and the
    // three empty collections (3).
    bytes[7] = 0x4B;
    BinaryStream stream;
    load(stream, bytes);
    StateMachine machine;
    EXPECT_HV_ASSERT(machine.reconstructComponentFromData(stream), "foo == 666666");
}

// Stacks that name states the class ids do not give, or give twice, or leave
// out, fail before any state reads itself.
TEST_F(StateMachineTest, AStackThatDoesNotMatchItsStatesFails)
{
    struct Case {
        std::map<int32_t, int32_t> classIDs;
        std::vector<int32_t> stackIDs;
        const char* expression;
    };
    // In turn: the stack names state 2, which has no class; it names state 1 twice; it omits state
    // 2. The last case gives state 1 a class that is not a state, so its entry in the machine's
    // map stays null.
    const Case cases[] = {
        {{{1, RecordingState::kClassID}}, {1, 2}, "false"},
        {{{1, RecordingState::kClassID}}, {1, 1}, "false"},
        {{{1, RecordingState::kClassID}, {2, RecordingState::kClassID}}, {1}, "false"},
        {{{1, ReturnValueMap::kClassID}}, {1}, "mStateStackMap[smIter->first]"},
    };
    for (const Case& c : cases) {
        // Writes the archive by hand and stops after the stack ids, because each case fails before
        // anything later is needed.
        BinaryStream stream;
        stream.writeInt(StateMachine::kClassID);
        stream.writeInt(3);
        stream.writeInt(kGameID);
        writeElement(stream, c.classIDs);
        std::map<int32_t, ByteBuffer> buffers;
        // One byte is enough as a state's content, since no state gets as far as reading it;
        // sReads confirms that below.
        for (const auto& [stateID, classID] : c.classIDs)
            buffers[stateID].bytes = {0x01};
        writeElement(stream, buffers);
        writeElement(stream, c.stackIDs);
        StateMachine machine;
        auto thrown = catchException([&] { machine.reconstructComponentFromData(stream); });
        ASSERT_NE(thrown, nullptr) << c.expression;
        EXPECT_EQ(thrown->getExpression(), std::string(c.expression));
        EXPECT_EQ(RecordingState::sReads, 0);
        EXPECT_EQ(machine.getCurrentState(), nullptr);
    }
}
