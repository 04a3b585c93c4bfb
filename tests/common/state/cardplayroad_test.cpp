#include "duelmatch.h"
#include "stackbalance.h"

#include "common/state/actionplayedstate.h"
#include "common/state/doublepassstate.h"
#include "common/state/gettargetstate.h"

#include <string>

using namespace duel;

namespace {

// A whole card play through the game's entry points, as the players' clients
// make it: Ann plays the Bolt from hand in her play window, chooses its
// target, pays its cost, Bo may respond, and the Bolt resolves.
class CardPlayRoadTest : public DuelTest
{
protected:
    void SetUp() override
    {
        DuelTest::SetUp();
        mWindow = currentStateAs<PlayCardState>();
        ASSERT_NE(mWindow, nullptr);
    }

    int32_t damageOf(const Card* unit) const { return property(unit, kDamageProperty); }

    // Ann plays the Bolt and targets the second unit; Bo then has priority
    // in the response window.
    void playBoltAtSecondUnit()
    {
        ASSERT_TRUE(mGame.cardPlayed(1, mBolt->getElementID(), false, false));
        ASSERT_NE(currentStateAs<GetTargetState>(), nullptr);
        ASSERT_TRUE(mGame.cardSelected(1, mUnits[1]->getElementID(), false, false));
        ASSERT_NE(currentStateAs<DoublePassState>(), nullptr);
        ASSERT_EQ(activePlayerID(), 2);
    }

    bool logHas(const std::string& line) { return mGame.generalLog().find(line) != std::string::npos; }

    PlayCardState* mWindow = nullptr;
};

} // namespace

TEST_F(CardPlayRoadTest, TheTargetIsChosenBeforeTheCostAndTheEffectFollowsTheResponses)
{
    StackBalance balance(*mMachine);

    EXPECT_TRUE(mGame.cardPlayed(1, mBolt->getElementID(), false, false));
    auto* choice = currentStateAs<GetTargetState>();
    ASSERT_NE(choice, nullptr);
    // The units in play are the candidates; nothing is paid yet.
    EXPECT_EQ(choice->getValidTargetsList(), (CardList{mUnits[0], mUnits[1]}));
    EXPECT_EQ(choice->getHintingIDs(), (IntegerList{mUnits[0]->getElementID(), mUnits[1]->getElementID()}));
    EXPECT_EQ(property(mBolt, kChargeProperty), kStartingCharges);

    EXPECT_TRUE(mGame.cardSelected(1, mUnits[1]->getElementID(), false, false));
    // Paid: Bo, who can still use his Ward, has priority; Ann, who has
    // nothing to answer with, has passed.
    auto* window = currentStateAs<DoublePassState>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getCurrentPlayer(), mBo);
    EXPECT_EQ(window->getPassedList(), (std::map<int32_t, bool>{{1, true}, {2, false}}));
    EXPECT_EQ(property(mBolt, kChargeProperty), kStartingCharges - kBoltCost);
    EXPECT_EQ(damageOf(mUnits[1]), 0);

    EXPECT_TRUE(mGame.buttonPressed(2, 1, false));
    // Resolved on the chosen unit alone; the window is Ann's again.
    EXPECT_EQ(mMachine->getCurrentState(), mWindow);
    EXPECT_TRUE(mWindow->isActionPlayed());
    EXPECT_EQ(damageOf(mUnits[1]), kBoltDamage);
    EXPECT_EQ(damageOf(mUnits[0]), 0);
    EXPECT_EQ(property(mBolt, kChargeProperty), kStartingCharges - kBoltCost);
    EXPECT_EQ(property(mWard, kShieldProperty), 0);
    EXPECT_EQ(activePlayerID(), 1);
}

// A response is played on top of the Bolt and resolves first, with a window
// of its own; once Bo has nothing left to answer with, the windows close by
// themselves and the Bolt resolves.
TEST_F(CardPlayRoadTest, AResponseResolvesBeforeThePlayItAnswers)
{
    StackBalance balance(*mMachine);
    playBoltAtSecondUnit();
    DoublePassState* outer = currentStateAs<DoublePassState>();

    EXPECT_TRUE(mGame.actionPlayed(2, mWard->getElementID(), kWardActionID, false, false));
    auto* inner = currentStateAs<DoublePassState>();
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(inner, outer);
    EXPECT_EQ(inner->getCurrentPlayer(), mBo);
    EXPECT_EQ(property(mWard, kShieldProperty), 0);

    EXPECT_TRUE(mGame.buttonPressed(2, 1, false));
    EXPECT_EQ(property(mWard, kShieldProperty), 1);
    EXPECT_EQ(mMachine->getCurrentState(), mWindow);
    EXPECT_EQ(damageOf(mUnits[1]), kBoltDamage);
    EXPECT_EQ(property(mBolt, kChargeProperty), kStartingCharges - kBoltCost);
    EXPECT_EQ(activePlayerID(), 1);
}

// Each step of the play waits for one player: input from the other seat, or
// a target that is no candidate, is refused and changes nothing.
TEST_F(CardPlayRoadTest, EachStepTakesOnlyTheInputItWaitsFor)
{
    EXPECT_FALSE(mGame.cardPlayed(2, mBolt->getElementID(), false, false));
    EXPECT_TRUE(logHas("Got an cardPlayed from 2 instead of 1."));
    EXPECT_EQ(mMachine->getCurrentState(), mWindow);

    ASSERT_TRUE(mGame.cardPlayed(1, mBolt->getElementID(), false, false));
    GetTargetState* choice = currentStateAs<GetTargetState>();
    ASSERT_NE(choice, nullptr);
    for (const auto& [playerID, card] : {std::pair{2, mUnits[1]}, std::pair{1, mWard}}) {
        SCOPED_TRACE(playerID);
        expectStacksBalanced(*mMachine, [&, playerID = playerID, card = card] {
            EXPECT_FALSE(mGame.cardSelected(playerID, card->getElementID(), false, false));
        });
        EXPECT_EQ(mMachine->getCurrentState(), choice);
    }
    EXPECT_EQ(property(mBolt, kChargeProperty), kStartingCharges);

    ASSERT_TRUE(mGame.cardSelected(1, mUnits[1]->getElementID(), false, false));
    DoublePassState* window = currentStateAs<DoublePassState>();
    ASSERT_NE(window, nullptr);
    mGame.generalLog(true);
    expectStacksBalanced(*mMachine, [&] { EXPECT_FALSE(mGame.buttonPressed(1, 1, false)); });
    EXPECT_TRUE(logHas("Wrong player pushed pass! got player: 1, wanted player: 2"));
    EXPECT_EQ(mMachine->getCurrentState(), window);
    EXPECT_EQ(damageOf(mUnits[1]), 0);

    EXPECT_TRUE(mGame.buttonPressed(2, 1, false));
    EXPECT_EQ(damageOf(mUnits[1]), kBoltDamage);
}

// Done closes the window after a play without asking again, and the phase is
// over.
TEST_F(CardPlayRoadTest, DoneAfterAPlayEndsTheWindow)
{
    playBoltAtSecondUnit();
    ASSERT_TRUE(mGame.buttonPressed(2, 1, false));

    EXPECT_TRUE(mGame.buttonPressed(1, 1, false));
    EXPECT_EQ(mMachine->getCurrentState(), mMain);
    EXPECT_TRUE(mMain->isOver());
    EXPECT_EQ(mMachine->getStateCount(), 1u);
}
