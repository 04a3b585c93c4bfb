#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/state/statemachine.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/networking/game_command/vxgamecommand_map.h"
#include "rules/networking/game_command/vxgamecommandfactories.h"
#include "rules/property/map.h"
#include "rules/property/propertyfactories.h"
#include "rules/state/vxstartofgamestate.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The map command of player 1 of game 9.
class MapCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerGameCommandFactories();
        registerPropertyFactories();
        mGame.setGameID(9);
        mCommand = std::make_unique<VXGameCommand_Map>(&mGame);
        mCommand->setPlayerID(1);
    }

    static std::unique_ptr<VXGameCommand_Map> read(const std::vector<uint8_t>& bytes, bool& complete)
    {
        BinaryStream stream;
        load(stream, bytes);
        auto command = std::make_unique<VXGameCommand_Map>();
        complete = command->reconstructComponentFromData(stream) && !stream.hasMoreData();
        return command;
    }

    const std::vector<uint8_t> kCommonFields{
        0x4a, 0xe2, 0x04, 0x08, 0x4a, 0xe2, 0x04, 0x08, 0x4a, 0xe2, 0x04, 0x08, // class 20010, version 8, three times
        0x01, 0x09, 0x00, 0x00, 0x00,                                           // player, game, time stamp, no times
    };

    VXGame mGame;
    std::unique_ptr<VXGameCommand_Map> mCommand;
};

TEST_F(MapCommandTest, WithoutAMapTheCommandCarriesTheFlagOfNone)
{
    std::vector<uint8_t> expected = kCommonFields;
    expected.push_back(0x01);
    EXPECT_EQ(archiveBytes(*mCommand), expected);
    bool complete = false;
    EXPECT_EQ(read(expected, complete)->getMap(), nullptr);
    EXPECT_TRUE(complete);
    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(20010));
    EXPECT_NE(dynamic_cast<VXGameCommand_Map*>(created.get()), nullptr);
}

// The command keeps a copy of the map it is given, reads back a map of the
// same id, and a clone owns a copy of its own.
TEST_F(MapCommandTest, TheMapTravelsAsItsOwnArchiveAndEveryCopyOwnsItsMap)
{
    Map map;
    map.setID(42);
    map.setName("Spiral");
    mCommand->setMap(&map);
    map.setID(43);
    ASSERT_NE(mCommand->getMap(), &map);
    std::vector<uint8_t> expected = kCommonFields;
    expected.push_back(0x00);
    Map settled;
    settled.setID(42);
    settled.setName("Spiral");
    const std::vector<uint8_t> mapBytes = archiveBytes(settled);
    expected.insert(expected.end(), mapBytes.begin(), mapBytes.end());
    EXPECT_EQ(archiveBytes(*mCommand), expected);

    bool complete = false;
    std::unique_ptr<VXGameCommand_Map> back = read(expected, complete);
    EXPECT_TRUE(complete);
    ASSERT_NE(back->getMap(), nullptr);
    EXPECT_EQ(back->getMap()->getID(), 42);
    EXPECT_EQ(back->getMap()->getName(), "Spiral");

    std::unique_ptr<NetworkCommand> clone(mCommand->clone());
    const auto* copy = dynamic_cast<VXGameCommand_Map*>(clone.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->getMap(), nullptr);
    EXPECT_NE(copy->getMap(), mCommand->getMap());
    EXPECT_EQ(copy->getMap()->getID(), 42);
    std::string text;
    copy->describe(text);
    EXPECT_EQ(text, "VX Game Command Map\nGameID: 9\nPlayerID: 1\nMap ID: 42\n");
}

// On a client whose start of game is not yet waiting for the map, a map is
// refused and the game goes on, while a message without one is an error that
// the game's error handling takes and ends the game with.
TEST_F(MapCommandTest, AMessageWithoutAMapEndsTheGameWhereAMapIsOnlyRefused)
{
    for (const bool withMap : {true, false}) {
        SCOPED_TRACE(withMap);
        VXGame game;
        game.setGameID(9);
        game.setServerMode(false);
        auto* turn = static_cast<VXGameTurn*>(game.createGameTurn());
        turn->setGame(&game);
        game.setCurrentTurn(turn);
        StateMachine* machine = turn->createStateMachine();
        auto* start = new VXStartOfGameState(machine);
        machine->pushState(start);
        VXGameCommand_Map command(&game);
        command.setPlayerID(0);
        Map map;
        map.setID(42);
        if (withMap)
            command.setMap(&map);
        EXPECT_TRUE(command.execute());
        EXPECT_EQ(game.isGameOver(), !withMap);
        EXPECT_EQ(machine->getCurrentState(), start);
    }
}

} // namespace
