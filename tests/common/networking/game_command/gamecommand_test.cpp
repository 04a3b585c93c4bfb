/*
 * Covers what game commands have in common: binding to a game, executing, cloning, copying and
 * describing. A bound command takes the game's id and usually a copy of its time table; on a
 * client, execution writes those times back and records the description in the game's history,
 * while server mode skips both. Several tests therefore change the game's times between building
 * and executing a command, to tell the carried copy from the live table. Tests over the whole
 * command set loop through gameCommandCases(), which supplies a maker and the expected texts.
 */
#include "gamecommandfixture.h"

#include "common/networking/networkcommand_ping.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using TimeTable = std::map<int32_t, int32_t>;

// Gathers the two halves, which getTimeStamp() hands back through references, into one value that
// can be compared.
std::pair<int32_t, int32_t> timeStampOf(const GameCommand& command)
{
    std::pair<int32_t, int32_t> halves;
    command.getTimeStamp(halves.first, halves.second);
    return halves;
}

TEST_F(GameCommandTest, BindingTakesTheGameAndACopyOfItsTimesAndZeroesTheTimeStamp)
{
    GameCommand command;
    command.setTimeStamp(7, 1);
    command.bindToGame(&mGame);
    // Changed after binding: the command must still show 40 for player 3, which proves that it
    // holds a copy.
    mGame.setElapsedTime(3, 41);
    EXPECT_EQ(command.getGame(), &mGame);
    EXPECT_EQ(command.getGameID(), 9);
    EXPECT_EQ(command.getPlayerTimeUsed(), (TimeTable{{3, 40}, {5, 12}}));
    EXPECT_EQ(timeStampOf(command), std::make_pair(0, 0));
}

TEST_F(GameCommandTest, AnIntroductionCarriesNoTimes)
{
    GameCommand_IntroduceCard command(&mGame);
    EXPECT_EQ(command.getGame(), &mGame);
    EXPECT_EQ(command.getGameID(), 9);
    // Unlike other commands built from a game, this one starts with an empty table, so it has no
    // times to impose on the receiver.
    EXPECT_TRUE(command.getPlayerTimeUsed().empty());
}

TEST_F(GameCommandTest, OnAClientTheCarriedTimesReplaceTheGamesAndTheDescriptionIsRecorded)
{
    GameCommand_OutOfCards command(&mGame);
    command.setPlayerID(3);
    mGame.setElapsedTime(3, 10);
    mGame.setElapsedTime(5, 0);
    mGame.setElapsedTime(7, 99);
    EXPECT_TRUE(command.execute());
    // The carried entries are merged, not swapped in as a whole: 3 goes from 10 back to 40 and 5
    // from 0 to 12, while 7 keeps 99 because the command has no entry for it.
    EXPECT_EQ(mGame.getPlayerTimeUsed(), (TimeTable{{3, 40}, {5, 12}, {7, 99}}));
    EXPECT_EQ(mGame.getGameCommandHistory(),
              std::vector<std::string>{"Out of Cards Game Command\nGameID: 9\nPlayerID: 3\n"});
}

TEST_F(GameCommandTest, InServerModeNeitherTheTimesNorTheDescriptionAreApplied)
{
    GameCommand command(&mGame);
    mGame.setServerMode(true);
    mGame.setElapsedTime(3, 10);
    EXPECT_TRUE(command.execute());
    // Player 3 keeps the 10 set after the command was built, although the command carries 40: the
    // authority's own times win.
    EXPECT_EQ(mGame.getPlayerTimeUsed(), (TimeTable{{3, 10}, {5, 12}}));
    EXPECT_TRUE(mGame.getGameCommandHistory().empty());
}

TEST_F(GameCommandTest, TheGameKeepsTheDescriptionsOfTheLastFiveCommands)
{
    // Six commands for five places: the description of player 1 drops out, and those of 2 to 6
    // stay, oldest first.
    for (int32_t playerID = 1; playerID <= 6; ++playerID) {
        GameCommand command(&mGame);
        command.setPlayerID(playerID);
        command.execute();
    }
    const std::vector<std::string>& history = mGame.getGameCommandHistory();
    ASSERT_EQ(history.size(), 5u);
    EXPECT_EQ(history.front(), "GameID: 9\nPlayerID: 2\n");
    EXPECT_EQ(history.back(), "GameID: 9\nPlayerID: 6\n");
}

TEST_F(GameCommandTest, OnlyTheReadyForStartAndGameOverCommandsExecuteWithoutAGame)
{
    for (const GameCommandCase& commandCase : gameCommandCases()) {
        SCOPED_TRACE(commandCase.name);
        std::unique_ptr<GameCommand> command(commandCase.make(&mGame, mCard));
        // The factory makes the command from its class id alone, so it has no game, unlike the one
        // from make().
        std::unique_ptr<GameCommand> unbound(
            dynamic_cast<GameCommand*>(ComponentFactory::instance().create(command->getClassID())));
        ASSERT_NE(unbound, nullptr);
        if (command->getClassID() == GameCommand_ReadyForStartOfGame::kClassID
            || command->getClassID() == GameCommand_GameOverReached::kClassID)
            EXPECT_TRUE(unbound->execute());
        else
            EXPECT_HV_ASSERT(unbound->execute(), "mGame");
    }
}

TEST_F(GameCommandTest, AReadyForStartCommandComesFromTheLocalPlayerAndChangesNothing)
{
    // Comes before the constructor, which takes the local player as the sender without a call to
    // setPlayerID().
    mGame.setMyPlayerID(2);
    GameCommand_ReadyForStartOfGame command(&mGame);
    EXPECT_EQ(command.getPlayerID(), 2);
    mGame.setElapsedTime(3, 10);
    EXPECT_TRUE(command.execute());
    EXPECT_EQ(mGame.getPlayerTimeUsed(), (TimeTable{{3, 10}, {5, 12}}));
    EXPECT_TRUE(mGame.getGameCommandHistory().empty());
}

TEST_F(GameCommandTest, ACloneAndACopyKeepEveryFieldAndTheCarriedTimes)
{
    for (const GameCommandCase& commandCase : gameCommandCases()) {
        SCOPED_TRACE(commandCase.name);
        std::unique_ptr<GameCommand> command(commandCase.make(&mGame, mCard));
        command->setPlayerID(2);
        command->setTimeStamp(7, 1);
        // The game now says 45 but the command still carries 40. A clone that took its times
        // afresh from the game would differ in its bytes.
        mGame.setElapsedTime(3, 45);
        const std::vector<uint8_t> bytes = archiveBytes(*command);

        std::unique_ptr<NetworkCommand> clone(command->clone());
        auto* clonedCommand = dynamic_cast<GameCommand*>(clone.get());
        ASSERT_NE(clonedCommand, nullptr);
        EXPECT_EQ(clonedCommand->getClassName(), commandCase.name);
        EXPECT_EQ(clonedCommand->getGame(), &mGame);
        EXPECT_EQ(archiveBytes(*clonedCommand), bytes);

        std::unique_ptr<GameCommand> target(
            dynamic_cast<GameCommand*>(ComponentFactory::instance().create(command->getClassID())));
        // The direction is from the receiver to the argument: command is the source and target
        // gets its fields, its times and its game.
        command->copyFrom(*target);
        EXPECT_EQ(target->getGame(), &mGame);
        EXPECT_EQ(archiveBytes(*target), bytes);
        // The cases share one game, so the time is put back before the next command is built from
        // it.
        mGame.setElapsedTime(3, 40);
    }
}

TEST_F(GameCommandTest, ACloneOfAnUnboundCommandKeepsItsGameID)
{
    GameCommand command;
    command.setGameID(4);
    command.setPlayerID(2);
    std::unique_ptr<NetworkCommand> clone(command.clone());
    // Without a game there is nothing to take the id from; 4 has to come from the command's own
    // field.
    EXPECT_EQ(archiveBytes(*clone), archiveBytes(command));
}

TEST_F(GameCommandTest, ACopyIntoAnotherClassFailsTheAssertion)
{
    GameCommand_DrawCards draw(&mGame);
    NetworkCommand_Ping ping;
    // Two separate checks: a game command of the wrong class fails on "clone", and a network
    // command that is no game command at all already fails on "gameCommand" in the base class.
    EXPECT_HV_ASSERT(GameCommand_OutOfSync(&mGame).copyFrom(draw), "clone");
    EXPECT_HV_ASSERT(GameCommand(&mGame).copyFrom(ping), "gameCommand");
}

TEST_F(GameCommandTest, EveryDescriptionIsItsTitleTheBaseLinesAndItsOwnLines)
{
    for (const GameCommandCase& commandCase : gameCommandCases()) {
        SCOPED_TRACE(commandCase.name);
        std::unique_ptr<GameCommand> command(commandCase.make(&mGame, mCard));
        command->setPlayerID(2);
        std::string text;
        command->describe(text);
        EXPECT_EQ(text, commandCase.title + "GameID: 9\nPlayerID: 2\n" + commandCase.ownLines);
        std::string name;
        command->getCommandName(name);
        // The command name is the same for the whole family; only the description tells the
        // classes apart.
        EXPECT_EQ(name, "Game Command");
    }
}

} // namespace
