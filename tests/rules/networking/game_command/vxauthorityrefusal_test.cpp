/*
 * Hands messages that belong to the authority to a game in server mode as if a seat had sent them,
 * and checks that they are refused. A table pairs a name with a function that builds the command;
 * one loop gives each command player 2, keeps the game's bytes, executes and compares. A refusal
 * shows as a false result, a single comment line in the game's log and bytes that stay the same.
 */
#include "common/all/binarystream.h"
#include "rules/game/vxgame.h"
#include "rules/networking/game_command/vxgamecommand_map.h"
#include "rules/networking/game_command/vxgamecommand_queuedcommandmap.h"
#include "rules/networking/game_command/vxgamecommand_sendvotes.h"
#include "rules/networking/game_command/vxgamecommand_setupgame.h"
#include "rules/property/map.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/streambytes.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The game's messages that only the authority sends, each filled as the
// authority would send it.
struct AuthorityOwnCase {
    const char* name;
    // Returns a new command, which the caller must own.
    std::function<GameCommand*(VXGame*)> make;
};

// A seat cannot re-seat or re-map the authority's match, nor hand it votes or
// orders as the authority's own.
TEST(VXAuthorityRefusalTest, TheAuthoritysOwnMessagesFromASeatAreRefusedAndChangeNothing)
{
    setTestNetworkDefaults();
    TemporaryWorkingDirectory workingDirectory;
    VXGame game;
    game.setGameID(9);
    game.setMatchID(9);
    game.setMapID(4);
    game.setServerMode(true);
    Map map;
    // Map 42 here and match 77 below differ from the game's 4 and 9, so a command that took effect
    // would show in the ids.
    map.setID(42);
    const std::vector<AuthorityOwnCase> cases = {
        {"VXGameCommand_Map",
         [&map](VXGame* match) {
             auto* command = new VXGameCommand_Map(match);
             command->setMap(&map);
             return command;
         }},
        {"VXGameCommand_SendVotes",
         [](VXGame* match) {
             auto* command = new VXGameCommand_SendVotes(match);
             command->setVotes({{1, {{20003, {100006}}}}});
             return command;
         }},
        {"VXGameCommand_QueuedCommandMap", [](VXGame* match) { return new VXGameCommand_QueuedCommandMap(match); }},
        {"VXGameCommand_SetupGame",
         [](VXGame* match) {
             auto* command = new VXGameCommand_SetupGame(match);
             command->setGameVersion(0);
             command->setPlayerCount(2);
             command->setPlayerOrderData({1, 2});
             command->setOrderedAccountIDs({501, 502});
             command->setMatchID(77);
             return command;
         }},
    };
    for (const AuthorityOwnCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::unique_ptr<GameCommand> command(testCase.make(&game));
        command->setPlayerID(2);
        // The bytes are taken after the command is built, so only its execution lies between the
        // two states compared.
        const std::unique_ptr<BinaryStream> before = game.convertComponentToData();
        ASSERT_NE(before, nullptr);
        // Emptying the log for each case lets the exact comparison below see this command's line
        // alone.
        workingDirectory.write("hv_game_9.log", "");
        EXPECT_FALSE(command->execute());
        EXPECT_EQ(workingDirectory.read("hv_game_9.log"),
                  "# " + std::string(testCase.name) + " from player 2 refused: the authority's own message\n");
        EXPECT_EQ(bytesOf(*game.convertComponentToData()), bytesOf(*before));
        EXPECT_EQ(game.getMatchID(), 9);
        EXPECT_EQ(game.getMapID(), 4);
    }
}

} // namespace
