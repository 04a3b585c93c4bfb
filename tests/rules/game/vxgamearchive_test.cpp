/*
 * Checks the archive of a match and of its turn byte by byte, in both directions. A match archive
 * is a header, the match's own fields, the same header again and then the generic part. The tests
 * write the first part by hand, cut the generic part from a real save and join the two, which
 * allows archives of older versions and fields that no setter here fills. The joined bytes are
 * then read into a new game and its getters are compared. The last test follows a failed read into
 * the error handling.
 */
#include "common/all/binarystream.h"
#include "common/all/streamelements.h"
#include "common/all/valuedata.h"
#include "common/client/displayaction.h"
#include "common/state/statemachine.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/state/vxplanningphasestate.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"
#include "testsupport/logdirectory.h"
#include "testsupport/streambytes.h"
#include "testsupport/temporaryworkingdirectory.h"
#include "testsupport/values.h"
#include "vxgamefixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kMatchGameID = 5;

// The match's own fields of an archive, written by hand in the archive's
// order as far as the version has them.
struct MatchFields
{
    // The defaults are the values of a new match, so an unchanged MatchFields gives the head of a
    // freshly saved game.
    int32_t galaxyID = 0;
    int32_t blackHoleID = 0;
    int32_t mapID = 0;
    std::map<int32_t, std::vector<int32_t>> fleets;
    std::map<std::pair<int32_t, int32_t>, int32_t> lanes;
    // Next turn, current gap and the mark for a gap already used once, in the order of
    // setBreakthroughSchedule.
    std::vector<int32_t> breakthroughs = {1, 1, 1};
    std::map<int32_t, bool> clockRunning;
    int32_t classicTimer = 0;
    int32_t classicTimerGrace = -1;
    std::map<int32_t, bool> clockAwaitingStart;
    int32_t classicTimerLengthIncrement = 0;
    int32_t playerExtraTime = 0;
    std::map<int32_t, int32_t> extraTimeLeft;
    ValueData infoBoxes;
    int32_t playSequence = 0;
};

// Returns the header and the match's own fields, without the second header and the generic part.
// Each version check adds a group at the end: 26 stops after clockRunning, 27 adds the classic
// timer, 28 the extra time, 29 the information boxes and 30 the play sequence. A field written out
// of order would shift all that follow.
std::vector<uint8_t> matchHead(const MatchFields& fields, int32_t version)
{
    BinaryStream stream;
    stream.writeInt(VXGame::kClassID);
    stream.writeInt(version);
    for (int32_t value : {fields.galaxyID, fields.blackHoleID, fields.mapID})
        stream.writeInt(value);
    writeElement(stream, fields.fleets);
    writeElement(stream, fields.lanes);
    for (int32_t value : fields.breakthroughs)
        stream.writeInt(value);
    writeElement(stream, fields.clockRunning);
    if (version > 26) {
        stream.writeInt(fields.classicTimer);
        stream.writeInt(fields.classicTimerGrace);
        writeElement(stream, fields.clockAwaitingStart);
    }
    if (version > 27) {
        stream.writeInt(fields.classicTimerLengthIncrement);
        stream.writeInt(fields.playerExtraTime);
        writeElement(stream, fields.extraTimeLeft);
    }
    if (version > 28)
        fields.infoBoxes.convertComponentToData(stream);
    if (version > 29)
        stream.writeInt(fields.playSequence);
    return bytesOf(stream);
}

std::vector<uint8_t> saved(VXGame& game)
{
    BinaryStream stream;
    game.convertComponentToData(stream);
    return bytesOf(stream);
}

// Bytes left over count as a failure too, so a reader that skips a field at the end is caught even
// when it reports success.
bool restoreFrom(VXGame& game, const std::vector<uint8_t>& bytes)
{
    BinaryStream stream;
    load(stream, bytes);
    return game.reconstructComponentFromData(stream) && !stream.hasMoreData();
}

// The position must not lie past the end, or the iterator range is invalid.
std::vector<uint8_t> tail(const std::vector<uint8_t>& bytes, size_t from)
{
    return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
}

class VXGameArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override { registerGameTestFactories(); }

    // A match in the planning phase of turn 7, with lanes, information
    // boxes, clocks, a schedule, a map and two fleets given waypoints.
    static std::unique_ptr<TurnTestGame> midTurnGame()
    {
        auto game = std::make_unique<TurnTestGame>();
        game->setGameID(kMatchGameID);
        game->addEdge(61, 1, 2, false);
        game->addEdge(62, 2, 3, true);
        game->addCenterMessage("The council meets");
        game->setTurnNumber(7);
        const ValueData box = stringValue("box");
        // The box is filed under the current turn, so it has to come after setTurnNumber(7). The
        // centred notice above does not depend on the turn.
        game->addInfoBoxMessage(&box);
        game->setClassicTimer(120);
        game->setClassicTimerGrace(10);
        game->setClassicTimerLengthIncrement(30);
        game->setPlayerExtraTime(45);
        // Two calls leave the stored counter at 2, the value midTurnFields expects.
        game->nextPlaySequence();
        game->nextPlaySequence();
        game->setBreakthroughSchedule(9, 3, 0);
        game->setMapID(3);
        // What is set on the turn from here on is saved in the generic part, so it has no
        // counterpart in MatchFields.
        VXGameTurn* turn = game->startPlanningTurn(7);
        turn->addWaypointFleet(1, 300);
        turn->addWaypointFleet(1, 301);
        turn->addWithdrawnElementID(302);
        turn->addEnteredBattleElementID(300);
        return game;
    }

    // The fields of midTurnGame as its archive holds them.
    static MatchFields midTurnFields(const VXGame& game)
    {
        MatchFields fields;
        fields.mapID = 3;
        // The two-way lane 61 has an entry for each direction, the one-way lane 62 just one.
        fields.lanes = {{{1, 2}, 61}, {{2, 1}, 61}, {{2, 3}, 62}};
        fields.breakthroughs = {9, 3, 0};
        fields.classicTimer = 120;
        fields.classicTimerGrace = 10;
        fields.classicTimerLengthIncrement = 30;
        fields.playerExtraTime = 45;
        // The boxes are taken from the game through a stream instead of being written by hand, so
        // comparing the heads tests their place in the archive. The copy does not depend on the
        // game afterwards.
        BinaryStream boxes;
        const_cast<VXGame&>(game).getInfoBoxMessages().convertComponentToData(boxes);
        fields.infoBoxes.reconstructComponentFromData(boxes);
        fields.playSequence = 2;
        return fields;
    }

    // Fields the match gets from commands of later phases: the galaxy,
    // fleets and the players' clocks.
    static void addFleetsAndClocks(MatchFields& fields)
    {
        fields.galaxyID = 100;
        fields.blackHoleID = 101;
        fields.fleets = {{1, {300, 301}}, {2, {303}}};
        fields.clockRunning = {{1, true}, {2, false}};
        fields.clockAwaitingStart = {{2, true}};
        fields.extraTimeLeft = {{1, 30}};
    }

    // The test of failed reads looks for hv_error.log in this directory.
    TemporaryLogDirectory mLogs;
    TemporaryWorkingDirectory mWorkingDirectory;
};

TEST_F(VXGameArchiveTest, TheMatchsFieldsComeBeforeTheGenericArchiveUnderTheSameHeader)
{
    VXGame game;
    const std::vector<uint8_t> bytes = saved(game);
    // The first three bytes are the class ID, the last two the version 30.
    const std::vector<uint8_t> header = {0x42, 0xE2, 0x04, 0x2E, 0x01};
    // An empty map takes a single 0 byte. The 1, 1, 1 is the breakthrough schedule and 0x10 is the
    // grace of -1. The 0 after the empty information boxes is the play sequence.
    const std::vector<uint8_t> head = header + std::vector<uint8_t>{0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0x10, 0, 0, 0, 0}
                                      + archiveBytes(ValueData()) + std::vector<uint8_t>{0} + header;
    ASSERT_GT(bytes.size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
}

TEST_F(VXGameArchiveTest, AMatchSavedMidTurnIsRestoredAndSavesTheSameBytes)
{
    std::vector<uint8_t> bytes;
    {
        auto original = midTurnGame();
        const std::vector<uint8_t> written = saved(*original);
        MatchFields fields = midTurnFields(*original);
        const std::vector<uint8_t> head = matchHead(fields, 30);
        // The comparison and the cut below both need a save longer than the head.
        ASSERT_GT(written.size(), head.size());
        ASSERT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(head.size())),
                  head);
        // The added fields come after the comparison because the saved game does not have them.
        // The new head then replaces the old one, and the generic part with the turn stays as it
        // was saved.
        addFleetsAndClocks(fields);
        bytes = matchHead(fields, 30) + tail(written, head.size());
    }
    TurnTestGame restored;
    ASSERT_TRUE(restoreFrom(restored, bytes));
    // Saving again must give the same bytes. This has to precede nextPlaySequence below, which
    // raises the saved counter.
    EXPECT_EQ(saved(restored), bytes);

    EXPECT_EQ(restored.getGameID(), kMatchGameID);
    EXPECT_EQ(restored.getMapID(), 3);
    EXPECT_EQ(restored.getBlackHoleID(), 101);
    EXPECT_EQ(restored.getExtraTimeLeft(1), 30);
    EXPECT_EQ(restored.getClassicTimerGrace(), 10);
    EXPECT_EQ(restored.getNextBreakthroughTurn(), 9);
    EXPECT_EQ(restored.nextPlaySequence(), 3);
    // The adjacency is rebuilt from the lanes.
    std::vector<int32_t> neighbours;
    restored.getAdjacentNodes(2, neighbours);
    // Node 2 has the way back over lane 61 and the one-way lane 62, so it reaches 1 and 3. Node 3
    // is just the end of lane 62 and gets no neighbours.
    EXPECT_EQ(neighbours, (std::vector<int32_t>{1, 3}));
    std::vector<int32_t> fromThree;
    restored.getAdjacentNodes(3, fromThree);
    EXPECT_TRUE(fromThree.empty());
    auto* turn = dynamic_cast<VXGameTurn*>(restored.getCurrentTurn());
    ASSERT_NE(turn, nullptr);
    // Read before the pop at the end, which moves the turn on to 20029.
    EXPECT_EQ(turn->getCurrentPhase(), 20040);
    EXPECT_EQ(turn->getWaypointFleets(1), (std::vector<int32_t>{300, 301}));
    StateMachine* machine = turn->getCurrentStateMachine();
    // The planning phase under its orders.
    ASSERT_EQ(machine->getStateCount(), 2u);
    EXPECT_NE(dynamic_cast<VXSimultaneousQueuedPlayState*>(machine->getCurrentState()), nullptr);
    EXPECT_NE(dynamic_cast<VXPlanningPhaseState*>(machine->getCurrentState()->getPreviousState()), nullptr);
    // The restored phase goes on in the order of the turn once the orders
    // end.
    machine->popState();
    EXPECT_EQ(turn->getCurrentPhase(), 20029);
}

// An archive before version 30 lacks the fields added since, and its generic
// part lacks what the generic archive of that version lacks: the options
// before 29, the random draws before 31 and the timed effects before 32.
TEST_F(VXGameArchiveTest, OlderArchivesLeaveTheLaterFieldsAsANewMatchHasThem)
{
    std::vector<uint8_t> genericPart;
    {
        VXGame fresh;
        fresh.setGameID(kMatchGameID);
        const std::vector<uint8_t> written = saved(fresh);
        const size_t headSize = matchHead(MatchFields(), 30).size();
        // Skips the head and the five bytes of the second header, three for the class ID and two
        // for version 30, because each older archive gets a header of its own.
        genericPart = tail(written, headSize + 5);
        // These four zero bytes are the ones cut off for older versions. The check stops the test
        // if the end of the generic part changes, since the cuts would then hit other fields.
        ASSERT_EQ(std::vector<uint8_t>(genericPart.end() - 4, genericPart.end()), (std::vector<uint8_t>{0, 0, 0, 0}));
    }
    auto source = midTurnGame();
    MatchFields fields = midTurnFields(*source);
    // The fields hold their own copies, so the game is no longer needed.
    source.reset();
    addFleetsAndClocks(fields);
    for (int32_t version : {26, 27, 28, 29}) {
        SCOPED_TRACE(version);
        // Version 29 loses the last two bytes, versions 26 to 28 all four. With a wrong count
        // restoreFrom would fail on missing or leftover bytes.
        const size_t missing = version > 28 ? 2 : 4;
        const std::vector<uint8_t> olderGenericPart(genericPart.begin(),
                                                    genericPart.end() - static_cast<std::ptrdiff_t>(missing));
        const std::vector<uint8_t> bytes = matchHead(fields, version) + std::vector<uint8_t>{0x42, 0xE2, 0x04}
                                           + compactInteger(version) + olderGenericPart;
        VXGame restored;
        ASSERT_TRUE(restoreFrom(restored, bytes));
        EXPECT_EQ(restored.getMapID(), 3);
        // The fields always hold 120, 10, 30 and 45, but matchHead leaves out what the version
        // lacks. At 27, for example, the timer is 120 and the grace 10, while the increment and
        // the extra time stay 0.
        EXPECT_EQ(restored.getClassicTimer(), version > 26 ? 120 : 0);
        EXPECT_EQ(restored.getClassicTimerGrace(), version > 26 ? 10 : -1);
        EXPECT_EQ(restored.getClassicTimerLengthIncrement(), version > 27 ? 30 : 0);
        EXPECT_EQ(restored.getPlayerExtraTime(), version > 27 ? 45 : 0);
        EXPECT_EQ(restored.getExtraTimeLeft(1), version > 27 ? 30 : 0);
        EXPECT_EQ(restored.getInfoBoxMessages().isIntValueMapValue(), version > 28);
        // None of these versions stores the play sequence, so counting starts again at 1 although
        // the source had reached 2.
        EXPECT_EQ(restored.nextPlaySequence(), 1);
    }
}

TEST_F(VXGameArchiveTest, ARestoredMatchWithAComputerSeatGetsItsOpponent)
{
    std::vector<uint8_t> bytes;
    {
        VXGame original;
        original.setGameID(kMatchGameID);
        original.setAIEnabled(true);
        bytes = saved(original);
    }
    VXGame restored;
    ASSERT_TRUE(restoreFrom(restored, bytes));
    EXPECT_TRUE(restored.isAIEnabled());
    // The flag is not among the match's own fields but comes with the generic part. The controller
    // itself is made anew during the read.
    EXPECT_NE(restored.getAIController(), nullptr);
}

TEST_F(VXGameArchiveTest, ATurnArchiveBeforeVersion14HasNoWaypoints)
{
    TurnTestGame game;
    game.setGameID(kMatchGameID);
    std::vector<uint8_t> written;
    {
        VXGameTurn turn;
        turn.setGame(&game);
        turn.setTurnNumber(4);
        turn.addWithdrawnElementID(302);
        turn.addEnteredBattleElementID(300);
        written = archiveBytes(turn);
    }
    // A turn archive starts with two equal headers, one for the turn's own class and one for the
    // generic part.
    const std::vector<uint8_t> header14 = compactInteger(VXGameTurn::kClassID) + compactInteger(14);
    const std::vector<uint8_t> header13 = compactInteger(VXGameTurn::kClassID) + compactInteger(13);
    ASSERT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(header14.size())),
              header14);
    // With no waypoints set, their empty map is the last byte of the archive.
    ASSERT_EQ(written.back(), 0);
    // Builds the version 13 form: both headers are exchanged and the final waypoint byte is
    // dropped, while everything between stays as written.
    const std::vector<uint8_t> older =
        header13 + header13
        + std::vector<uint8_t>(written.begin() + static_cast<std::ptrdiff_t>(2 * header14.size()), written.end() - 1);

    VXGameTurn restored;
    restored.setGame(&game);
    // Set before the read to show that an archive without waypoints leaves the existing ones alone
    // instead of clearing them.
    restored.addWaypointFleet(1, 7);
    BinaryStream stream;
    load(stream, older);
    ASSERT_TRUE(restored.reconstructComponentFromData(stream));
    EXPECT_FALSE(stream.hasMoreData());
    EXPECT_EQ(restored.getTurnNumber(), 4);
    std::vector<int32_t> withdrawn;
    restored.getWithdrawnElementIDs(withdrawn);
    EXPECT_EQ(withdrawn, std::vector<int32_t>{302});
    EXPECT_EQ(restored.getWaypointFleets(1), std::vector<int32_t>{7});
    // A failed read would have ended the match, as the next test shows.
    EXPECT_FALSE(game.isGameOver());
}

// A stream that names another class fails; the error goes to the handling
// of the side's mode.
TEST_F(VXGameArchiveTest, AFailedReadIsHandledAsAnErrorOfTheSidesMode)
{
    // Covers both modes with both readers, four rounds in all, each with a new game so that
    // isGameOver cannot carry over.
    for (const bool serverMode : {false, true}) {
        for (const bool readsTurn : {false, true}) {
            SCOPED_TRACE(serverMode ? "server" : "client");
            SCOPED_TRACE(readsTurn ? "turn" : "match");
            VXGame game;
            game.setServerMode(serverMode);
            BinaryStream stream;
            load(stream, compactInteger(232) + compactInteger(14));
            // Declared after the game it points to, so it is destroyed first.
            VXGameTurn turn;
            turn.setGame(&game);
            EXPECT_FALSE(readsTurn ? turn.reconstructComponentFromData(stream)
                                   : game.reconstructComponentFromData(stream));
            // The turn has no error state of its own here: its failed read ends the match it was
            // given through setGame.
            EXPECT_TRUE(game.isGameOver());
            // A client shows the fatal error; the authority ends the match
            // for everybody without it.
            const DisplayActionList& actions = game.getDisplayActions();
            const bool notice = std::any_of(actions.begin(), actions.end(), [](const DisplayAction* action) {
                // The type is compared first, so the argument is read just for actions of type 20.
                return action->getType() == 20 && action->getArg(0).getValueAsInteger() == 45;
            });
            EXPECT_EQ(notice, !serverMode);
            EXPECT_NE(mLogs.read("hv_error.log").find("false"), std::string::npos);
        }
    }
}

} // namespace
