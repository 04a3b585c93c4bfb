/*
 * Checks the statistics sent at the end of a game, both as bytes and as the display action they
 * cause. The fixture fills mStats and keeps kBytes, the archive that must result from it; read
 * takes bytes through the component factory as a receiver would, choosing the class from the first
 * header. One test compares archives, one executes the command and inspects the posted action, and
 * one cuts or falsifies the second map.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "rules/networking/lobby_command/vxlobbycommand_gameendstats.h"
#include "rules/networking/lobby_command/vxlobbycommandfactories.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Account 501 won a political victory over 502 on map 4 in turn 12; their
// races 1 and 2.
class GameEndStatsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setTestNetworkDefaults();
        registerVXLobbyCommandFactories();
        mStats.setAccountID(7);
        mStats.setGroupID(3);
        mStats.setMapID(4);
        mStats.setTurnNumber(12);
        mStats.setResult(501, 1);
        mStats.setResult(502, 0);
        mStats.setVictoryKind(501, 20003);
        mStats.setRace(501, 1);
        mStats.setRace(502, 2);
    }

    // The application is shared by the whole process, so it is removed here and no test counts
    // actions posted by another.
    void TearDown() override { delete ClientApplication::instance(); }

    // Leaves created as it was when not even the class can be read; otherwise the old object is
    // replaced, also when reading then fails. Pointers into created must not be used after another
    // call.
    static bool read(const std::vector<uint8_t>& bytes, std::unique_ptr<PersistentComponent>& created)
    {
        BinaryStream stream;
        load(stream, bytes);
        int32_t classID = 0;
        if (!stream.peekInt(classID))
            return false;
        created.reset(ComponentFactory::instance().create(classID));
        return created && created->reconstructComponentFromData(stream) && !stream.hasMoreData();
    }

    // A map is written as its count followed by key and value pairs. The second has one entry
    // against two in the others, because a victory kind was set for account 501 alone.
    const std::vector<uint8_t> kBytes = {
        0x46, 0xe8, 0x04, 0x02, 0x46, 0xe8, 0x04, 0x02, 0x46, 0xe8, 0x04, 0x02, // class 20102, version 2, three times
        0x07,                                                                   // account 7
        0x03, 0x04, 0x0c,                                                       // group 3, map 4, turn 12
        0x02, 0x25, 0x1f, 0x01, 0x26, 0x1f, 0x00,                               // results 501 -> 1, 502 -> 0
        0x01, 0x25, 0x1f, 0x43, 0xe2, 0x04,                                     // 501 won by 20003
        0x02, 0x25, 0x1f, 0x01, 0x26, 0x1f, 0x02,                               // races 501 -> 1, 502 -> 2
    };

    VXLobbyCommand_GameEndStats mStats;
};

TEST_F(GameEndStatsTest, TheFiguresAndTheThreeMapsFollowTheLobbyCommand)
{
    EXPECT_EQ(archiveBytes(mStats), kBytes);
    std::unique_ptr<PersistentComponent> created;
    ASSERT_TRUE(read(kBytes, created));
    auto* stats = dynamic_cast<VXLobbyCommand_GameEndStats*>(created.get());
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(archiveBytes(*stats), kBytes);
    // The clone is taken while created still owns stats. The loop below replaces that object,
    // which is why the description at the end is asked of the clone.
    std::unique_ptr<NetworkCommand> clone(stats->clone());
    EXPECT_EQ(archiveBytes(*clone), kBytes);
    for (size_t length = 0; length < kBytes.size(); ++length)
        EXPECT_FALSE(read(std::vector<uint8_t>(kBytes.begin(), kBytes.begin() + static_cast<std::ptrdiff_t>(length)), created))
            << length << " bytes";
    std::vector<uint8_t> foreign = kBytes;
    // Headers are four bytes long, so index 4 is the first byte of the second one. The first
    // header stays intact and the factory still makes the right class; the mismatch must be caught
    // while reading.
    foreign[4] = 0x45;  // the second header names class 20101
    EXPECT_FALSE(read(foreign, created));
    std::string name;
    mStats.getCommandName(name);
    EXPECT_EQ(name, "GameEndStats Lobby Command");
    std::string text;
    clone->describe(text);
    EXPECT_EQ(text, "Change Lobby display Lobby Command\nAccountID: 7\n");
}

TEST_F(GameEndStatsTest, TheStatisticsArePostedAsThreeFiguresAndThreeMaps)
{
    ClientApplication::instance()->clearDisplayActions();
    EXPECT_TRUE(mStats.execute());
    DisplayActionList& actions = ClientApplication::instance()->getDisplayActionQueue();
    ASSERT_EQ(actions.size(), 1u);
    const DisplayAction& posted = *actions.front();
    EXPECT_EQ(posted.getType(), 20080);
    ASSERT_EQ(posted.getNumArgs(), 6u);
    EXPECT_EQ(posted.getArg(0).getValueAsInteger(), 3);
    EXPECT_EQ(posted.getArg(1).getValueAsInteger(), 4);
    EXPECT_EQ(posted.getArg(2).getValueAsInteger(), 12);
    // In the order of the arguments: results at 3, victory kinds at 4, races at 5. Account 7, to
    // which the command is addressed, is not among the six.
    const IntIntMap expected[] = {{{501, 1}, {502, 0}}, {{501, 20003}}, {{501, 1}, {502, 2}}};
    for (size_t map = 0; map < 3; ++map) {
        ASSERT_TRUE(posted.getArg(3 + map).isIntIntMapValue());
        EXPECT_EQ(posted.getArg(3 + map).getValueAsIntIntMap(), expected[map]);
    }
}

TEST_F(GameEndStatsTest, StatisticsWhoseMapCannotBeReadAreNotExecuted)
{
    // The frame reader executes only what it read completely.
    // The second map announces two entries and holds one, then its count,
    // its key or its value is cut off.
    std::vector<uint8_t> twoAnnounced(kBytes.begin(), kBytes.begin() + 29);
    twoAnnounced[23] = 0x02;
    std::unique_ptr<PersistentComponent> created;
    EXPECT_FALSE(read(twoAnnounced, created));
    // The second map starts at byte 23. A length of 23 lacks its count, 24 has the count but no
    // key, and 26 has count and key, 24 and 25, but no value.
    for (size_t length : {23u, 24u, 26u}) {
        EXPECT_FALSE(read(std::vector<uint8_t>(kBytes.begin(), kBytes.begin() + static_cast<std::ptrdiff_t>(length)), created))
            << length << " bytes";
    }
}

} // namespace
