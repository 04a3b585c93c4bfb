/*
 * Checks when card-play and multi-action commands agree to start, without running either. Commands
 * are built from the fixture's shared environment, so what a command should pick up is set there
 * first, and checkPreconditions then gives the verdict. Card plays are judged by a card whose
 * answer the test dictates and which records the environment it was asked in. Multi-actions are
 * judged by how many of the revealed cards a small target rule lets through.
 */
#include "flowcommandfixture.h"

#include "common/command/commandobject_multiaction.h"
#include "common/command/commandobject_playcard.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/rules/evaluationstate.h"

#include <vector>

namespace {

// A card that answers whether its action is playable as the test says and
// notes the environment it was asked in.
class PreconditionCard : public Card
{
public:
    bool isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag) override
    {
        // The count lets a test show that the card was not asked, which the answer alone cannot
        // tell.
        ++mAsked;
        mAskedAction = action;
        mSeenPlayer = environment->getPlayer();
        mSeenOrigin = environment->getOriginCard();
        mSeenTarget = environment->getTarget();
        // The order has to match the expected list in the first test, and the dependent mark has
        // to stay last because another test reads it with back().
        mSeenFlags = {environment->getWithEnterState(), environment->getIgnorePhase(),
                      environment->getRequireInPlay(), environment->getPlayabilityCheck(),
                      environment->getTestingPreconditions(), environment->getDependentAction()};
        return mPlayable;
    }

    bool mPlayable = true;
    int mAsked = 0;
    Action* mAskedAction = nullptr;
    Player* mSeenPlayer = nullptr;
    Card* mSeenOrigin = nullptr;
    PlayElement* mSeenTarget = nullptr;
    std::vector<bool> mSeenFlags;
};

// A target rule that keeps the first cards of the candidates, as many as its
// node value 1 says.
class KeepingFirstNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 9231;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "KeepingFirstNode"; }
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override
    {
        // The list is trimmed in place and the answer is true even when nothing is left, so a
        // count of 0 gives a successful rule without targets.
        const auto kept = static_cast<size_t>(getNodeValue(1)->getValueAsInteger());
        // Without this check resize would lengthen a list shorter than the wanted number.
        if (targets.size() > kept)
            targets.resize(kept);
        return true;
    }
};

class FlowCommandPreconditionTest : public FlowCommandTest
{
protected:
    void SetUp() override
    {
        FlowCommandTest::SetUp();
        ComponentFactory::registerPersistentClass<KeepingFirstNode>();
        // This card takes over from mOrigin as the origin card and shares its archetype, while
        // mOrigin stays one of the three candidates.
        mPlayedCard = new PreconditionCard;
        mPlayedCard->addCardToGameForPlayer(&mGame, 1);
        mPlayedCard->setArchetypeID(mOrigin->getArchetypeID());
        mEnvironment.setOriginCard(mPlayedCard);
        mEnvironment.setRevealedCards({mOrigin, mCard, mPlayedCard});
    }

    // A tree value owning a node that keeps that many candidates.
    static std::unique_ptr<ValueData> keepingFirst(int32_t kept)
    {
        KeepingFirstNode node;
        node.setNodeValue(1, integerValue(kept));
        return treeValueOf(node);
    }

    PreconditionCard* mPlayedCard = nullptr;
};

} // namespace

TEST_F(FlowCommandPreconditionTest, ACardPlayAsksTheCardInAnEnvironmentOfItsOwn)
{
    for (const bool playable : {true, false}) {
        SCOPED_TRACE(playable);
        mPlayedCard->mPlayable = playable;
        // The two environments get different evaluation states, so the last check in the loop
        // notices if asking the card changes the caller's.
        mEnvironment.setCurrentEvaluationState(kEvaluatingCosts);
        CommandObject_PlayCard command(&mEnvironment);
        // It carries only a game and a state, so the player, origin card and target the card saw
        // must come from the environment the command was built with.
        EvaluationEnvironment asking;
        asking.setGame(&mGame);
        asking.setCurrentEvaluationState(kEvaluatingEffects);
        EXPECT_EQ(command.checkPreconditions(&asking), playable);
        EXPECT_EQ(asking.getCurrentEvaluationState(), kEvaluatingEffects);
    }
    EXPECT_EQ(mPlayedCard->mAskedAction, mAction);
    EXPECT_EQ(mPlayedCard->mSeenPlayer, mPlayer);
    EXPECT_EQ(mPlayedCard->mSeenOrigin, mPlayedCard);
    EXPECT_EQ(mPlayedCard->mSeenTarget, mCard);
    // With enter state, ignore phase, require in play, playability check,
    // testing preconditions, dependent action.
    EXPECT_EQ(mPlayedCard->mSeenFlags, (std::vector<bool>{false, true, false, true, true, false}));
}

TEST_F(FlowCommandPreconditionTest, ADependentCardPlayIsAskedAsAnyOther)
{
    CommandObject_PlayCard command(&mEnvironment);
    command.setDependentAction(true);
    EXPECT_TRUE(command.checkPreconditions(&mEnvironment));
    // The mark is set on the command, but the environment the card sees does not carry it.
    EXPECT_FALSE(mPlayedCard->mSeenFlags.back());
}

TEST_F(FlowCommandPreconditionTest, ACardPlayWithoutPlayerIsAllowedAndWithoutCardRefused)
{
    // The card would refuse, so a true result shows that the missing player settles the matter
    // before the card is asked.
    mPlayedCard->mPlayable = false;
    mEnvironment.setPlayer(nullptr);
    CommandObject_PlayCard withoutPlayer(&mEnvironment);
    EXPECT_TRUE(withoutPlayer.checkPreconditions(&mEnvironment));

    mEnvironment.setPlayer(mPlayer);
    // This card would answer true, so the refusal can only come from its deletion after the
    // command was built.
    auto* leaving = new PreconditionCard;
    leaving->addCardToGameForPlayer(&mGame, 1);
    mEnvironment.setOriginCard(leaving);
    CommandObject_PlayCard withoutCard(&mEnvironment);
    delete leaving;
    EXPECT_FALSE(withoutCard.checkPreconditions(&mEnvironment));
    EXPECT_EQ(mPlayedCard->mAsked, 0);
}

TEST_F(FlowCommandPreconditionTest, ACardPlayRefusesAMalformedDependentMark)
{
    CommandObject_PlayCard command(&mEnvironment);
    std::unique_ptr<ReturnValueMap> map = takeMap(command);
    // An integer takes the place of the boolean the check expects; 1 is not read as true but trips
    // the assertion.
    map->setIntegerValue(kDependentActionReturn, 1);
    // The command still reads the map it handed over.
    EXPECT_HV_ASSERT(command.checkPreconditions(&mEnvironment),
                     "!dependentValue || (dependentValue->getType() == kBooleanTypeID)");
}

// Three candidates are revealed; the targets keep some of them and the
// number of actions asks for some.
TEST_F(FlowCommandPreconditionTest, AMultiActionStartsOnlyWithEnoughValidTargets)
{
    struct StartCase {
        int32_t kept;
        int32_t numActions;
        const ValueData* validate;
        bool kindIsInteger;
        bool starts;
    };
    const ValueData noValidation = booleanValue(false);
    const ValueData validation = booleanValue(true);
    const ValueData textKind = stringValue("draw");
    const ValueData integerKind = integerValue(2);
    // With no validation value the count is checked: 2 kept of 3 fails, 2 of 2 passes. A false
    // value or a kind that is no integer skips the count, so 2 of 3 starts. Zero targets are
    // refused even when zero actions are asked for.
    const std::vector<StartCase> cases = {
        {2, 3, nullptr, true, false},   {2, 2, nullptr, true, true},    {3, 3, &validation, true, true},
        {2, 3, &noValidation, true, true}, {2, 3, nullptr, false, true}, {0, 0, nullptr, true, false},
    };
    for (const StartCase& start : cases) {
        SCOPED_TRACE(testing::Message() << start.kept << " of " << start.numActions);
        const std::unique_ptr<ValueData> targets = keepingFirst(start.kept);
        // The number is a rule, resolved when asked.
        const std::unique_ptr<ValueData> numActions = treeOf(integerValue(start.numActions));
        // Declared before the command so that it is destroyed after it.
        std::unique_ptr<ReturnValueMap> takenMap;
        CommandObject_MultiAction command(numActions.get(), &integerKind, targets.get(), nullptr, nullptr,
                                          start.validate, {}, &mEnvironment);
        if (!start.kindIsInteger) {
            // A kind that is no integer only comes with a stored map; the
            // command still reads the map it handed over.
            takenMap = takeMap(command);
            takenMap->setValue(kMultiActionCommandObjectReturn, textKind);
        }
        EXPECT_EQ(command.checkPreconditions(&mEnvironment), start.starts);
    }
}

TEST_F(FlowCommandPreconditionTest, AMultiActionWithoutTargetsCannotBeChecked)
{
    const ValueData number = integerValue(1);
    CommandObject_MultiAction command(&number, &number, nullptr, nullptr, nullptr, nullptr, {}, &mEnvironment);
    EXPECT_HV_ASSERT(command.checkPreconditions(&mEnvironment), "targets");
}
