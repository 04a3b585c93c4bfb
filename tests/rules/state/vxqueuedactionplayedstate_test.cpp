#include "common/state/gettargetstate.h"
#include "rules/state/vxqueuedactionplayedstate.h"
#include "vxactionplayfixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace {

using QueuedPlayTest = VXActionPlayTest;

// The integer keys of a result map with their values.
std::map<int32_t, int32_t> integersOf(const ReturnValueMap& map)
{
    std::map<int32_t, int32_t> values;
    for (int32_t key : {kTarget1Return, kTarget2Return, kCardPlayedReturn, kPlayerReturn, kActionReturn,
                        kOriginCardReturn}) {
        if (map.hasIntegerKey(key))
            values[key] = map.getIntegerValue(key);
    }
    return values;
}

// A queued play that passes completes at once and hands back its ids, with
// the target only when one was chosen; nothing is paid, no event is emitted
// and the card stays in the hand.
TEST_F(QueuedPlayTest, APlayThatPassesHandsBackItsIdsAndPaysNothing)
{
    VXCard* ship = inHand(1, mShip);
    EXPECT_TRUE(play(cardPlayMap(1, ship->getElementID()), new VXQueuedActionPlayedState(mMachine)));
    std::unique_ptr<ReturnValueMap> result = takeResult();
    ASSERT_TRUE(result->hasBooleanKey(kResultReturn));
    EXPECT_TRUE(result->getBooleanValue(kResultReturn));
    const int32_t id = ship->getElementID();
    EXPECT_EQ(integersOf(*result), (std::map<int32_t, int32_t>{{kCardPlayedReturn, id},
                                                              {kPlayerReturn, 1},
                                                              {kActionReturn, Card::kDefaultPlayActionID},
                                                              {kOriginCardReturn, id}}));
    EXPECT_EQ(reservedLife(1), 0);
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(ship->getContainingElement(), areas(1)->getHand());
    EXPECT_FALSE(ship->isInPlay());

    // A target the rules ask for comes back under its key, the other target
    // not at all. The turn's last-owner card is left as it was.
    VXCard* wanted = addOn(mNode, 1, mShip);
    mGame.getCurrentTurn()->setLastOwnerCard(wanted);
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "target 2" : "target 1");
        auto* card = inHand<TargetWantingCard>(1, mModification);
        card->mWanted = wanted->getElementID();
        card->mSecond = second;
        card->mCandidates = {wanted};
        EXPECT_TRUE(play(cardPlayMap(1, card->getElementID()), new VXQueuedActionPlayedState(mMachine)));
        auto* choice = dynamic_cast<GetTargetState*>(mMachine->getCurrentState());
        ASSERT_NE(choice, nullptr);
        // The choice waits for the play's own player, who is active only
        // while the queued play lasts.
        EXPECT_EQ(mGame.getCurrentTurn()->getActivePlayer(), mGame.getPlayer(1));
        EXPECT_TRUE(choice->cardSelected(1, wanted->getElementID()));
        EXPECT_EQ(mGame.getCurrentTurn()->getActivePlayer(), nullptr);
        result = takeResult();
        EXPECT_TRUE(result->getBooleanValue(kResultReturn));
        const int32_t cardID = card->getElementID();
        EXPECT_EQ(integersOf(*result), (std::map<int32_t, int32_t>{{second ? kTarget2Return : kTarget1Return,
                                                                    wanted->getElementID()},
                                                                   {kCardPlayedReturn, cardID},
                                                                   {kPlayerReturn, 1},
                                                                   {kActionReturn, Card::kDefaultPlayActionID},
                                                                   {kOriginCardReturn, cardID}}));
        EXPECT_EQ(card->getContainingElement(), areas(1)->getHand());
        EXPECT_EQ(mGame.getCurrentTurn()->getLastOwnerCard(), wanted);
    }
}

// Refusals: a play the player cannot afford fails its playability with
// key 1 = 0 and the card left where it is; another player's card goes back
// to its hand with the blocked-deployment texts.
TEST_F(QueuedPlayTest, AnUnaffordableOrForeignPlayEndsWithFalse)
{
    VXCard* costly = inHand(1, mShip);
    costly->setProperty(VXCard::kLifeKey, integerValue(9));
    VXCard* anas = inHand(1, mShip);
    const struct {
        const char* name;
        int32_t playerID;
        VXCard* card;
        bool keyOneZero;
        size_t texts;
        std::string logLine;
    } cases[] = {
        {"unaffordable", 1, costly, true, 0, "Returing false where previously returned true"},
        {"another player's card", 2, anas, false, 3, "Player 2 tried to play player 1's card."},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_FALSE(play(cardPlayMap(testCase.playerID, testCase.card->getElementID()),
                          new VXQueuedActionPlayedState(mMachine)));
        const std::unique_ptr<ReturnValueMap> result = takeResult();
        EXPECT_FALSE(result->getBooleanValue(kResultReturn));
        EXPECT_EQ(result->hasIntegerKey(kTarget1Return), testCase.keyOneZero);
        EXPECT_EQ(result->getIntegerValue(kTarget1Return), 0);
        EXPECT_EQ(testCase.card->getContainingElement(), areas(1)->getHand());
        EXPECT_EQ(takeTextsSent().size(), testCase.texts);
        const std::string log = takeGeneralLog();
        EXPECT_NE(log.find(testCase.logLine), std::string::npos);
        EXPECT_EQ(log.find("Preconditions failed (beginCardAction).") != std::string::npos, testCase.keyOneZero);
        EXPECT_EQ(reservedLife(1), 0);
        mGame.deleteDisplayActions();
    }
}

// A queued play whose target choice is declined fails; one whose second
// check after a wrong target finds nothing to choose ends with key 1 = 0
// instead of asking again. The card stays in the hand either way.
TEST_F(QueuedPlayTest, ADeclinedOrFruitlessTargetChoiceEndsThePlayWithFalse)
{
    VXCard* wanted = addOn(mNode, 1, mShip);
    VXCard* other = addOn(mNode, 1, mShip);
    for (const bool declined : {true, false}) {
        SCOPED_TRACE(declined ? "declined" : "a wrong target, then nothing to choose");
        auto* card = inHand<TargetWantingCard>(1, mModification);
        card->mWanted = wanted->getElementID();
        card->mCandidates = {wanted, other};
        EXPECT_TRUE(play(cardPlayMap(1, card->getElementID()), new VXQueuedActionPlayedState(mMachine)));
        auto* choice = dynamic_cast<GetTargetState*>(mMachine->getCurrentState());
        ASSERT_NE(choice, nullptr);
        if (declined) {
            EXPECT_TRUE(choice->buttonPressed(1, 1));
        } else {
            card->mCandidates.clear();
            EXPECT_TRUE(choice->cardSelected(1, other->getElementID()));
        }
        const std::unique_ptr<ReturnValueMap> result = takeResult();
        EXPECT_FALSE(result->getBooleanValue(kResultReturn));
        const std::string log = takeGeneralLog();
        const bool guarded = log.find("No Valid targets in Can Be played, preventing infinite recursion.") !=
                             std::string::npos;
        EXPECT_EQ(guarded, !declined) << log;
        if (!declined) {
            EXPECT_EQ(integersOf(*result), (std::map<int32_t, int32_t>{{kTarget1Return, 0}}));
        }
        EXPECT_EQ(card->getContainingElement(), areas(1)->getHand());
        EXPECT_EQ(mGame.getCurrentTurn()->getActivePlayer(), nullptr);
        takeTextsSent();
        mGame.deleteDisplayActions();
    }
}

} // namespace
