/*
 * Follows how an evaluation environment picks a first and a second target for a card's action. The
 * environment asks the origin card for candidates, then has it price the action for each one and
 * keeps those whose cost commands pass their preconditions. With costs skipped, or with no current
 * action, the candidates are kept unpriced. A scripted origin card supplies the candidates and
 * decides which are unaffordable, and a counter of live cost commands shows whether the
 * environment cleans up after pricing.
 */
#include "common/command/commandobject.h"
#include "common/game/player.h"
#include "common/messages/messagedb.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/rules/evaluationenvironment.h"
#include "testsupport/assertions.h"
#include "testsupport/costcommand.h"
#include "testsupport/logdirectory.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Raised by the constructor and lowered by the destructor of AffordCommand. It is shared by all
// tests here, so a command left over from one would also upset the counts in later ones.
int sLiveCostCommands = 0;

// A cost that may be paid unless the chosen target (or target 2) is one the
// player cannot afford.
class AffordCommand : public CommandObject
{
public:
    // The verdict is fixed when the command is built, so checkPreconditions reports on the targets
    // that were current at pricing time, not on later ones.
    explicit AffordCommand(bool affordable) : mAffordable(affordable)
    {
        mCommandTypeName = "AffordCommand";
        ++sLiveCostCommands;
    }
    ~AffordCommand() override { --sLiveCostCommands; }

    bool checkPreconditions(EvaluationEnvironment* environment) override { return mAffordable; }

private:
    bool mAffordable;
};

// The origin card, as the game layer's cards answer: its valid targets and
// target-2 hints are given, and its cost is one AffordCommand per evaluation.
class CostingCard : public Card
{
public:
    // Overwrites both the caller's list and the environment's list of second targets. The result
    // is false for an empty candidate list even if there are hints for target 2.
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override
    {
        targets = mValidTargets;
        environment->getTarget2CardList() = mTarget2Hints;
        return !mValidTargets.empty();
    }

    bool getCardActionCosts(Action* action, EvaluationEnvironment* environment) override
    {
        // Both targets are read from the environment, so the candidate being priced has to be set
        // there before this call. One unaffordable target is enough to make the whole cost fail.
        const bool affordable = !isUnaffordable(environment->getTargetCard())
            && !isUnaffordable(environment->getTarget2Card());
        addCostCommand(environment, new AffordCommand(affordable));
        return true;
    }

    bool isUnaffordable(const Card* card) const
    {
        // A null card counts as affordable, which matters while one of the two targets has not
        // been chosen.
        return card && std::find(mUnaffordable.begin(), mUnaffordable.end(), card) != mUnaffordable.end();
    }

    CardList mValidTargets;
    CardList mTarget2Hints;
    CardList mUnaffordable;
};

class TargetAcquisitionTest : public ::testing::Test
{
protected:
    static constexpr int32_t kPlayActionID = 9101;

    void SetUp() override
    {
        registerTestFactories();
        // Both players are added before any card, since the origin card goes to player 1 and the
        // candidates to player 2.
        mGame.addPlayer(new Player);
        mGame.addPlayer(new Player);
        mOrigin = new CostingCard;
        mOrigin->addCardToGameForPlayer(&mGame, 1);
        for (int i = 0; i < 3; ++i)
            mCards.push_back(mGame.addCard(2));
        // The cached action lives in a database shared by the whole process, so TearDown destroys
        // that database and each test registers the action afresh.
        auto* action = new Action;
        action->setActionID(kPlayActionID);
        ActionDB::instance().addToCache(action);
        mEnvironment.setGame(&mGame);
        mEnvironment.setPlayer(mGame.getPlayer(1));
        mEnvironment.setOriginCard(mOrigin);
        mEnvironment.setCurrentAction(action);
        // Comes last so that the log starts empty for the test body; the first test compares it in
        // full.
        mGame.generalLog(true);
    }

    void TearDown() override
    {
        ActionDB::destroyInstance();
        MessageDB::destroyInstance();
    }

    RulesTestGame mGame;
    CostingCard* mOrigin = nullptr;
    CardList mCards;
    EvaluationEnvironment mEnvironment;
    TemporaryLogDirectory mLogs;
};

} // namespace

TEST_F(TargetAcquisitionTest, CandidatesWhoseCostsCannotBePaidAreDropped)
{
    mOrigin->mValidTargets = mCards;
    mOrigin->mUnaffordable = {mCards[0]};

    // The first candidate is dropped for its cost, so the next one is returned. The kept list
    // still holds both survivors, and nextTarget moves on to the second.
    EXPECT_EQ(mEnvironment.getTargetWithEnterState(), mCards[1]);
    EXPECT_EQ(mEnvironment.getTarget1CardList(), (CardList{mCards[1], mCards[2]}));
    EXPECT_TRUE(mEnvironment.getTargetRequested());
    // Three commands were built, one per candidate, and all are gone once the target has been
    // chosen.
    EXPECT_EQ(sLiveCostCommands, 0);
    EXPECT_EQ(mEnvironment.nextTarget(), mCards[2]);
    EXPECT_EQ(mGame.generalLog(), "getTargetWithEnterState:: 0\n"
                                  "Getting targets\n"
                                  "Found:  3 cards: 200006 (unloaded card) 200007 (unloaded card) 200008 "
                                  "(unloaded card) \n"
                                  "Setting target2CardList to list of length: 0\n"
                                  "Setting target1CardList to list of length: 0\n"
                                  "Checking Costs versus card:  (unloaded card)\n"
                                  "getCardActionCosts\n"
                                  "adding element: -1\n"
                                  "Adding cost AffordCommand command\n"
                                  "command object preconditions failed.\n"
                                  "Checking Costs versus card:  (unloaded card)\n"
                                  "getCardActionCosts\n"
                                  "adding element: -2\n"
                                  "Adding cost AffordCommand command\n"
                                  "Card passed cost validation:  (unloaded card)\n"
                                  "Checking Costs versus card:  (unloaded card)\n"
                                  "getCardActionCosts\n"
                                  "adding element: -3\n"
                                  "Adding cost AffordCommand command\n"
                                  "Card passed cost validation:  (unloaded card)\n"
                                  "Returning (200007)\n");
}

TEST_F(TargetAcquisitionTest, SkippingCostsKeepsEveryCandidate)
{
    mOrigin->mValidTargets = mCards;
    // With each candidate marked unaffordable, a single pricing pass would empty the list. Here
    // and in the next test, keeping all three shows that none took place.
    mOrigin->mUnaffordable = mCards;
    mEnvironment.setSkipPayingCosts(true);

    EXPECT_EQ(mEnvironment.getTargetWithEnterStateWithText(3), mCards[0]);
    EXPECT_EQ(mEnvironment.getTarget1CardList(), mCards);
    EXPECT_EQ(mGame.generalLog().find("Checking Costs"), std::string::npos);
}

TEST_F(TargetAcquisitionTest, WithoutAnActionTheCandidatesAreTakenAsTheyAre)
{
    mOrigin->mValidTargets = mCards;
    mOrigin->mUnaffordable = mCards;
    mEnvironment.setCurrentAction(nullptr);

    EXPECT_EQ(mEnvironment.getTargetWithEnterState(), mCards[0]);
    EXPECT_EQ(mEnvironment.getTarget1CardList(), mCards);

    EvaluationEnvironment nobody;
    nobody.setGame(&mGame);
    // This environment has a game but no player, and the one below has neither. The second reports
    // mGame, so the game is checked before the player.
    EXPECT_HV_ASSERT(nobody.getTargetWithEnterState(), "mPlayer");
    EvaluationEnvironment unbound;
    EXPECT_HV_ASSERT(unbound.getTargetWithEnterState(), "mGame");
}

TEST_F(TargetAcquisitionTest, NoCandidateLeavesNoTarget)
{
    // There are two ways to end without a target. Here the origin card offers nothing and reports
    // failure, which is logged; below it offers one card and pricing removes it.
    mOrigin->mValidTargets = {};
    EXPECT_EQ(mEnvironment.getTargetWithEnterState(), nullptr);
    EXPECT_NE(mGame.generalLog().find("validTargets failed in EvaluationEnvironment\nFound:  NONE\n"),
              std::string::npos);

    mOrigin->mValidTargets = {mCards[0]};
    mOrigin->mUnaffordable = {mCards[0]};
    EXPECT_EQ(mEnvironment.getTargetWithEnterState(), nullptr);
    EXPECT_TRUE(mEnvironment.getTarget1CardList().empty());
}

TEST_F(TargetAcquisitionTest, TheSecondTargetIsTheSecondOfSeveralKeptCards)
{
    struct Case {
        CardList hints;
        CardList unaffordable;
        CardList kept;
        Card* target2;
    };
    // With two or more cards kept the second is taken, with one that one, and with none the result
    // is null. In the third row the first and last cards remain, so the last is chosen.
    const std::vector<Case> cases = {
        {mCards, {}, mCards, mCards[1]},
        {mCards, {mCards[0], mCards[2]}, {mCards[1]}, mCards[1]},
        {mCards, {mCards[1]}, {mCards[0], mCards[2]}, mCards[2]},
        {mCards, mCards, {}, nullptr},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        EvaluationEnvironment environment;
        // A fresh copy per case takes over the game, player, origin card and action, while the
        // lists filled by the previous case stay behind in its own environment.
        environment.copyFrom(&mEnvironment);
        mOrigin->mValidTargets = {mCards[0]};
        mOrigin->mTarget2Hints = cases[i].hints;
        // In the second case mCards[0], the only first-target candidate, is unaffordable too.
        // mCards[1] is still kept, so it cannot have been priced with mCards[0] as the current
        // target, because the origin card rejects a cost if either target is unaffordable.
        mOrigin->mUnaffordable = cases[i].unaffordable;
        EXPECT_EQ(environment.getTarget2WithEnterState(), cases[i].target2) << "case " << i;
        EXPECT_EQ(environment.getTarget2CardList(), cases[i].kept) << "case " << i;
        EXPECT_EQ(sLiveCostCommands, 0);
    }
}

TEST_F(TargetAcquisitionTest, WithoutAnActionEverySecondTargetIsKeptUnchecked)
{
    mOrigin->mValidTargets = {mCards[0]};
    mOrigin->mTarget2Hints = mCards;
    mOrigin->mUnaffordable = mCards;
    mEnvironment.setCurrentAction(nullptr);

    // Pricing would have removed all three hints. Unpriced they all stay, and the choice is again
    // the second card of the list.
    EXPECT_EQ(mEnvironment.getTarget2WithEnterState(), mCards[1]);
    EXPECT_EQ(mEnvironment.getTarget2CardList(), mCards);
    EXPECT_EQ(sLiveCostCommands, 0);
    EXPECT_EQ(mGame.generalLog().find("Checking Costs versus card2: "), std::string::npos);
}
