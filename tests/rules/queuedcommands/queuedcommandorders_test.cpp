/*
 * Checks what the order classes have in common: the text line written to the command log, the
 * binary archive and the clone. A line goes out through writeLogLine and comes back through
 * createFromLogLine, while archived bytes are read into an object made by the component factory.
 * Both ways find the class by its id, so the factories must be registered first, and both find the
 * game from the test's context or its id. The plain base order is shown to refuse everything.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "rules/queuedcommands/queuedcommand_changeproduction.h"
#include "rules/queuedcommands/queuedcommand_moveentitytofleet.h"
#include "rules/queuedcommands/queuedcommand_playcard.h"
#include "rules/queuedcommands/queuedcommand_setwaypointforfleet.h"
#include "rules/queuedcommands/queuedcommandfactories.h"
#include "testsupport/assertions.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/streambytes.h"
#include "testsupport/temporaryworkingdirectory.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The 7 is the game id given in SetUp; the two have to change together.
constexpr const char* kOrdersCommandLog = "hv_game_7.log";

// A logging match of game id 7 whose orders read back through the factory.
class QueuedCommandOrdersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registration comes first, as reading a line or creating by class id needs the factories
        // in place.
        registerTestFactories();
        registerQueuedCommandFactories();
        mGame.setGameID(7);
        mGame.setLoggingEnabled(true);
    }

    template <class T>
    std::unique_ptr<T> order(int32_t playerID)
    {
        auto made = std::make_unique<T>();
        made->setGame(&mGame);
        made->setPlayerID(playerID);
        return made;
    }

    // The order read back from a record line, after its first field.
    std::unique_ptr<QueuedCommand> replay(const std::string& line)
    {
        // Cuts off the leading tag. The text is copied because the reader moves a writable cursor
        // through it, and a line without a tab would be kept whole, since npos + 1 is 0.
        std::string text = line.substr(line.find('\t') + 1);
        char* cursor = text.data();
        // The result is null when the line names no order class, so callers check it before use.
        return std::unique_ptr<QueuedCommand>(QueuedCommand::createFromLogLine(&mGame, cursor));
    }

    // Declared before the game, so the directory is entered before the game exists and left only
    // after it is gone.
    TemporaryWorkingDirectory mWorkingDirectory;
    RulesTestGame mGame;
};

// One row per order class: the line written, and the parameters of the order
// read back from it.
TEST_F(QueuedCommandOrdersTest, RecordLinesOfEveryOrderClass)
{
    auto production = order<QueuedCommand_ChangeProduction>(2);
    production->setParameters(12, 20741, 3);
    auto move = order<QueuedCommand_MoveEntityToFleet>(1);
    move->setParameters(40, QueuedCommand_MoveEntityToFleet::kNewFleet);
    ValueData withNewFleet(move->getValue());
    // setParameters knows only the entity and the fleet, so the id of the new fleet is added to a
    // copy of the map and set back.
    withNewFleet.getValueAsIntIntMap()[QueuedCommand_MoveEntityToFleet::kNewFleetIDKey] = 55;
    move->setValue(withNewFleet);
    auto play = order<QueuedCommand_PlayCard>(3);
    play->setParameters(30, 9000, 31, 32, 33);
    auto waypoint = order<QueuedCommand_SetWaypointForFleet>(1);
    waypoint->setParameters(50, 51);
    auto blank = order<QueuedCommand_SetWaypointForFleet>(4);

    // The map read back need not equal the one written. The new fleet id 55 stands in the move
    // line but is not read again, and an order without parameters is written as zeros and returns
    // with its keys present and 0. In a play line the third parameter, 31, lands under key 7,
    // between the card's action and the values for keys 3 and 4.
    const struct {
        QueuedCommand* order;
        const char* line;
        IntIntMap replayed;
    } cases[] = {
        {production.get(), "queuedCommand\t2\t20021\t0\t12\t20741\t3", {{1, 12}, {2, 20741}, {3, 3}}},
        {move.get(), "queuedCommand\t1\t20022\t0\t40\t-1\t55", {{1, 40}, {2, -1}}},
        {play.get(), "queuedCommand\t3\t20023\t0\t30\t9000\t31\t32\t33\t0\t",
         {{1, 30}, {2, 9000}, {7, 31}, {3, 32}, {4, 33}, {5, 0}}},
        {waypoint.get(), "queuedCommand\t1\t20024\t0\t50\t51", {{1, 50}, {2, 51}}},
        {blank.get(), "queuedCommand\t4\t20024\t0\t0\t0", {{1, 0}, {2, 0}}},
    };
    std::string expected;
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.line);
        testCase.order->writeLogLine();
        expected += std::string(testCase.line) + "\n";
        // The log grows by one line per order, so the whole file is compared with all the lines so
        // far; an extra or a lost line shows at once.
        EXPECT_EQ(mWorkingDirectory.read(kOrdersCommandLog), expected);

        const std::unique_ptr<QueuedCommand> read = replay(testCase.line);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->getClassID(), testCase.order->getClassID());
        EXPECT_EQ(read->getGame(), &mGame);
        EXPECT_EQ(read->getPlayerID(), testCase.order->getPlayerID());
        EXPECT_EQ(read->getValue().getValueAsIntIntMap(), testCase.replayed);
    }
}

TEST_F(QueuedCommandOrdersTest, AWaypointLineMissingItsLastFieldReadsTheFleetAgain)
{
    // The fields after the tag are player, class id, order number and parameters. The line ends
    // after 50, and the missing waypoint takes that value again, giving 50 for both keys.
    const std::unique_ptr<QueuedCommand> read = replay("queuedCommand\t1\t20024\t5\t50");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getID(), 5);
    EXPECT_EQ(read->getValue().getValueAsIntIntMap(), (IntIntMap{{1, 50}, {2, 50}}));
}

TEST_F(QueuedCommandOrdersTest, ALineThatNamesNoOrderIsSkippedAndLogged)
{
    // The first id belongs to no class; the second is that of ValueData, a real class that is not
    // an order. Both must end in null and a log entry with the player and the class id.
    const struct {
        const char* line;
        const char* logged;
    } cases[] = {
        {"queuedCommand\t2\t99999\t0\t1", "Couldn't get queuedCommand! 2 99999"},
        {"queuedCommand\t3\t22\t0\t1", "Couldn't get queuedCommand! 3 22"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.line);
        mGame.generalLog(true);
        EXPECT_FALSE(replay(testCase.line));
        EXPECT_NE(mGame.generalLog().find(testCase.logged), std::string::npos);
    }
}

// Every order class through the factory: two identical headers, then the
// game, number, player and parameters; the read order equals the written.
TEST_F(QueuedCommandOrdersTest, EveryOrderRoundTripsThroughTheFactory)
{
    const std::vector<std::function<QueuedCommand*()>> makers = {
        [] { return new QueuedCommand_ChangeProduction; }, [] { return new QueuedCommand_MoveEntityToFleet; },
        [] { return new QueuedCommand_PlayCard; }, [] { return new QueuedCommand_SetWaypointForFleet; }};
    for (const auto& make : makers) {
        std::unique_ptr<QueuedCommand> written(make());
        SCOPED_TRACE(written->getClassName());
        written->setGame(&mGame);
        written->setID(4);
        written->setPlayerID(2);
        ValueData parameters;
        parameters.ensureIntIntMap();
        // The same two entries serve all four classes, since the archive stores the map as it is
        // and does not look at what the keys mean.
        parameters.getValueAsIntIntMap() = {{1, 300}, {2, -1}};
        written->setValue(parameters);

        const std::vector<uint8_t> bytes = archiveBytes(*written);
        // A header is three bytes of class id and 0x01, so two of them fill eight bytes and the
        // game id starts at offset 8. Game 7, number 4 and player 2 are small enough for one byte
        // each.
        const std::vector<uint8_t> header = compactInteger(written->getClassID()) + std::vector<uint8_t>({0x01});
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), header + header);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 11),
                  std::vector<uint8_t>({0x07, 0x04, 0x02}));

        // The object is made from the class id alone, as a reader of stored data has to do it.
        std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(written->getClassID()));
        auto* read = dynamic_cast<QueuedCommand*>(created.get());
        ASSERT_TRUE(read);
        BinaryStream stream;
        load(stream, bytes);
        ASSERT_TRUE(read->reconstructComponentFromData(stream));
        EXPECT_FALSE(stream.hasMoreData());
        EXPECT_EQ(read->getGame(), &mGame);
        EXPECT_EQ(read->getID(), 4);
        EXPECT_EQ(archiveBytes(*read), bytes);

        // A reader of one header fails on the second.
        QueuedCommand bare;
        BinaryStream single;
        load(single, bytes);
        EXPECT_HV_ASSERT(bare.reconstructComponentFromData(single), "false");
    }
}

TEST_F(QueuedCommandOrdersTest, ACloneHasItsOwnParameters)
{
    // The copy must be of the same order class and keep game, number and player, not just the
    // parameters.
    auto play = order<QueuedCommand_PlayCard>(3);
    play->setID(9);
    play->setParameters(30, 100, 30, 0, 0);
    const std::unique_ptr<QueuedCommand> copy(play->clone());
    ASSERT_TRUE(dynamic_cast<QueuedCommand_PlayCard*>(copy.get()));
    EXPECT_EQ(copy->getGame(), &mGame);
    EXPECT_EQ(copy->getID(), 9);
    EXPECT_EQ(copy->getPlayerID(), 3);
    EXPECT_EQ(archiveBytes(*copy), archiveBytes(*play));

    // Key 2 goes from 100 to 200 in the copy only; a map shared between the two would show 200 in
    // the original as well.
    ValueData changed(copy->getValue());
    changed.getValueAsIntIntMap()[2] = 200;
    copy->setValue(changed);
    EXPECT_EQ(play->getValue().getValueAsIntIntMap().at(2), 100);
}

// The base refuses each of these calls even without an environment and adds no command, so an
// order class has to override what it wants to be accepted.
TEST_F(QueuedCommandOrdersTest, ABareOrderIsNeverAccepted)
{
    QueuedCommand bare;
    QueuedCommand_ChangeProduction other;
    CommandObjectList commands;
    EXPECT_FALSE(bare.validateCommand(nullptr));
    EXPECT_FALSE(bare.validateCommandAndDisplay(nullptr));
    EXPECT_FALSE(bare.mergeCommand(&other));
    EXPECT_FALSE(bare.runCommand(commands, nullptr));
    EXPECT_TRUE(commands.empty());
}

} // namespace
