/*
 * Checks the command that carries a whole saved game as compressed bytes and rebuilds a game from
 * them. A test saves the match, or writes a stream of plain integers, wraps it in the command,
 * usually sends it through an archive as a receiver would see it, and executes the result. The
 * match is altered between saving and executing, so a restore that did nothing would be noticed.
 * The remaining tests cover failures, the archived layout and the ownership of the bytes.
 */
#include "common/game/player.h"
#include "gamecommandfixture.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

class SendSerializedGameTest : public GameCommandTest
{
protected:
    // The elapsed time of player 1 gives the command a time table with one entry. It is part of
    // the 17 bytes in front of the blob, so changing it can shift the offsets used below.
    void SetUp() override
    {
        GameCommandTest::SetUp();
        mMatch.setGameID(12);
        mMatch.setMyPlayerID(2);
        mMatch.addPlayer(new Player);
        mMatch.addPlayer(new Player);
        mMatch.setElapsedTime(1, 30);
    }

    // The command carrying the stream, as the match receives it.
    std::unique_ptr<GameCommand> received(const BinaryStream& saved)
    {
        GameCommand_SendSerializedGame command(&mMatch);
        command.setSerializedGame(&saved);
        bool complete = false;
        std::unique_ptr<GameCommand> read = readBack(archiveBytes(command), complete);
        EXPECT_TRUE(complete);
        // The archive holds the id 12 and not a pointer, so the read command has found the match
        // again through its id.
        EXPECT_EQ(read->getGame(), &mMatch);
        return read;
    }

    // Match 12 of two seats, this side's seat 2.
    RulesTestGame mMatch;
};

TEST_F(SendSerializedGameTest, AGameRebuiltFromTheBytesSavesBackTheVeryBytesItReceived)
{
    const std::unique_ptr<BinaryStream> saved = mMatch.convertComponentToData();
    ASSERT_NE(saved, nullptr);
    const std::vector<uint8_t> savedBytes = bytesOf(*saved);
    std::unique_ptr<GameCommand> command = received(*saved);
    // These changes come after the save, so the bytes compared at the end can match only if
    // execute overwrote them.
    mMatch.setTurnNumber(6);
    mMatch.setBatchControlStatus(3);
    mMatch.generalLog(true);

    EXPECT_TRUE(command->execute());
    const std::string log = mMatch.generalLog();
    EXPECT_NE(log.find("SerializedGame::execute"), std::string::npos);
    EXPECT_NE(log.find("Game Reconstructed."), std::string::npos);
    // The restore mark must be off again once execute is done, whether the restore succeeded or
    // failed.
    EXPECT_FALSE(mMatch.isSerializedRestore());
    EXPECT_FALSE(mMatch.isOutOfSync());
    EXPECT_EQ(bytesOf(*mMatch.convertComponentToData()), savedBytes);
}

// A command of no game restores the game registered under id 1, else the
// current game, and never the game the command was made on.
TEST_F(SendSerializedGameTest, ACommandWithoutAGameIDRestoresTheGameOfIDOneOrElseTheCurrentGame)
{
    // Three turn numbers tell the games apart: 3 is in the saved bytes, 6 marks the match the
    // command is made on, and 8 and 9 mark the candidates.
    mMatch.setTurnNumber(3);
    const std::unique_ptr<BinaryStream> saved = mMatch.convertComponentToData();
    ASSERT_NE(saved, nullptr);
    mMatch.setTurnNumber(6);
    for (const bool registeredUnderOne : {false, true}) {
        SCOPED_TRACE(registeredUnderOne ? "a game under id 1" : "the current game");
        std::unique_ptr<RulesTestGame> gameOfIDOne;
        if (registeredUnderOne) {
            // The game lives for one pass of the loop and is made in the second, so the first pass
            // runs without a game under id 1.
            gameOfIDOne = std::make_unique<RulesTestGame>();
            gameOfIDOne->setGameID(1);
        }
        Game* current = Game::getCurrentGame();
        ASSERT_NE(current, nullptr);
        ASSERT_NE(current, &mMatch);
        current->setTurnNumber(8);
        // Without a game under id 1, expected is the current game and its 8 becomes 9 at once.
        // With one, the current game must keep its 8.
        Game* expected = registeredUnderOne ? gameOfIDOne.get() : current;
        expected->setTurnNumber(9);
        GameCommand_SendSerializedGame command(&mMatch);
        command.setSerializedGame(saved.get());
        // The command took the id of mMatch when it was made; 0 removes it and leads to the
        // fallback.
        command.setGameID(0);
        EXPECT_TRUE(command.execute());
        EXPECT_EQ(expected->getTurnNumber(), 3);
        EXPECT_EQ(mMatch.getTurnNumber(), 6);
        if (registeredUnderOne) {
            EXPECT_EQ(current->getTurnNumber(), 8);
        }
    }
}

TEST_F(SendSerializedGameTest, ARestoreThatFailsEndsTheGameOutOfSync)
{
    BinaryStream notAGame;
    for (int32_t value : {1, 2, 3})
        notAGame.writeInt(value);
    std::unique_ptr<GameCommand> command = received(notAGame);
    mMatch.generalLog(true);
    // Execute returns true even though the rebuild fails; the failure shows in the log and in the
    // state of the game.
    EXPECT_TRUE(command->execute());
    EXPECT_NE(mMatch.generalLog().find("Wasn't able to reconstruct game!"), std::string::npos);
    EXPECT_FALSE(mMatch.isSerializedRestore());
    EXPECT_TRUE(mMatch.isOutOfSync());
    EXPECT_TRUE(mMatch.isGameOver());
}

TEST_F(SendSerializedGameTest, BytesThatInflateShortOfTheirLengthAreNotRestored)
{
    BinaryStream saved;
    // Values 0 to 15 take one byte and 16 to 39 take two, so the stream is 16 + 48 = 64 bytes
    // long.
    for (int32_t value = 0; value < 40; ++value)
        saved.writeInt(value);
    GameCommand_SendSerializedGame command(&mMatch);
    command.setSerializedGame(&saved);
    std::vector<uint8_t> bytes = archiveBytes(command);
    // After the three headers, player, game, time stamp and time table: the
    // length 64, which becomes 65.
    ASSERT_EQ(std::vector<uint8_t>(bytes.begin() + 17, bytes.begin() + 19), (std::vector<uint8_t>{0x20, 0x04}));
    // The compressed bytes stay intact and still inflate to 64 bytes, one fewer than now
    // announced. Reading accepts this; the mismatch comes out when execute inflates them.
    bytes[17] = 0x21;
    bool complete = false;
    std::unique_ptr<GameCommand> read = readBack(bytes, complete);
    ASSERT_TRUE(complete);
    mMatch.setTurnNumber(6);
    EXPECT_HV_ASSERT(read->execute(), "zres == 0");
    EXPECT_EQ(mMatch.getTurnNumber(), 6);
    EXPECT_FALSE(mMatch.isSerializedRestore());
    // Unlike a rebuild that fails, this stops before the game is touched, so it is not marked out
    // of sync either.
    EXPECT_FALSE(mMatch.isOutOfSync());
}

TEST_F(SendSerializedGameTest, AnArchivedBlobIsItsTwoLengthsAndExactlyItsCompressedBytes)
{
    BinaryStream saved;
    for (int32_t value = 0; value < 40; ++value)
        saved.writeInt(value);
    GameCommand_SendSerializedGame command(&mMatch);
    command.setSerializedGame(&saved);
    const SerializedGameBlob& blob = command.getSerializedGameBlob();
    EXPECT_EQ(blob.getLength(), 64);
    const std::vector<uint8_t> bytes = archiveBytes(command);
    // Length 64, compressed length 60, then the compressed bytes and nothing more.
    ASSERT_EQ(blob.getCompressedLength(), 60);
    ASSERT_EQ(bytes.size(), 17u + 4u + 60u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 17, bytes.begin() + 21), (std::vector<uint8_t>{0x20, 0x04, 0x2c, 0x03}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 21, bytes.end()), blob.getCompressedBytes());
    // One byte short of its compressed length, the command is refused.
    BinaryStream cut;
    load(cut, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
    GameCommand_SendSerializedGame read;
    EXPECT_FALSE(read.reconstructComponentFromData(cut));
}

TEST_F(SendSerializedGameTest, ACloneOwnsItsBytes)
{
    const std::unique_ptr<BinaryStream> saved = mMatch.convertComponentToData();
    const std::vector<uint8_t> savedBytes = bytesOf(*saved);
    std::unique_ptr<GameCommand> command = received(*saved);
    const std::vector<uint8_t> commandBytes = archiveBytes(*command);
    std::unique_ptr<NetworkCommand> clone(command->clone());
    // The original is destroyed before the clone is used. Had they shared the bytes, the archive
    // and the restore below would read freed memory.
    command.reset();
    EXPECT_EQ(archiveBytes(*clone), commandBytes);
    mMatch.setTurnNumber(6);
    EXPECT_TRUE(clone->execute());
    EXPECT_EQ(bytesOf(*mMatch.convertComponentToData()), savedBytes);
}

} // namespace
