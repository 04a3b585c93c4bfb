/*
 * Checks the command that launches a match, first its archive and then what executing it does. The
 * fixture prepares a launch of match 9 for account 7, read rebuilds a command through the
 * component factory, and takePosted turns the waiting display actions into short texts. Executing
 * depends on the current game, which is process-wide state, so the second test runs its two
 * launches in a fixed order.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/networking/match_command/matchcommand_launchgame.h"
#include "rules/game/vxgame.h"
#include "rules/networking/match_command/vxmatchcommand_launchgame.h"
#include "rules/networking/match_command/vxmatchcommandfactories.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The launch of match 9 for account 7.
class VXLaunchGameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setTestNetworkDefaults();
        registerVXMatchCommandFactories();
        mLaunch.setAccountID(7);
        mLaunch.setMatchID(9);
    }

    // Runs after the test body has ended, so a game held by a local of the test is already
    // destroyed when the application goes.
    void TearDown() override { delete ClientApplication::instance(); }

    // Writes an action as its type and first argument, so type 17 for match 9 becomes "17 9". Each
    // action must have an argument. The queue is emptied afterwards, so the next call reports just
    // what was posted since.
    static std::vector<std::string> takePosted()
    {
        std::vector<std::string> posted;
        for (const DisplayAction* action : ClientApplication::instance()->getDisplayActionQueue())
            posted.push_back(std::to_string(action->getType()) + " " + std::to_string(action->getArg(0).getValueAsInteger()));
        ClientApplication::instance()->clearDisplayActions();
        return posted;
    }

    static bool read(const std::vector<uint8_t>& bytes, std::unique_ptr<PersistentComponent>& created)
    {
        BinaryStream stream;
        load(stream, bytes);
        int32_t classID = 0;
        if (!stream.peekInt(classID))
            return false;
        // The class in the first header alone decides which object is made; the headers behind it
        // are checked by the object itself as it reads.
        created.reset(ComponentFactory::instance().create(classID));
        return created && created->reconstructComponentFromData(stream) && !stream.hasMoreData();
    }

    VXMatchCommand_LaunchGame mLaunch;
};

TEST_F(VXLaunchGameTest, ItsOwnHeaderComesInFrontOfTheGenericLaunch)
{
    const std::vector<uint8_t> expected = {
        0x41, 0xe5, 0x04, 0x01, 0x41, 0xe5, 0x04, 0x01, 0x41, 0xe5, 0x04, 0x01, // class 20049, version 1, five times
        0x41, 0xe5, 0x04, 0x01, 0x41, 0xe5, 0x04, 0x01,
        0x07, 0x09, // account 7, match 9
    };
    EXPECT_EQ(archiveBytes(mLaunch), expected);
    std::unique_ptr<PersistentComponent> created;
    ASSERT_TRUE(read(expected, created));
    auto* launch = dynamic_cast<VXMatchCommand_LaunchGame*>(created.get());
    ASSERT_NE(launch, nullptr);
    EXPECT_EQ(launch->getMatchID(), 9);
    EXPECT_EQ(launch->getAccountID(), 7);
    std::unique_ptr<NetworkCommand> clone(launch->clone());
    EXPECT_EQ(archiveBytes(*clone), expected);
    for (size_t length = 0; length < expected.size(); ++length)
        EXPECT_FALSE(read(std::vector<uint8_t>(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(length)), created))
            << length << " bytes";
    // The generic launch's archive is not this one's.
    MatchCommand_LaunchGame generic;
    BinaryStream stream;
    load(stream, archiveBytes(generic));
    VXMatchCommand_LaunchGame fromGeneric;
    EXPECT_FALSE(fromGeneric.reconstructComponentFromData(stream));

    std::string text;
    mLaunch.describe(text);
    EXPECT_EQ(text.rfind("VXLaunch Game Match Command\nLaunch Game Match Command\n", 0), 0u);
    std::string name;
    mLaunch.getCommandName(name);
    EXPECT_EQ(name, "VXLaunch Game Match Command");
}

TEST_F(VXLaunchGameTest, ALaunchWithoutAGameMakesOneOfThisGameAndWithAGameOnlyPosts)
{
    // A game left over from elsewhere would send the first launch down the path that only posts.
    ASSERT_EQ(Game::getCurrentGame(), nullptr);
    EXPECT_TRUE(mLaunch.execute());
    // Takes charge of the game the launch made, so it is destroyed when the test ends. It must
    // stay alive through the second launch, which has to find it as the current game and leave it
    // in place.
    std::unique_ptr<Game> created(Game::getCurrentGame());
    EXPECT_NE(dynamic_cast<VXGame*>(created.get()), nullptr);
    EXPECT_EQ(takePosted(), std::vector<std::string>{"17 9"});

    EXPECT_TRUE(mLaunch.execute());
    EXPECT_EQ(Game::getCurrentGame(), created.get());
    EXPECT_EQ(takePosted(), std::vector<std::string>{"17 9"});
}

} // namespace
