/*
 * Plays draw and adjournment offers through a three-seat match and checks what the local client,
 * seat 1, is told and asked. Each test makes an offer, feeds in the seats' answers and then
 * compares the answer map, the texts, the application actions and the game-over flag. Both kinds
 * of offer show their answers in the same map. The take helpers hand over only what came since
 * their last call, so their order within a test matters.
 */
#include "common/networking/game_command/gamecommand_acceptdraw.h"
#include "vxmatchfixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Answers = std::map<int32_t, bool>;

// The offers of the match of three, seen from Ana's client.
class VXGameOffersTest : public VXMatchTest
{
protected:
    // Set in the constructor because the test framework runs SetUp only after it, so the seat
    // count is in place by then.
    VXGameOffersTest() { mSeats = 3; }

    void SetUp() override
    {
        VXMatchTest::SetUp();
        mGame.setGameStarted();
    }
};

TEST_F(VXGameOffersTest, TheOfferingSeatIsNotAskedAndAnAcceptanceOfAllEndsTheMatchInADraw)
{
    mGame.offerDraw(1);
    // The neutral seat holds no answer.
    EXPECT_EQ(mGame.getPlayerDrawMap(), (Answers{{1, true}, {2, false}, {3, false}}));
    EXPECT_EQ(takeTextsSent(), (TextsSent{{1, "You offer to draw the match."}}));
    EXPECT_TRUE(takeApplicationActions().empty());

    // Seat 1 counts as accepting by having offered, so after this answer only seat 3 is open and
    // the match goes on.
    mGame.answerDrawOffer(2, true);
    EXPECT_FALSE(mGame.isGameOver());
    EXPECT_EQ(takeTextsSent(), (TextsSent{{1, "Boris has accepted the offer of a draw."}}));
    std::vector<std::unique_ptr<GameCommand>> sent = takeQueued(2);
    // Stops the test before an empty list is indexed below.
    ASSERT_EQ(sent.size(), 1u);
    auto* answer = dynamic_cast<GameCommand_AcceptDraw*>(sent[0].get());
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(answer->getAccept());

    mGame.answerDrawOffer(3, true);
    EXPECT_EQ(mGame.getPlayerDrawMap(), (Answers{{1, true}, {2, true}, {3, true}}));
    EXPECT_EQ(takeApplicationActions(), std::vector<std::string>{"44|9"});
    EXPECT_TRUE(mGame.isGameOver());
    EXPECT_EQ(takeTextsSent(), (TextsSent{{1, "Cass has accepted the offer of a draw."},
                                          {1, "The game has ended in a draw."}}));
}

TEST_F(VXGameOffersTest, ARefusalWithdrawsTheOfferForEverybody)
{
    mGame.offerDraw(2);
    EXPECT_EQ(takeApplicationActions(), std::vector<std::string>{"45|9|Boris is offering a Draw. Would you like to accept?"});
    EXPECT_EQ(takeTextsSent(), (TextsSent{{1, "Boris offers to draw the match."}}));
    // With seats 1 and 2 now accepting, the refusal by seat 3 has to reset both entries, not just
    // leave its own false.
    mGame.answerDrawOffer(1, true);
    mGame.answerDrawOffer(3, false);
    EXPECT_EQ(mGame.getPlayerDrawMap(), (Answers{{1, false}, {2, false}, {3, false}}));
    EXPECT_EQ(takeApplicationActions(), std::vector<std::string>{"44|9"});
    EXPECT_EQ(takeTextsSent(), (TextsSent{{1, "You accept the draw offer."}, {1, "Cass has declined the offer of a draw."}}));
    EXPECT_FALSE(mGame.isGameOver());
}

TEST_F(VXGameOffersTest, AnObserversSeatIsNotAsked)
{
    mGame.setObserverMode(true);
    // Both offers come from other seats, so the silence is not that of a seat that made the offer
    // itself.
    mGame.offerAdjourn(2);
    mGame.offerAdjournOnLeave(56, 3);
    EXPECT_TRUE(takeApplicationActions().empty());
}

TEST_F(VXGameOffersTest, AnAdjournmentAfterALeaveAsksWithTheLeaversNameOnlyForItsOwnMessage)
{
    // Message 56 yields the question with the name, message 12 an empty one. Unlike a draw's
    // offerer, the leaver is not entered as accepting, so all three seats answer below.
    mGame.offerAdjournOnLeave(56, 3);
    mGame.offerAdjournOnLeave(12, 3);
    EXPECT_EQ(mGame.getPlayerDrawMap(), (Answers{{1, false}, {2, false}, {3, false}}));
    EXPECT_EQ(takeApplicationActions(),
              (std::vector<std::string>{"46|9|Cass has left the game, would you like to Adjourn? If you press no, the "
                                        "game will continue without Cass.",
                                        "46|9|"}));
    for (int32_t playerID : {1, 2, 3})
        mGame.answerAdjournOffer(playerID, true);
    EXPECT_TRUE(mGame.isGameOver());
    const TextsSent texts = takeTextsSent();
    // Calling back() on an empty vector is undefined, hence the assertion first.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().second, "Your game has been adjourned. You may resume an adjourned game in the lobby using "
                                   "the /resume command.");
}

// A player who lost after an offer was declined keeps the declining entry,
// which must not hold up the draws offered afterwards.
TEST_F(VXGameOffersTest, ThePlayersWhoLostTakeNoPartInLaterOffers)
{
    mGame.offerDraw(1);
    mGame.answerDrawOffer(3, false);
    static_cast<VXPlayer*>(mGame.getPlayer(3))->setNeutralPlayer(true);
    // Drops the output of the declined offer, so that the final check sees only the second one's.
    takeTextsSent();
    takeApplicationActions();

    mGame.offerDraw(1);
    // Seats 1 and 2 suffice here: the entry of seat 3 stays false and the match still ends.
    mGame.answerDrawOffer(2, true);
    EXPECT_TRUE(mGame.isGameOver());
    EXPECT_EQ(mGame.getPlayerDrawMap(), (Answers{{1, true}, {2, true}, {3, false}}));
    EXPECT_EQ(takeApplicationActions(), std::vector<std::string>{"44|9"});
}

} // namespace
