/*
 * Checks two messages about queued orders: one order sent by a player, and the authority's map of
 * orders and fleets for the players. Orders are built by a helper, archived next to hand-made
 * headers and counts, and read back, also in the older version 8 and cut short. Execution is then
 * followed into the game: a single order is matched against the current turn and state, while the
 * map gives the turn copies of its orders, reports a synch point and puts a seat's own units into
 * fleets. Server mode decides which side the game plays, so the tests of the map's execution
 * switch it off.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/state/statemachine.h"
#include "rules/game/vxcardfixture.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/networking/game_command/vxgamecommand_queuedcommand.h"
#include "rules/networking/game_command/vxgamecommand_queuedcommandmap.h"
#include "rules/networking/game_command/vxgamecommandfactories.h"
#include "rules/queuedcommands/queuedcommand_changeproduction.h"
#include "rules/queuedcommands/queuedcommandfactories.h"
#include "rules/state/statefactories.h"
#include "rules/state/vxplanningphasestate.h"
#include "testsupport/assertions.h"
#include "testsupport/loglines.h"
#include "testsupport/streambytes.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Game 9 in turn 3 on the authority, its machine in the planning phase
// (20018), which waits for seat 2's synch point.
class QueuedOrderMessageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerGameCommandFactories();
        registerQueuedCommandFactories();
        // The three registrations cover the commands, the orders inside them and the states,
        // before a test reads or creates one by its class id.
        registerStateFactories();
        mGame.setGameID(9);
        mGame.setMatchID(9);
        mGame.setLoggingEnabled(true);
        mGame.setServerMode(true);
        auto* turn = static_cast<VXGameTurn*>(mGame.createGameTurn());
        turn->setGame(&mGame);
        mGame.setCurrentTurn(turn);
        mGame.setTurnNumber(3);
        mGame.addPlayer(new VXPlayer);
        mGame.addPlayer(new VXPlayer);
        mTurn = turn;
        // The state's constructor needs the machine that the same statement creates. This works
        // because the object expression of a call is evaluated before its arguments since C++17.
        mTurn->createStateMachine()->pushState(new VXPlanningPhaseState(mTurn->getCurrentStateMachine()));
    }

    // Player 2's order to build 1 scout at element 40.
    QueuedCommand* order(int32_t playerID = 2, int32_t number = 1)
    {
        // The caller owns the new order. Different players and numbers give orders with different
        // bytes, which lets a test tell them apart.
        auto* production = new QueuedCommand_ChangeProduction;
        production->setGame(&mGame);
        production->setPlayerID(playerID);
        production->setParameters(40, QueuedCommand_ChangeProduction::kBuildQueueScout, number);
        return production;
    }

    // Reads a command of class T and sets complete if nothing failed and no byte is left. If the
    // reader throws, complete keeps its earlier value.
    template <class T>
    static std::unique_ptr<T> read(const std::vector<uint8_t>& bytes, bool& complete)
    {
        BinaryStream stream;
        load(stream, bytes);
        auto command = std::make_unique<T>();
        complete = command->reconstructComponentFromData(stream) && !stream.hasMoreData();
        return command;
    }

    // Whether the bytes read as a whole; a reader that throws reads nothing.
    template <class T>
    static bool readsWhole(const std::vector<uint8_t>& bytes)
    {
        // Starts as false because a throwing reader never gets to assign it.
        bool complete = false;
        const std::unique_ptr<Exception> thrown = catchException([&] { read<T>(bytes, complete); });
        return !thrown && complete;
    }

    // The bytes that open a command: class id and version, three times over. Passing the version
    // lets a test write messages of version 8 as well as 9.
    static std::vector<uint8_t> headers(int32_t classID, int32_t version)
    {
        const std::vector<uint8_t> header = compactInteger(classID) + compactInteger(version);
        return header + header + header;
    }

    TemporaryWorkingDirectory mWorkingDirectory;
    VXGame mGame;
    // Points to the game's current turn; the fixture does not delete it.
    VXGameTurn* mTurn = nullptr;
};

TEST_F(QueuedOrderMessageTest, AnOrderTravelsWithTheTurnAndStateItWasGivenIn)
{
    VXGameCommand_QueuedCommand command(&mGame);
    command.setPlayerID(2);
    std::unique_ptr<QueuedCommand> given(order());
    // The command gets a clone, so the original stays at hand as the expected value. Turn and
    // state are not set here: the 3 and 20018 in the bytes come from the game.
    command.setQueuedCommand(given->clone());
    // Player, game, time stamp, no times.
    const std::vector<uint8_t> common{0x02, 0x09, 0x00, 0x00, 0x00};
    const std::vector<uint8_t> bytes = archiveBytes(command);
    // Present (0), the order, turn 3, state 20018.
    EXPECT_EQ(bytes, headers(20019, 9) + common + std::vector<uint8_t>{0x00} + archiveBytes(*given)
                         + std::vector<uint8_t>{0x03} + compactInteger(20018));
    bool complete = false;
    auto copy = read<VXGameCommand_QueuedCommand>(bytes, complete);
    ASSERT_TRUE(complete);
    EXPECT_EQ(copy->getTurnNumber(), 3);
    EXPECT_EQ(copy->getState(), 20018);
    ASSERT_NE(copy->getQueuedCommand(), nullptr);
    EXPECT_EQ(archiveBytes(*copy->getQueuedCommand()), archiveBytes(*given));
    // A cut may fall inside the order, where the reader may throw instead of returning false, so
    // both outcomes count as a failed read.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(readsWhole<VXGameCommand_QueuedCommand>(
            std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length))))
            << length << " bytes";
    // Version 8 stops after the order: turn and state read as 0.
    const std::vector<uint8_t> older = headers(20019, 8) + common + std::vector<uint8_t>{0x01};
    // The last byte of this message is 1, the flag for no order, so the message is complete
    // without one.
    copy = read<VXGameCommand_QueuedCommand>(older, complete);
    ASSERT_TRUE(complete);
    EXPECT_EQ(copy->getQueuedCommand(), nullptr);
    EXPECT_EQ(copy->getTurnNumber(), 0);
    EXPECT_EQ(copy->getState(), 0);
    // An order of a class the factory does not know fails the read.
    const std::vector<uint8_t> unknown =
        headers(20019, 9) + common + std::vector<uint8_t>{0x00} + compactInteger(31999) + compactInteger(1);
    // The headers of the inner order are whole, with class 31999 and version 1, so the read fails
    // on the class and not for want of bytes. It must fail without throwing, as nothing here
    // catches an exception.
    read<VXGameCommand_QueuedCommand>(unknown, complete);
    EXPECT_FALSE(complete);
    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(20019));
    EXPECT_NE(dynamic_cast<VXGameCommand_QueuedCommand*>(created.get()), nullptr);
}

TEST_F(QueuedOrderMessageTest, AStaleOrderIsDroppedWithItsRecordComment)
{
    struct Case {
        int32_t turnNumber;
        int32_t state;
        std::string record;
    };
    // The record for an order whose turn and state both match. It holds player 2, element 40 and
    // the number 1 from the order; the comment after it comes once the order has been handed to
    // the game.
    const std::string handed = "queuedCommand\t2\t20021\t0\t40\t20743\t1\n# queuedCommand receieved in wrong state.\n";
    // The game stands at turn 3 and state 20018, and each comment gives the game's value first,
    // then the message's. The last case gets both comments, so a wrong turn does not end the
    // checks. Its state 0, which is also what a version 8 message reads as, counts as a mismatch
    // like any other.
    const Case cases[] = {
        {3, 20018, handed},
        {2, 20018, "# queueCommand with wrong turnNumber received from player 2: (3 != 2)\n"},
        {3, 20025, "# queueCommand with wrong state received from player 2: (20018 != 20025)\n"},
        {4, 0,
         "# queueCommand with wrong turnNumber received from player 2: (3 != 4)\n"
         "# queueCommand with wrong state received from player 2: (20018 != 0)\n"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.record);
        // Written by hand so that each case can choose its turn and state. The sixth byte is the
        // flag that an order is present.
        const std::vector<uint8_t> bytes = headers(20019, 9) + std::vector<uint8_t>{0x02, 0x09, 0x00, 0x00, 0x00, 0x00}
                                           + archiveBytes(*std::unique_ptr<QueuedCommand>(order()))
                                           + compactInteger(testCase.turnNumber) + compactInteger(testCase.state);
        bool complete = false;
        auto command = read<VXGameCommand_QueuedCommand>(bytes, complete);
        ASSERT_TRUE(complete);
        // A command read from bytes has no game, and executing it without one is an assertion.
        command->attachToGame(&mGame);
        // True for the dropped orders too, so only the log tells the cases apart.
        EXPECT_TRUE(command->execute());
        EXPECT_EQ(mWorkingDirectory.read("hv_game_9.log"), testCase.record);
        // Each case compares the whole log, so the lines of this one must be gone before the next.
        QFile::remove("hv_game_9.log");
    }
    VXGameCommand_QueuedCommand unbound;
    EXPECT_HV_ASSERT(unbound.execute(), "mGame");
}

TEST_F(QueuedOrderMessageTest, TheOrderMapIsWrittenInPlayerOrderWithTheFleets)
{
    // The numbers 2, 1 and 4 make the three orders differ, so the bytes also prove the sequence of
    // player 1's two orders.
    std::unique_ptr<QueuedCommand> third(order(3, 2));
    std::unique_ptr<QueuedCommand> first(order(1, 1));
    std::unique_ptr<QueuedCommand> second(order(1, 4));
    VXGameCommand_QueuedCommandMap command(&mGame);
    command.setPlayerID(0);
    // Player 3 is listed before player 1 on purpose; the bytes must still come out in ascending
    // order.
    command.setQueuedCommands({{3, {third.get()}}, {1, {first.get(), second.get()}}});
    command.setFleetEntityMap({{1, {{50, {51, 52}}}}});
    const std::vector<uint8_t> common{0x00, 0x09, 0x00, 0x00, 0x00};
    const std::vector<uint8_t> bytes = archiveBytes(command);
    // Players 1 and 3; two orders of player 1, one of player 3; the fleets
    // of player 1: fleet 50 of 51 and 52.
    const std::vector<uint8_t> expected = headers(20028, 9) + common + std::vector<uint8_t>{0x02, 0x01, 0x03, 0x02}
                                          + archiveBytes(*first) + archiveBytes(*second) + std::vector<uint8_t>{0x01}
                                          + archiveBytes(*third)
                                          + std::vector<uint8_t>{0x01, 0x01, 0x01} + compactInteger(50)
                                          + std::vector<uint8_t>{0x02} + compactInteger(51) + compactInteger(52);
    // The player ids stand together ahead of the lists: 2 players, ids 1 and 3, then 2 orders for
    // player 1 and 1 order for player 3. The fleets nest their counts instead: 1 player, id 1, 1
    // fleet, id 50, 2 units, 51 and 52.
    EXPECT_EQ(bytes, expected);

    bool complete = false;
    auto copy = read<VXGameCommand_QueuedCommandMap>(bytes, complete);
    ASSERT_TRUE(complete);
    EXPECT_EQ(archiveBytes(*copy), bytes);
    std::string text;
    copy->describe(text);
    // Both sizes count players: the map holds three orders but has size 2.
    EXPECT_EQ(text, "VXGame Command Queued Command Map\nGameID: 9\nPlayerID: 0\nMap Size: 2\nfleetEntityMap Size: 1\n");
    // Version 8 has no fleets.
    const std::vector<uint8_t> older = headers(20028, 8) + common + std::vector<uint8_t>{0x01, 0x03, 0x01}
                                       + archiveBytes(*third);
    // One player, id 3, with one order, and the message ends there. The missing fleets are no
    // error in version 8.
    copy = read<VXGameCommand_QueuedCommandMap>(older, complete);
    ASSERT_TRUE(complete);
    EXPECT_TRUE(copy->getFleetEntityMap().empty());
    EXPECT_EQ(copy->getQueuedCommands().at(3).size(), 1u);
    // An order cut short in its headers fails the read (the values of an
    // order are read leniently); fleets cut anywhere are the assertion "false".
    const size_t orderStart = older.size() - archiveBytes(*third).size();
    // The order is the last part of this message, so its start is the total size less its own.
    // Five of its bytes are kept, which ends inside its headers.
    EXPECT_FALSE(readsWhole<VXGameCommand_QueuedCommandMap>(
        std::vector<uint8_t>(older.begin(), older.begin() + static_cast<std::ptrdiff_t>(orderStart + 5))));
    const std::vector<uint8_t> fleets = std::vector<uint8_t>{0x01, 0x01, 0x01} + compactInteger(50)
                                        + std::vector<uint8_t>{0x02} + compactInteger(51) + compactInteger(52);
    const size_t fleetStart = bytes.size() - fleets.size();
    // The first length has no byte of the fleets at all, so in version 9 even their count may not
    // be missing.
    for (size_t length = fleetStart; length < bytes.size(); ++length) {
        SCOPED_TRACE(testing::Message() << length << " bytes");
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_HV_ASSERT(read<VXGameCommand_QueuedCommandMap>(cut, complete), "false");
    }
}

// Each execution on a seat, of the command or of its clone, gives the turn
// copies of its own for every player and reports the synch point that the
// deploy phase waits for; the command keeps its orders.
TEST_F(QueuedOrderMessageTest, ExecutingTheMapTwiceInstallsIndependentCopies)
{
    // The map is the authority's message to the seats.
    mGame.setServerMode(false);
    // These pointers keep owning the orders, which serve as the expected values after each
    // execution.
    std::unique_ptr<QueuedCommand> third(order(3, 2));
    std::unique_ptr<QueuedCommand> first(order(1, 1));
    VXGameCommand_QueuedCommandMap command(&mGame);
    // An id that is neither 1 nor 3, so the synch points in the log can be told from the owners of
    // the orders.
    command.setPlayerID(5);
    command.setQueuedCommands({{3, {third.get()}}, {1, {first.get()}}});
    std::unique_ptr<NetworkCommand> clone(command.clone());
    auto* copy = dynamic_cast<VXGameCommand_QueuedCommandMap*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->getQueuedCommands().at(1).front(), command.getQueuedCommands().at(1).front());

    // The same command twice and then its clone. The second and third runs meet a turn that
    // already has orders, and must replace them: one order for each player, not two or three.
    for (VXGameCommand_QueuedCommandMap* run : {&command, &command, copy}) {
        EXPECT_TRUE(run->execute());
        const VXGameTurn::QueuedCommandListMap& installed = mTurn->getQueuedCommandListMap();
        ASSERT_EQ(installed.size(), 2u);
        for (const auto& [playerID, given] : {std::pair{1, first.get()}, std::pair{3, third.get()}}) {
            SCOPED_TRACE(playerID);
            ASSERT_EQ(installed.at(playerID).size(), 1u);
            const QueuedCommand* order = installed.at(playerID).front();
            // The turn's order must be neither the command's object nor the clone's, or two owners
            // would hold the same order.
            EXPECT_NE(order, command.getQueuedCommands().at(playerID).front());
            EXPECT_NE(order, copy->getQueuedCommands().at(playerID).front());
            EXPECT_EQ(order->getGame(), &mGame);
            EXPECT_EQ(archiveBytes(*order), archiveBytes(*given));
            // The command's own order is unchanged, so it can be executed again.
            EXPECT_EQ(archiveBytes(*command.getQueuedCommands().at(playerID).front()), archiveBytes(*given));
        }
    }
    // One report for each of the three executions, with the player of the command; the clone has
    // kept the 5.
    EXPECT_EQ(textsAfter(mWorkingDirectory.read("hv_game_9.log"), "synchPointReached\t"),
              (std::vector<std::string>{"5", "5", "5"}));
    VXGameCommand_QueuedCommandMap unbound;
    EXPECT_HV_ASSERT(unbound.execute(), "mGame");
}

// Seat 1's client in the planning phase, with a ship of its own and one of
// seat 2 at a node of the board.
class QueuedOrderFleetTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the lines below already use its game and current
        // turn.
        VXCardTest::SetUp();
        addPlayer();
        addPlayer();
        mGame.setServerMode(false);
        mGame.setMyPlayerID(1);
        auto* turn = static_cast<VXGameTurn*>(mGame.getCurrentTurn());
        turn->createStateMachine()->pushState(new VXPlanningPhaseState(turn->getCurrentStateMachine()));
        VXCard* node = addNode(0, define(1, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}}));
        // Both ships share this definition and stand at the same node, so their owner is what
        // tells them apart.
        const int32_t ship = define(2, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}});
        mMine = addOn(node, 1, ship);
        mTheirs = addOn(node, 2, ship);
    }

    // Set in SetUp to the ships on the board; the fixture does not delete them.
    VXCard* mMine = nullptr;
    VXCard* mTheirs = nullptr;
};

// The seat takes its own units into the fleets that the authority's map
// names before the orders are carried out; the other seat's fleets are that
// seat's to apply.
TEST_F(QueuedOrderFleetTest, ASeatTakesItsOwnUnitsIntoTheFleetsOfTheMap)
{
    const int32_t myFleet = 100900;
    const int32_t theirFleet = 100901;
    VXGameCommand_QueuedCommandMap command(&mGame);
    // Names fleets for both seats and no orders, so what changes on the board comes from the
    // fleets alone.
    command.setFleetEntityMap({{1, {{myFleet, {mMine->getElementID()}}}}, {2, {{theirFleet, {mTheirs->getElementID()}}}}});
    EXPECT_TRUE(command.execute());
    // The ship stores the id of its fleet, and that fleet must exist as an element of the game
    // under the same id.
    EXPECT_EQ(mMine->getAttributeValue(VXCard::kFleetKey, nullptr), myFleet);
    EXPECT_NE(dynamic_cast<VXFleet*>(mGame.getPlayElement(myFleet)), nullptr);
    // Nothing of the other seat's entry is applied: its ship gets no fleet id and fleet 100901 is
    // not created.
    EXPECT_FALSE(mTheirs->hasProperty(VXCard::kFleetKey));
    EXPECT_EQ(mGame.getPlayElement(theirFleet), nullptr);
}

} // namespace
