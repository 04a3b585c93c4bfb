/*
 * Runs commands that end a match, or offer to end it, against a local game and checks the traces
 * they leave: the draw map, the general log, the display actions and the commands queued for other
 * participants. The fixture adds two players and an observer to the base game, and its helpers
 * empty the queues they read, so a second reading sees what came in between. A last test builds
 * stored records by hand, byte by byte, and reads them back to check what older versions yield.
 */
#include "gamecommandfixture.h"

#include "common/client/clientapplication.h"
#include "common/game/player.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Match 9 of players 1 to 3 (player 1 of account 501) and the observer 10,
// seen from player 1.
class GameCommandOutcomesTest : public GameCommandTest
{
protected:
    // The base SetUp must run first, as it provides mPlayer. Account 501 differs from the seat
    // number, so a test can tell whether a command names a player by seat or by account.
    void SetUp() override
    {
        GameCommandTest::SetUp();
        mPlayer->setAccountID(501);
        mGame.addPlayer(new Player);
        mGame.addPlayer(new Player);
        mGame.addObserver(10);
        mGame.generalLog(true);
    }

    void TearDown() override
    {
        // The application is a single instance that outlives the fixture, so actions left in its
        // queue would show up in the next test.
        ClientApplication::instance()->clearDisplayActions();
        GameCommandTest::TearDown();
    }

    // The types of the application's display actions, taken from its queue.
    static std::vector<int32_t> takeApplicationActionTypes()
    {
        std::vector<int32_t> types;
        // The types are copied out before the queue is cleared, so the result does not depend on
        // the actions themselves living on.
        for (const DisplayAction* action : ClientApplication::instance()->getDisplayActionQueue())
            types.push_back(action->getType());
        ClientApplication::instance()->clearDisplayActions();
        return types;
    }

    // The number of commands queued per player id that has any, taken from
    // the queues; each must be of the class.
    std::map<int32_t, int> takeQueued(int32_t classID)
    {
        std::map<int32_t, int> counts;
        // The sender, player 2, is among the ids read, so a command relayed back to it would
        // appear in the map as an extra entry.
        for (int32_t playerID : {1, 2, 3, 10}) {
            // A popped command belongs to the caller, hence the unique_ptr; a null pointer marks
            // the empty queue and ends the loop. An id whose queue was empty gets no entry, so an
            // empty map means nothing was sent.
            while (GameCommand* command = mGame.popOutgoingCommand(playerID)) {
                std::unique_ptr<GameCommand> owned(command);
                EXPECT_EQ(command->getClassID(), classID);
                EXPECT_EQ(command->getPlayerID(), 2);
                ++counts[playerID];
            }
        }
        return counts;
    }

    // The line break ties the match to the end of a line: without it, a search for a loss of
    // player 1 would also accept a loss of player 10. The start is not tied, so text may precede
    // it.
    bool generalLogHas(const std::string& line) { return mGame.generalLog().find(line + "\n") != std::string::npos; }
};

TEST_F(GameCommandOutcomesTest, AnAnswerIsTheSendersAnswerToTheOpenOffer)
{
    const struct {
        bool adjournment;
        bool accept;
        int32_t answeredAction;
    } cases[] = {{false, false, 44}, {false, true, 44}, {true, false, 47}, {true, true, 47}};
    for (const auto& answer : cases) {
        SCOPED_TRACE(answer.adjournment ? "adjournment" : "draw");
        SCOPED_TRACE(answer.accept);
        // A new game per case, since an accepted offer ends the game and the answers stay in its
        // draw map.
        RulesTestGame game;
        game.addPlayer(new Player);
        game.addPlayer(new Player);
        // The local player 1 offers.
        if (answer.adjournment)
            game.offerAdjourn(1);
        else
            game.offerDraw(1);
        // Discards what the offer itself put in the queue, so the check below sees the action of
        // the answer alone.
        takeApplicationActionTypes();
        std::unique_ptr<GameCommand> command;
        if (answer.adjournment) {
            auto* accept = new GameCommand_AcceptAdjournment(&game);
            accept->setAccept(answer.accept);
            command.reset(accept);
        } else {
            auto* accept = new GameCommand_AcceptDraw(&game);
            accept->setAccept(answer.accept);
            command.reset(accept);
        }
        // The answer counts for the player set here. Player 1 already stands at true through its
        // own offer, which is why one yes from player 2 completes the map of two.
        command->setPlayerID(2);
        EXPECT_TRUE(command->execute());
        // A yes is the last answer missing and decides; a no withdraws the
        // offer for everybody.
        const std::map<int32_t, bool> expected =
            answer.accept ? std::map<int32_t, bool>{{1, true}, {2, true}} : std::map<int32_t, bool>{{1, false}, {2, false}};
        EXPECT_EQ(game.getPlayerDrawMap(), expected);
        EXPECT_EQ(takeApplicationActionTypes(), std::vector<int32_t>{answer.answeredAction});
        // Acceptance ends the game for a draw and for an adjournment alike; a refusal leaves it
        // running.
        EXPECT_EQ(game.isGameOver(), answer.accept);
    }
}

TEST_F(GameCommandOutcomesTest, AConcessionAndARemovalAreLossesOfTheirPlayer)
{
    GameCommand_ConcedeGame concession(&mGame);
    concession.setPlayerID(2);
    EXPECT_TRUE(concession.execute());
    EXPECT_TRUE(generalLogHas("Player 2 has conceded!"));
    EXPECT_TRUE(generalLogHas("GAME LOST BY PLAYER: 2"));

    mGame.generalLog(true);
    GameCommand_RemovePlayer removal(&mGame);
    // Unlike the concession, which names seat 2, the removal carries an account id in its player
    // field: 501 is the account of seat 1, so the loss is logged for player 1.
    removal.setPlayerID(501);
    removal.setLossType(2);
    EXPECT_TRUE(removal.execute());
    EXPECT_TRUE(generalLogHas("GAME LOST BY PLAYER: 1"));
}

TEST_F(GameCommandOutcomesTest, AnOfferIsRelayedByTheAuthorityToEverybodyElse)
{
    GameCommand_OfferDraw draw(&mGame);
    draw.setPlayerID(2);
    EXPECT_TRUE(draw.execute());
    EXPECT_EQ(mGame.getPlayerDrawMap(), (std::map<int32_t, bool>{{1, false}, {2, true}, {3, false}}));
    // Outside server mode the offer is recorded in the draw map but not passed on.
    EXPECT_TRUE(takeQueued(GameCommand_OfferDraw::kClassID).empty());

    mGame.setServerMode(true);
    // Running the same command again is enough here: the offer of player 2 already stands, and
    // what is under test is the relay that server mode adds.
    EXPECT_TRUE(draw.execute());
    EXPECT_EQ(takeQueued(GameCommand_OfferDraw::kClassID), (std::map<int32_t, int>{{1, 1}, {3, 1}, {10, 1}}));
}

TEST_F(GameCommandOutcomesTest, AnAdjournmentOfferWithAMessageAsksAboutALeavingPlayer)
{
    mGame.setServerMode(true);
    GameCommand_OfferAdjournment leaving(&mGame);
    leaving.setPlayerID(2);
    leaving.setMessage(12);
    EXPECT_TRUE(leaving.execute());
    EXPECT_TRUE(generalLogHas("Offering Adjourn with message: 12, player: 2!"));
    EXPECT_FALSE(generalLogHas("Offering Adjourn!"));
    // The relay leaves out the message: 12 was executed, yet the copies for players 1 and 3 and
    // for the observer carry 0. They still name player 2 as the one who offers.
    for (int32_t playerID : {1, 3, 10}) {
        std::unique_ptr<GameCommand> relayed(mGame.popOutgoingCommand(playerID));
        auto* offer = dynamic_cast<GameCommand_OfferAdjournment*>(relayed.get());
        ASSERT_NE(offer, nullptr) << playerID;
        EXPECT_EQ(offer->getPlayerID(), 2);
        EXPECT_EQ(offer->getMessage(), 0);
    }
    // The sender gets no copy of its own offer.
    EXPECT_EQ(mGame.peekOutgoingCommand(2), nullptr);

    mGame.generalLog(true);
    GameCommand_OfferAdjournment plain(&mGame);
    plain.setPlayerID(2);
    EXPECT_TRUE(plain.execute());
    EXPECT_TRUE(generalLogHas("Offering Adjourn!"));
}

// A stored record of the class and version: the three headers, player 1 of
// match 9 (from version 2 with time stamp 0 and no times), then the tail.
std::vector<uint8_t> storedRecord(int32_t classID, int32_t version, const std::vector<uint8_t>& tail)
{
    // The tail is appended as raw bytes after the stream's integers, so a case can end in the
    // middle of a text, which the stream's own writing calls would not produce.
    BinaryStream stream;
    for (int header = 0; header < 3; ++header) {
        stream.writeInt(classID);
        stream.writeInt(version);
    }
    stream.writeInt(1);
    stream.writeInt(9);
    // Two zeros are the halves of the time stamp and the third is the count of an empty time
    // table. A version 1 record goes straight from the match id to the tail.
    if (version > 1) {
        stream.writeInt(0);
        stream.writeInt(0);
        stream.writeInt(0);
    }
    std::vector<uint8_t> bytes = bytesOf(stream);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

TEST_F(GameCommandOutcomesTest, OlderRecordsDropTheTextTheyHeldInPlaceOfTheirField)
{
    const auto lossType = [](GameCommand* command) {
        // The cast is to a reference, so a record read back as another class throws instead of
        // yielding a null pointer.
        return dynamic_cast<GameCommand_RemovePlayer&>(*command).getLossType();
    };
    const auto message = [](GameCommand* command) {
        return dynamic_cast<GameCommand_OfferAdjournment&>(*command).getMessage();
    };
    // The tails of older texts start with their length, 2. Read as a version 4 removal, that same
    // byte would be loss type 2, so the expected 0 shows that the text was skipped and not taken
    // for the field. In the rows cut short, one character follows where two are announced, and the
    // value is not compared.
    const struct {
        const char* name;
        int32_t classID;
        int32_t version;
        std::vector<uint8_t> tail;
        bool complete;
        std::function<int32_t(GameCommand*)> field;
        int32_t value;
    } cases[] = {
        {"removal 4", GameCommand_RemovePlayer::kClassID, 4, {0x02}, true, lossType, 2},
        {"removal 3", GameCommand_RemovePlayer::kClassID, 3, {0x02, 'a', 'b', 0x00}, true, lossType, 0},
        {"removal 3 cut short", GameCommand_RemovePlayer::kClassID, 3, {0x02, 'a'}, false, lossType, 0},
        {"removal 2", GameCommand_RemovePlayer::kClassID, 2, {}, true, lossType, 0},
        {"removal 1", GameCommand_RemovePlayer::kClassID, 1, {}, true, lossType, 0},
        {"offer 3", GameCommand_OfferAdjournment::kClassID, 3, {0x0c}, true, message, 12},
        {"offer 2", GameCommand_OfferAdjournment::kClassID, 2, {0x02, 'a', 'b', 0x00}, true, message, 0},
        {"offer 1 cut short", GameCommand_OfferAdjournment::kClassID, 1, {0x02, 'a'}, false, message, 0},
    };
    for (const auto& record : cases) {
        SCOPED_TRACE(record.name);
        bool complete = false;
        std::unique_ptr<GameCommand> read = readBack(storedRecord(record.classID, record.version, record.tail), complete);
        // A record cut short still yields a command; the shortage is reported through the complete
        // flag alone.
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(complete, record.complete);
        if (record.complete) {
            EXPECT_EQ(record.field(read.get()), record.value);
        }
    }
}

} // namespace
