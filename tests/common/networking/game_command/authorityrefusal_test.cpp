#include "gamecommandfixture.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The commands only the authority or the service sends: a seat could
// otherwise re-seat, re-number, replace or rewrite the authority's match.
const std::vector<std::string> kAuthorityOwnCommands = {
    "GameCommand_BatchControl",     "GameCommand_CanPrevent",       "GameCommand_DiscardCard",
    "GameCommand_DrawCards",        "GameCommand_EndObserverMode",  "GameCommand_FinishCustomChoice",
    "GameCommand_FinishMultiaction", "GameCommand_ForceEndGetTarget", "GameCommand_IntroduceCard",
    "GameCommand_LostPlayer",       "GameCommand_OutOfCards",       "GameCommand_RemovePlayer",
    "GameCommand_ReplaceCard",      "GameCommand_RevealCards",      "GameCommand_SendSerializedGame",
    "GameCommand_SetObserverMode",  "GameCommand_SetupGame",
};

class AuthorityRefusalTest : public GameCommandTest
{
protected:
    void SetUp() override
    {
        GameCommandTest::SetUp();
        mGame.addPlayer(new Player);
        mGame.setServerMode(true);
    }

    std::vector<uint8_t> matchBytes()
    {
        const std::unique_ptr<BinaryStream> saved = mGame.convertComponentToData();
        return saved ? bytesOf(*saved) : std::vector<uint8_t>();
    }

    TemporaryWorkingDirectory mWorkingDirectory;
};

// Arriving at the authority, such a command is refused with its line in the
// match log and leaves the match as it was.
TEST_F(AuthorityRefusalTest, TheAuthoritysOwnCommandsFromASeatAreRefusedAndChangeNothing)
{
    const std::string matchLog = "hv_game_" + std::to_string(mGame.getMatchID()) + ".log";
    std::vector<std::string> refused;
    for (const GameCommandCase& testCase : gameCommandCases()) {
        if (std::find(kAuthorityOwnCommands.begin(), kAuthorityOwnCommands.end(), testCase.name)
            == kAuthorityOwnCommands.end())
            continue;
        SCOPED_TRACE(testCase.name);
        std::unique_ptr<GameCommand> command(testCase.make(&mGame, mCard));
        command->setPlayerID(2);
        const std::vector<uint8_t> before = matchBytes();
        ASSERT_FALSE(before.empty());
        mWorkingDirectory.write(matchLog, "");
        EXPECT_FALSE(command->execute());
        EXPECT_EQ(mWorkingDirectory.read(matchLog),
                  "# " + std::string(testCase.name) + " from player 2 refused: the authority's own message\n");
        EXPECT_EQ(matchBytes(), before);
        EXPECT_TRUE(mGame.isServerMode());
        refused.push_back(testCase.name);
    }
    // Every one of them is in the table of commands.
    EXPECT_EQ(refused.size(), kAuthorityOwnCommands.size());
}

} // namespace
