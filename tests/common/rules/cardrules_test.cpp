/*
 * Tests how cards and players apply rule sets: narrowing targets, judging costs, checking command
 * preconditions and naming players. Test nodes stand in for real expression trees, so each outcome
 * is fixed by the test. A node is wrapped in a rule set, filed in the store and attached to the
 * shared action; a player or card then evaluates it in the shared environment, and failures show
 * up in the game's general log.
 */
#include "common/all/valuedata.h"
#include "common/command/commandobject.h"
#include "common/game/player.h"
#include "common/messages/messagedb.h"
#include "common/node/andexpression.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/property/rulesetdb.h"
#include "common/rules/evaluationenvironment.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/testfactories.h"
#include "testsupport/testnodes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The plain CommandObject accepts its preconditions, so this override supplies the refusing case.
class RefusingCommand : public CommandObject
{
public:
    bool checkPreconditions(EvaluationEnvironment* environment) override { return false; }
};

// A rule set over the tree, kept by the rule-set store.
RuleSetData* storedRuleSet(ExpressionTreeNode* tree)
{
    auto* ruleSet = new RuleSetData;
    ruleSet->setExpressionTree(tree);
    // No id is set, so the store assigns one here. The action needs it, because it remembers its
    // rule sets by id.
    RuleSetDB::instance().addRuleSet(ruleSet);
    return ruleSet;
}

class CardRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestFactories();
        // The player comes first, as the cards are added for player 1.
        mGame.addPlayer(new Player);
        for (int i = 0; i < 3; ++i)
            mCards.push_back(mGame.addCard(1));
        mAction = new Action;
        mAction->setActionID(9201);
        ActionDB::instance().addToCache(mAction);
        mEnvironment.setGame(&mGame);
        // Passing true empties the log as it is read, so messages from the setup do not mix with
        // those of the test.
        mGame.generalLog(true);
    }

    void TearDown() override
    {
        // The action and the rule sets were handed to these singletons, which outlive a test, so
        // they are dropped here rather than deleted one by one.
        ActionDB::destroyInstance();
        RuleSetDB::destroyInstance();
        MessageDB::destroyInstance();
    }

    // Members are destroyed in reverse order, so the environment goes before the game it points
    // to.
    RulesTestGame mGame;
    CardList mCards;
    Action* mAction = nullptr;
    EvaluationEnvironment mEnvironment;
    TemporaryLogDirectory mLogs;
};

} // namespace

TEST_F(CardRulesTest, ThePlayerAsksTheCardForTheTargetsOfTheAction)
{
    mAction->setTargetRuleSet(storedRuleSet(new FilterTestNode({mCards[2], mCards[0]})));
    // The holder card asks: a player card offers no actions of a definition.
    Player* player = mGame.getPlayer(1);
    Card* asking = player->getHolderCard();
    // The list is both input and output: it offers the candidates and comes back narrowed. The
    // node names card 2 before card 0, but the result keeps the order of the list passed in.
    CardList targets = mCards;
    EXPECT_TRUE(player->getValidTargets(asking, targets, mAction, &mEnvironment));
    EXPECT_EQ(targets, (CardList{mCards[0], mCards[2]}));
    EXPECT_EQ(mEnvironment.getCurrentAction(), mAction);

    // Without an environment the player prepares one of its own.
    targets = mCards;
    EXPECT_TRUE(player->getValidTargets(asking, targets, mAction, nullptr));
    EXPECT_EQ(targets, (CardList{mCards[0], mCards[2]}));
    EXPECT_HV_ASSERT(player->getValidTargets(nullptr, targets, mAction, &mEnvironment), "card");

    // A filter that lets nothing through leaves no target, which counts as failure and is logged.
    mAction->setTargetRuleSet(storedRuleSet(new FilterTestNode({})));
    mGame.generalLog(true);
    EXPECT_FALSE(player->getValidTargets(asking, targets, mAction, &mEnvironment));
    EXPECT_NE(mGame.generalLog().find("get Valid Targets failed in card.getvalidtargets"), std::string::npos);

    EXPECT_HV_ASSERT(player->getValidTargets(asking, targets, nullptr, &mEnvironment), "currentAction");
}

TEST_F(CardRulesTest, CostRulesFileTheirCommandsAsCosts)
{
    // An action without a cost rule set has nothing to pay and succeeds.
    EXPECT_TRUE(mCards[0]->getCardActionCosts(mAction, &mEnvironment));

    mAction->setCostRuleSet(storedRuleSet(ConstantTestNode::boolean(false)));
    mEnvironment.setCurrentEvaluationState(2);
    EXPECT_FALSE(mCards[0]->getCardActionCosts(mAction, &mEnvironment));
    // The caller's evaluation state must still be 2 after the call, also when the costs fail.
    EXPECT_EQ(mEnvironment.getCurrentEvaluationState(), 2);
    mAction->setCostRuleSet(storedRuleSet(ConstantTestNode::failing()));
    EXPECT_FALSE(mCards[0]->getCardActionCosts(mAction, &mEnvironment));
    // An integer result of 1 counts as true, unlike a node whose evaluation fails.
    mAction->setCostRuleSet(storedRuleSet(ConstantTestNode::integer(1)));
    EXPECT_TRUE(mCards[0]->getCardActionCosts(mAction, &mEnvironment));
    const std::string log = mGame.generalLog();
    EXPECT_NE(log.find("cost evaluate failed in card.getCardActionCosts2\n"), std::string::npos);
    // The newline in the searched text keeps this shorter message from matching the one that ends
    // in 2, so both must have been logged.
    EXPECT_NE(log.find("cost evaluate failed in card.getCardActionCosts\n"), std::string::npos);
}

TEST_F(CardRulesTest, CommandPreconditionsMustAllHold)
{
    auto* allowed = new CommandObject;
    allowed->addToGame(&mGame);
    auto* refusing = new RefusingCommand;
    refusing->addToGame(&mGame);
    // An empty command list passes. One refusing command fails the whole list, even after one that
    // was accepted.
    EXPECT_TRUE(mCards[0]->checkCommandPreconditions(&mEnvironment, {}));
    EXPECT_TRUE(mCards[0]->checkCommandPreconditions(&mEnvironment, {allowed, allowed}));
    EXPECT_FALSE(mCards[0]->checkCommandPreconditions(&mEnvironment, {allowed, refusing}));
}

TEST_F(CardRulesTest, HolderCardsStandForTheirPlayer)
{
    Player* player = mGame.getPlayer(1);
    ASSERT_NE(player->getHolderCard(), nullptr);
    EXPECT_EQ(player->getHolderCard()->getElementID(), 100001);
    EXPECT_TRUE(player->getHolderCard()->isPlayerCard());
    EXPECT_FALSE(mCards[0]->isPlayerCard());
    std::string name;
    player->getHolderCard()->getName(name);
    // Player 1 is named "Player 0" here, so the name does not give the id.
    EXPECT_EQ(name, "Player 0");
    mCards[0]->getName(name);
    EXPECT_EQ(name, "a card");
    EXPECT_EQ(mGame.getPlayerName(5), "Unknown Player");
}
