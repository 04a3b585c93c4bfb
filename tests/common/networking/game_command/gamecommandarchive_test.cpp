/*
 * Pins the archive form of game commands and how the reader treats records it can't accept.
 * Commands are written to bytes and read back, either through the factory by class id or straight
 * into an existing command, and writing the result again must give the same bytes. Damaged input
 * is made by cutting a record, swapping its class or editing its tail. Fatal-error records are
 * written field by field, so that an older version and broken lengths can be produced. Reading
 * also looks up the game the command belongs to, which the last tests of the general part cover.
 */
#include "gamecommandfixture.h"

#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using GameCommandArchiveTest = GameCommandTest;

TEST_F(GameCommandArchiveTest, EveryCommandReadsBackThroughTheFactoryToTheSameBytes)
{
    for (const GameCommandCase& archiveCase : gameCommandCases()) {
        SCOPED_TRACE(archiveCase.name);
        std::unique_ptr<GameCommand> command(archiveCase.make(&mGame, mCard));
        command->setPlayerID(1);
        command->setTimeStamp(7, 1);
        const std::vector<uint8_t> bytes = archiveBytes(*command);
        // Guards the next line, which would step past the end of a shorter record.
        ASSERT_GE(bytes.size(), archiveCase.header.size());
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + archiveCase.header.size()), archiveCase.header);

        bool complete = false;
        std::unique_ptr<GameCommand> read = readBack(bytes, complete);
        ASSERT_TRUE(complete);
        EXPECT_EQ(read->getClassName(), archiveCase.name);
        EXPECT_EQ(read->getGame(), &mGame);
        // Comparing bytes covers the archived fields of each command without a separate getter
        // check for each class.
        EXPECT_EQ(archiveBytes(*read), bytes);
    }
}

// A cut fails the read, or, for a command whose own fields must read, is
// the assertion "false".
TEST_F(GameCommandArchiveTest, EveryCutShortArchiveFailsToRead)
{
    for (const GameCommandCase& archiveCase : gameCommandCases()) {
        SCOPED_TRACE(archiveCase.name);
        std::unique_ptr<GameCommand> command(archiveCase.make(&mGame, mCard));
        const std::vector<uint8_t> bytes = archiveBytes(*command);
        // Runs from an empty stream up to one byte less than the full record; the complete record
        // is left out because it reads well.
        for (size_t length = 0; length < bytes.size(); ++length) {
            SCOPED_TRACE(testing::Message() << "cut at " << length);
            BinaryStream stream;
            load(stream, std::vector<uint8_t>(bytes.begin(), bytes.begin() + length));
            // Read into a command that is already filled, not through the factory, so that a cut
            // inside the class id reaches the reader as well.
            std::unique_ptr<GameCommand> read(archiveCase.make(&mGame, mCard));
            // Starts as true so that a read which neither throws nor returns false can't pass by
            // accident.
            bool complete = true;
            const std::unique_ptr<Exception> thrown =
                catchException([&] { complete = read->reconstructComponentFromData(stream); });
            if (thrown) {
                // Only commands marked for it may throw. Their cuts in the common part may still
                // return false, so both outcomes are accepted for them; the others have to return
                // false at each length.
                EXPECT_TRUE(archiveCase.cutOwnFieldsAssert);
                EXPECT_EQ(thrown->getExpression(), "false");
            } else {
                EXPECT_FALSE(complete);
            }
        }
    }
}

TEST_F(GameCommandArchiveTest, ADrawIsArchivedAsThreeHeadersTheCommonFieldsAndItsOwn)
{
    GameCommand_DrawCards command(&mGame);
    command.setPlayerID(1);
    command.setTimeStamp(7, 1);
    // The card ids differ by one, so swapped or repeated entries would show in the bytes, and the
    // source set below differs from both.
    command.setCards({100006, 100007});
    command.setSource(100002);
    const std::vector<uint8_t> expected = {
        0x24, 0x04, 0x02, 0x24, 0x04, 0x02, 0x24, 0x04, 0x02, // class id 68, version 2, three times
        0x01,                                                  // PlayerID
        0x09,                                                  // GameID
        0x07, 0x01,                                            // TimeStamp, low half then high half
        0x02, 0x03, 0x28, 0x02, 0x05, 0x0c,                    // time used: 2 entries, 3 -> 40, 5 -> 12
        0x02, 0x46, 0x6a, 0x18, 0x47, 0x6a, 0x18,              // 2 cards: 100006, 100007
        0x00,                                                  // no instance data
        0x42, 0x6a, 0x18,                                      // source 100002
    };
    EXPECT_EQ(archiveBytes(command), expected);
}

// The pairs survive reading and writing again but not clone(), so a clone of a draw that has them
// does not archive to the same bytes as the draw itself.
TEST_F(GameCommandArchiveTest, TheInstanceDataOfDrawnCardsIsCarriedButNotCopied)
{
    GameCommand_DrawCards command(&mGame);
    command.setCards({100006});
    std::vector<uint8_t> bytes = archiveBytes(command);
    ASSERT_EQ(bytes.back(), 0x00);  // source 0
    bytes.pop_back();
    ASSERT_EQ(bytes.back(), 0x00);  // no instance data
    // The record ended in two zero bytes, the pair count and the source. After the edit the tail
    // is 01 05 06 00: one pair, its two values, and the source that was popped above.
    bytes.back() = 0x01;            // one pair, (5, 6), then source 0
    bytes.insert(bytes.end(), {0x05, 0x06, 0x00});

    bool complete = false;
    std::unique_ptr<GameCommand> read = readBack(bytes, complete);
    ASSERT_TRUE(complete);
    auto* draw = dynamic_cast<GameCommand_DrawCards*>(read.get());
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->getInstanceData(), (std::vector<std::pair<int32_t, int32_t>>{{5, 6}}));
    // Shows that the reader consumed the pair and the source in the right places, since the writer
    // puts both back unchanged.
    EXPECT_EQ(archiveBytes(*draw), bytes);
    std::unique_ptr<NetworkCommand> clone(draw->clone());
    EXPECT_TRUE(dynamic_cast<GameCommand_DrawCards&>(*clone).getInstanceData().empty());
    EXPECT_EQ(dynamic_cast<GameCommand_DrawCards&>(*clone).getCards(), std::vector<int32_t>{100006});
}

TEST_F(GameCommandArchiveTest, EveryCommandRefusesTheArchiveOfAnotherClass)
{
    const std::vector<GameCommandCase> cases = gameCommandCases();
    for (size_t index = 0; index < cases.size(); ++index) {
        // Each command reads the record of its neighbour in the list, and the modulo lets the last
        // one read the first, so each class is tried once as reader and once as foreign record.
        const GameCommandCase& foreign = cases[(index + 1) % cases.size()];
        SCOPED_TRACE(std::string(cases[index].name) + " reading " + foreign.name);
        std::unique_ptr<GameCommand> written(foreign.make(&mGame, mCard));
        BinaryStream stream;
        load(stream, archiveBytes(*written));
        std::unique_ptr<GameCommand> read(cases[index].make(&mGame, mCard));
        // The foreign class must give false and not an assertion, even for commands whose own
        // fields assert when cut.
        EXPECT_FALSE(read->reconstructComponentFromData(stream));
    }
}

TEST_F(GameCommandArchiveTest, AnArchiveOfAnotherClassIsRefused)
{
    const std::vector<uint8_t> bytes = archiveBytes(GameCommand_OutOfCards(&mGame));
    BinaryStream stream;
    load(stream, bytes);
    // The reader here has no game, so the refusal does not depend on being bound.
    GameCommand_OutOfSync outOfSync;
    EXPECT_FALSE(outOfSync.reconstructComponentFromData(stream));
}

TEST_F(GameCommandArchiveTest, ACommandForAMatchThisSideDoesNotKnowFallsBackToTheCurrentGame)
{
    // The fallback needs a current game, and the fixture's game has to be that one.
    ASSERT_EQ(Game::getCurrentGame(), &mGame);
    GameCommand command(&mGame);
    // Replaces the 9 taken from the game, so that the record names a match that can't be found by
    // its id.
    command.setGameID(4);
    bool complete = false;
    std::unique_ptr<GameCommand> read = readBack(archiveBytes(command), complete);
    ASSERT_TRUE(complete);
    // Only the pointer falls back. The id stays as it was read, so getGameID() is 4 while the game
    // attached to the command has id 9.
    EXPECT_EQ(read->getGameID(), 4);
    EXPECT_EQ(read->getGame(), &mGame);
}

// A plain test without the fixture, because the fixture would create a game.
TEST(GameCommandWithoutGameTest, ACommandIsReadAlsoWhenThereIsNoGame)
{
    // Reading goes through the factory, and no fixture has registered the classes here.
    registerTestFactories();
    // A game left behind by another test would be picked up as the fallback and hide the case.
    ASSERT_EQ(Game::getCurrentGame(), nullptr);
    GameCommand command;
    command.setGameID(4);
    bool complete = false;
    std::unique_ptr<GameCommand> read = readBack(archiveBytes(command), complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(read->getGame(), nullptr);
}

// The fatal-error fields after the common part: the exception record, then,
// from version 3, the serialized game's lengths and its compressed bytes.
class FatalErrorArchiveTest : public GameCommandArchiveTest
{
protected:
    // A record of the version up to the end of the exception.
    std::vector<uint8_t> recordUpToException(int32_t version)
    {
        BinaryStream stream;
        // The class id and version are repeated three times, as in the records of other commands.
        // Writing them by hand is what allows a version other than the one the command writes
        // itself.
        for (int header = 0; header < 3; ++header) {
            stream.writeInt(GameCommand_FatalError::kClassID);
            stream.writeInt(version);
        }
        stream.writeInt(1);  // PlayerID
        stream.writeInt(9);  // GameID
        stream.writeInt(0);  // TimeStamp halves
        stream.writeInt(0);
        stream.writeInt(0);  // no time used
        mException.setErrorMsg("cardPlayed returned false!");
        mException.setPlayerID(1);
        // The exception archives itself, so its own layout is not repeated here. A version 2
        // record ends at this point.
        mException.convertComponentToData(stream);
        return bytesOf(stream);
    }

    Exception mException;
};

TEST_F(FatalErrorArchiveTest, AVersionTwoRecordHasNoSerializedGame)
{
    const std::vector<uint8_t> bytes = recordUpToException(2);
    bool complete = false;
    std::unique_ptr<GameCommand> read = readBack(bytes, complete);
    ASSERT_TRUE(complete);
    auto* fatalError = dynamic_cast<GameCommand_FatalError*>(read.get());
    ASSERT_NE(fatalError, nullptr);
    EXPECT_EQ(fatalError->getException().getErrorMsg(), "cardPlayed returned false!");
    EXPECT_EQ(fatalError->getException().getPlayerID(), 1);
    // The version decides whether a blob is looked for. With version 2 the end of the stream is no
    // error, and the blob stays empty with both lengths 0.
    EXPECT_EQ(fatalError->getSerializedGameBlob().getLength(), 0);
    EXPECT_EQ(fatalError->getSerializedGameBlob().getCompressedLength(), 0);
}

TEST_F(FatalErrorArchiveTest, AVersionThreeRecordCarriesTheCompressedBytesRaw)
{
    std::vector<uint8_t> bytes = recordUpToException(3);
    // The three bytes are arbitrary: reading stores them as they are and does not try to unpack
    // them.
    const std::vector<uint8_t> blob = {0x05, 0x03, 0xaa, 0xbb, 0xcc};  // Length 5, CompressedLength 3, the bytes
    bytes.insert(bytes.end(), blob.begin(), blob.end());
    bool complete = false;
    std::unique_ptr<GameCommand> read = readBack(bytes, complete);
    ASSERT_TRUE(complete);
    auto* fatalError = dynamic_cast<GameCommand_FatalError*>(read.get());
    ASSERT_NE(fatalError, nullptr);
    EXPECT_EQ(fatalError->getSerializedGameBlob().getLength(), 5);
    EXPECT_EQ(fatalError->getSerializedGameBlob().getCompressedBytes(), (std::vector<uint8_t>{0xaa, 0xbb, 0xcc}));
    // Also fixes the version that is written today: the input says 3, so equal bytes mean that the
    // command writes 3.
    EXPECT_EQ(archiveBytes(*read), bytes);
}

TEST_F(FatalErrorArchiveTest, ABlobShorterThanItsLengthOrWithANegativeLengthIsRefused)
{
    const std::vector<std::vector<uint8_t>> blobs = {
        {0x05, 0x03, 0xaa, 0xbb},  // one byte short
        {0x10, 0x03, 0xaa, 0xbb, 0xcc},  // Length -1
        {0x05, 0x10},  // CompressedLength -1
    };
    for (const std::vector<uint8_t>& blob : blobs) {
        // The part before the blob is the same valid record as above, so the refusal can only come
        // from the blob.
        std::vector<uint8_t> bytes = recordUpToException(3);
        bytes.insert(bytes.end(), blob.begin(), blob.end());
        BinaryStream stream;
        load(stream, bytes);
        GameCommand_FatalError fatalError;
        // A negative length has to be caught before it is used as a byte count. The second blob
        // has all three bytes present, so there it is the Length alone that leads to the refusal.
        EXPECT_FALSE(fatalError.reconstructComponentFromData(stream));
    }
}

} // namespace
