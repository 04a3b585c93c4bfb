/*
 * These tests pin the stored form of the play states byte by byte, since saved streams must stay
 * readable. Expected bytes are put together by hand from headers, a base part and the fields of
 * the class, then read into a new state and, for round trips, written out again for comparison.
 * Response states store commands only by element id, so reading looks them up in the shared game.
 * A successful read hands those commands to the state, and the journal of deletions shows who
 * owned them in the end.
 */
#include "common/all/binarystream.h"
#include "common/all/bytebuffer.h"
#include "common/all/componentfactory.h"
#include "common/all/streamelements.h"
#include "common/state/handleresponsestate.h"
#include "common/state/playstatefixture.h"
#include "common/state/stackbalance.h"
#include "common/state/statemachine.h"
#include "common/state/storedstate.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class PlayStateArchiveTest : public PlayStateTest
{
protected:
    // Reads the bytes into a new state on the fixture's machine. Success is reported through read,
    // and rewritten, when given, receives the bytes the restored state writes in turn.
    template <class State>
    std::unique_ptr<State> readState(int32_t classID, const Bytes& bytes, bool& read, Bytes* rewritten = nullptr)
    {
        return readStoredState<State>(mMachine, classID, bytes, read, rewritten);
    }

    // The part a state's base writes, with the state's own headers.
    template <class Base>
    static Bytes basePart(const Base& state)
    {
        // Naming Base in the call selects that level's writer instead of the override, so the
        // fields of the derived class are left out.
        BinaryStream stream;
        state.Base::convertComponentToData(stream);
        return bytesOf(stream);
    }
};

} // namespace

TEST_F(PlayStateArchiveTest, EveryStateClassOfTheRoomIsMadeByTheFactory)
{
    const std::vector<std::pair<int32_t, std::string>> classes{
        {251, "ActionPlayedState"},
        {275, "AlternateMultiActionState"},
        {245, "CancellableStateMachineState"},
        {256, "ChainedActionState"},
        {317, "CloneState"},
        {258, "CustomChoiceDialogState"},
        {330, "DiscardCardState"},
        {249, "DoublePassState"},
        {365, "DrawCardState"},
        {379, "ExecuteRuleState"},
        {378, "GetSimultaneousTargetState"},
        {250, "GetTargetState"},
        {253, "HandleResponseState"},
        {372, "IntroduceCardState"},
        {254, "MultiActionState"},
        {259, "MultiPlayerState"},
        {374, "PhaseState"},
        {318, "PickListState"},
        {247, "PlayCardState"},
        {331, "PlaySingleCardState"},
        {252, "ProcessEventEmissionState"},
        {310, "ReshuffleState"},
        {255, "RevealState"},
        {233, "StateMachine"},
        {234, "StateMachineState"},
    };
    for (const auto& [classID, name] : classes) {
        // The factory hands over a plain pointer, so the test has to delete what it made. The null
        // check must come before the first use, and it prints the id that failed.
        std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
        ASSERT_NE(created, nullptr) << classID;
        EXPECT_EQ(created->getClassID(), classID);
        EXPECT_EQ(created->getClassName(), name);
    }
}

TEST_F(PlayStateArchiveTest, ACancellableStateCarriesItsStrategyAfterTheBasePart)
{
    StackBalance balance(*mMachine);
    auto* state = new CancellableStateMachineState(mMachine);
    mMachine->pushState(state);
    state->setCancelStrategy(3);
    const Bytes bytes = archiveBytes(*state);
    // Class 245, version 1, then the base part under the same header.
    const Bytes base = basePart<StateMachineState>(*state);
    // Each level writes a header of its own before its base's part, so the same three bytes open
    // both the whole stream and the base part.
    EXPECT_EQ(bytes, (Bytes{0x25, 0x0F, 0x01} + base + Bytes{0x03}));
    EXPECT_EQ((Bytes{base.begin(), base.begin() + 3}), (Bytes{0x25, 0x0F, 0x01}));

    bool read = false;
    Bytes rewritten;
    std::unique_ptr<CancellableStateMachineState> restored =
        readState<CancellableStateMachineState>(245, bytes, read, &rewritten);
    // Fatal on purpose: the lines below use the restored state.
    ASSERT_TRUE(read);
    EXPECT_EQ(restored->getCancelStrategy(), 3);
    EXPECT_EQ(rewritten, bytes);

    // A stream ending before the strategy, or of another class, fails.
    readState<CancellableStateMachineState>(245, Bytes{bytes.begin(), bytes.end() - 1}, read);
    EXPECT_FALSE(read);
    readState<CancellableStateMachineState>(253, bytes, read);
    EXPECT_FALSE(read);
    // The state has to leave the stack before the balance goes out of scope, since it was pushed
    // after the balance was taken.
    mMachine->popState();
}

// Commands of a fresh game are numbered -1, -2, ... (bytes 0x10, 0x11 ...).
class ResponseStateArchiveTest : public PlayStateArchiveTest
{
protected:
    void SetUp() override
    {
        PlayStateArchiveTest::SetUp();
        // The order fixes the ids that the byte lists rely on: processed is -1 (0x10), waiting 1
        // is -2 (0x11), waiting 2 is -3 (0x12) and current is -4 (0x13).
        for (const char* name : {"processed", "waiting 1", "waiting 2", "current"})
            mCommands.push_back(command(name));
        ValueData targets;
        targets.ensureIntIntMap();
        targets.getValueAsIntIntMap() = {{1, 9}};
        mRandomTargets = archiveBytes(targets);
        // This state is never pushed; it only supplies a base part with realistic contents.
        mFresh = std::make_unique<HandleResponseState>(mMachine);
        // The response state's own header, version 3, goes in front of the two headers that the
        // base part already carries.
        mHead = Bytes{0x2D, 0x0F, 0x03} + basePart<CancellableStateMachineState>(*mFresh);
    }

    // The fields of the response state after its base part, in a stream of
    // the version.
    Bytes fields(int32_t version, const Bytes& commands = {0x01, 0x10, 0x02, 0x11, 0x12, 0x13}) const
    {
        // The commands come as a counted list of processed ones, a counted list of waiting ones
        // and the current one. By default that is 01 10, then 02 11 12, then 13. An id of 0 stands
        // for no current command. The last of the six bytes after them is the holder's player id.
        Bytes tail = commands + Bytes{0x02, 0x06, 0x03, 0x09, 0x00, 0x02};
        // From version 2 on, the cost cards follow as a counted list, here one card with id 5.
        if (version >= 2)
            tail = tail + Bytes{0x01, 0x05};
        // Version 3 appends the random targets, stored as a whole value.
        if (version >= 3)
            tail = tail + mRandomTargets;
        return tail;
    }

    // The head with every header's version set.
    Bytes head(int32_t version) const
    {
        Bytes bytes = mHead;
        // Each header is three bytes long, two for the class id and one for the version, so the
        // versions sit at 2, 5 and 8.
        for (size_t position : {2u, 5u, 8u})
            bytes[position] = static_cast<uint8_t>(version);
        return bytes;
    }

    CommandObjectList mCommands;
    Bytes mRandomTargets;
    std::unique_ptr<HandleResponseState> mFresh;
    Bytes mHead;
};

TEST_F(ResponseStateArchiveTest, AResponseStateRoundTripsWithItsCommandsByElementID)
{
    const Bytes bytes = mHead + fields(3);
    bool read = false;
    Bytes rewritten;
    std::unique_ptr<HandleResponseState> restored = readState<HandleResponseState>(253, bytes, read, &rewritten);
    ASSERT_TRUE(read);
    // The getter returns only the waiting commands. The processed one is not among them and shows
    // up in the rewritten bytes and in the deletions below.
    EXPECT_EQ(restored->getCommands(), (CommandObjectList{mCommands[1], mCommands[2]}));
    EXPECT_EQ(restored->getCurrentCommand(), mCommands[3]);
    EXPECT_EQ(restored->getNextStep(), HandleResponseState::kEventHandleResponseState);
    EXPECT_EQ(restored->getWaiting(), HandleResponseState::kWaitPreEventHandleResponseState);
    EXPECT_EQ(restored->getCostCards(), (std::vector<int32_t>{5}));
    EXPECT_EQ(rewritten, bytes);

    // The state owns what it read: all four commands go with it.
    mJournal.clear();
    // The journal was cleared just before, so it lists only what goes with the state: processed
    // first, then the waiting ones, then the current one.
    restored.reset();
    EXPECT_EQ(mJournal, (Journal{"delete processed", "delete waiting 1", "delete waiting 2", "delete current"}));
}

TEST_F(ResponseStateArchiveTest, OlderStreamsReadWithoutTheLaterFields)
{
    // The streams name no commands, because a state restored in the first round would own them and
    // delete them before the second round could look them up.
    for (int32_t version : {1, 2}) {
        SCOPED_TRACE(version);
        bool read = false;
        std::unique_ptr<HandleResponseState> restored =
            readState<HandleResponseState>(253, head(version) + fields(version, {0x00, 0x00, 0x00}), read);
        ASSERT_TRUE(read);
        EXPECT_EQ(restored->getCostCards().size(), version >= 2 ? 1u : 0u);
        // The field missing from the older stream stays a boolean value instead of becoming a map.
        EXPECT_TRUE(restored->getRandomTargets().isBooleanValue());
    }
}

TEST_F(ResponseStateArchiveTest, AStreamNamingSomethingElseThanOwnCommandsFails)
{
    // The card's id is written by the stream itself, so that the test does not depend on its value
    // or its encoded length.
    BinaryStream cardID;
    cardID.writeInt(mGame.addCard(1)->getElementID());
    // In the third row, -1 is both processed and waiting; in the last, -2 is both waiting and
    // current. Either way the state would own one command twice.
    const std::vector<std::pair<const char*, Bytes>> commandParts{
        {"an unknown id", {0x00, 0x01, 0x1F, 0x00}},
        {"a card", Bytes{0x00, 0x01} + bytesOf(cardID) + Bytes{0x00}},
        {"a command named twice", {0x01, 0x10, 0x01, 0x10, 0x00}},
        {"a current command also waiting", {0x00, 0x01, 0x11, 0x11}},
    };
    for (const auto& [name, commands] : commandParts) {
        SCOPED_TRACE(name);
        // Starts as true, so that the false below must come from the read itself.
        bool read = true;
        readState<HandleResponseState>(253, mHead + fields(3, commands), read);
        EXPECT_FALSE(read);
    }
    // A holder who is no player of the game.
    Bytes unknownHolder = mHead + fields(3, {0x00, 0x00, 0x00});
    // The holder follows the three command bytes and five further ones, which puts it 8 bytes
    // behind the head.
    unknownHolder[mHead.size() + 3 + 5] = 0x09;
    bool read = true;
    readState<HandleResponseState>(253, unknownHolder, read);
    EXPECT_FALSE(read);
    // A failed read leaves the commands to the game.
    EXPECT_EQ(mGame.getPlayElement(-1), mCommands[0]);
    EXPECT_EQ(mGame.getPlayElement(-2), mCommands[1]);
}

// Two response states of a restored machine that name one command: the
// second is refused, so that the command has one owner and goes once.
TEST_F(ResponseStateArchiveTest, TwoStatesOfAMachineNeverOwnOneCommand)
{
    // Three headers, then the game id, the state id and the previous id.
    const auto state = [this](uint8_t stateID, uint8_t previousID) {
        // Both states list command -1 as processed, have none waiting and no current one, so this
        // command is all they can clash over.
        Bytes bytes = mHead + fields(3, {0x01, 0x10, 0x00, 0x00});
        bytes[10] = stateID;
        bytes[11] = previousID;
        return ByteBuffer{bytes};
    };
    // The machine's stream is written by hand: class id, version and game id, then the class of
    // each state by id, the bytes of each state by id, and the list of state ids.
    BinaryStream stream;
    stream.writeInt(StateMachine::kClassID);
    stream.writeInt(3);
    stream.writeInt(mGame.getGameID());
    writeElement(stream, std::map<int32_t, int32_t>{{1, HandleResponseState::kClassID}, {2, HandleResponseState::kClassID}});
    writeElement(stream, std::map<int32_t, ByteBuffer>{{1, state(0x01, 0x00)}, {2, state(0x02, 0x01)}});
    writeElement(stream, std::vector<int32_t>{1, 2});
    mJournal.clear();
    {
        // The machine lives only inside this block, so whatever it had restored before the error
        // is gone when the journal is read.
        StateMachine machine;
        machine.setGame(&mGame);
        EXPECT_NE(catchException([&] { machine.reconstructComponentFromData(stream); }), nullptr);
    }
    // One entry means that the first state took the command and released it. A second entry would
    // be a double deletion, and an empty journal would mean that nobody owned it.
    EXPECT_EQ(mJournal, Journal{"delete processed"});
}
