/*
 * Fixes the stored form of a plain order byte by byte and reads it back into a second order. The
 * game is stored as an id only, so reading depends on a live game with that id.
 */
#include "common/all/binarystream.h"
#include "common/all/valuedata.h"
#include "common/game/game.h"
#include "rules/queuedcommands/queuedcommand.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A bare order carries one header, then the game id, its number, the
// ordering player and its parameters.
TEST(QueuedCommandTest, AnOrderIsStoredWithItsGameNumberPlayerAndParameters)
{
    registerTestFactories();
    Game game;
    game.setGameID(6);
    QueuedCommand order;
    order.setGame(&game);
    order.setID(0);
    order.setPlayerID(2);
    const std::vector<uint8_t> bytes = archiveBytes(order);
    // After the four header bytes come game 6, number 0 and player 2, one byte each, then the
    // empty parameters.
    EXPECT_EQ(bytes, std::vector<uint8_t>({0x44, 0xE3, 0x04, 0x01, 0x06, 0x00, 0x02}) + archiveBytes(ValueData()));

    QueuedCommand restored;
    BinaryStream stream;
    load(stream, bytes);
    ASSERT_TRUE(restored.reconstructComponentFromData(stream));
    EXPECT_FALSE(stream.hasMoreData());
    EXPECT_EQ(restored.getGame(), &game);
    EXPECT_EQ(restored.getPlayerID(), 2);
    EXPECT_EQ(archiveBytes(restored), bytes);

    BinaryStream cut;
    // Five bytes end right after the game id, so reading stops at the order's number.
    load(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 5));
    EXPECT_HV_ASSERT(restored.reconstructComponentFromData(cut), "false");
}

} // namespace
