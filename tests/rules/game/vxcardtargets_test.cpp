/*
 * Checks which targets a card accepts and which of its actions it offers at a given moment. The
 * fixture seats one player with 5 life, puts two ships on the board and stores two target checks
 * that pass the first ship alone. The tests then build cards with chosen properties, pass them the
 * shared environment and compare the targets or the playable and unplayable lists. The environment
 * carries state between calls, such as the current action, the chosen targets and the testing
 * flag, so its settings are part of each case.
 */
#include "common/property/rulesetdb.h"
#include "common/rules/environmentkey.h"
#include "common/state/playsinglecardstate.h"
#include "common/state/statemachine.h"
#include "common/rules/rulesetdata.h"
#include "testsupport/assertions.h"
#include "testsupport/testnodes.h"
#include "vxcardfixture.h"

#include <string>

// A precondition that holds only for the origin it expects in key 56 (none:
// without the key) and notes whether it was asked as a window for one card
// asks.
class OriginPrecondition : public ExpressionTreeNode
{
public:
    explicit OriginPrecondition(int32_t expectedOrigin) : mExpectedOrigin(expectedOrigin) {}

    // A missing key counts as origin 0, so a node that expects 0 passes when no origin is named.
    // The return value says that the evaluation worked; the verdict is in result.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        const int32_t origin = environment->hasKey(kOriginObjectKey) ? environment->getInt(kOriginObjectKey) : 0;
        // Written anew at each evaluation, so it tells of the last one. It stays false when the
        // check is not evaluated at all.
        mAskedForOneCard = environment->getPlayabilityCheck() && environment->getIgnorePhase()
                           && !environment->getRequireInPlay();
        result.setBoolean(origin == mExpectedOrigin);
        return true;
    }

    int32_t mExpectedOrigin;
    bool mAskedForOneCard = false;
};

// A window for one card, opened by the test without a card to play.
class OpenOneCardWindow : public PlaySingleCardState
{
public:
    using PlaySingleCardState::PlaySingleCardState;
    bool enterState() override { return true; }
};

// One seat with 5 life, two ships on the board, and the designation and
// specialty checks accepting only the first ship.
class VXCardTargetsTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        mPlayer = addPlayer();
        mPlayer->getHolderCard()->setProperty(VXCard::kLifeKey, integerValue(5));
        const int32_t ship = define(1, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}});
        mFirst = addNode(1, ship);
        mSecond = addNode(1, ship);
        // Each check gets a tree of its own, though both pass the same single ship. A card held to
        // either of them is left with the first ship.
        for (int32_t checkID : {9001, 9002})
            addAction(checkID)->setTargetRuleSet(storedTree(new FilterTestNode({mFirst})));
        mEnvironment.setPlayer(mPlayer);
        // getValidTargets asserts when no action is current, so the play action is set for every
        // test.
        mEnvironment.setCurrentAction(mPlayAction);
    }

    // Wraps the tree in a rule set, registers that with RuleSetDB and hands it back for an action
    // to point to. Callers may keep their pointer to the tree and read from it after the
    // evaluation, as the effects test does with its counter.
    static RuleSetData* storedTree(ExpressionTreeNode* tree)
    {
        auto* ruleSet = new RuleSetData;
        ruleSet->setExpressionTree(tree);
        RuleSetDB::instance().addRuleSet(ruleSet);
        return ruleSet;
    }

    // Puts a persona card with the given properties into play for player 1. The number must differ
    // between units of one test, since set 1 and the number identify the definition.
    VXCard* unit(int32_t number, std::vector<std::pair<int32_t, ValueData>> properties)
    {
        properties.emplace_back(Card::kCardTypeKey, integerValue(VXCard::kPersonaType));
        auto archetype = std::make_unique<VXArchetype>();
        auto data = std::make_unique<FormatSpecificData>();
        data->setProperty(Archetype::kSetKey, integerValue(1));
        data->setProperty(Archetype::kCardNumberKey, integerValue(number));
        for (const auto& [key, value] : properties)
            data->setProperty(key, value);
        archetype->setFormatSpecificData(std::move(data));
        // The id is computed after the data is handed over, because the set and the card number
        // are stored there.
        archetype->computeArchetypeID();
        EXPECT_TRUE(ArchetypeDB::instance().addToCache(archetype.get()));
        // The cache was given the bare pointer, so the unique_ptr lets go of the definition here;
        // otherwise it would be deleted on return while the cache still refers to it.
        return addCard(1, archetype.release()->getArchetypeID());
    }

    VXPlayer* mPlayer = nullptr;
    VXCard* mFirst = nullptr;
    VXCard* mSecond = nullptr;
};

TEST_F(VXCardTargetsTest, DesignationAndSpecialtyChecksNarrowTheMainPlayAction)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, ValueData>> properties;
        bool checked;
    };
    // Keyword 20065 calls for one check and specialty 20007 for the other. Specialty 20005 calls
    // for none, so a specialty alone is not enough.
    const std::vector<Case> cases = {
        {"designation", {{Card::kKeywordsKey, integerListValue({20065})}}, true},
        {"specialty", {{VXCard::kSpecialtyKey, integerValue(20007)}}, true},
        {"invalid specialty", {{VXCard::kSpecialtyKey, integerValue(20005)}}, false},
        {"neither", {}, false},
    };
    int32_t number = 10;
    for (const Case& entry : cases) {
        VXCard* card = unit(number++, entry.properties);
        CardList targets;
        ASSERT_TRUE(card->getValidTargets(targets, &mEnvironment)) << entry.name;
        // A checked card is left with exactly one target, the first ship. For an unchecked one the
        // number must be anything but one.
        EXPECT_EQ(targets.size() == 1, entry.checked) << entry.name;
        mEnvironment.setTarget1CardList({mSecond});
        EXPECT_EQ(card->isActionPlayable(mPlayAction, &mEnvironment, true), !entry.checked) << entry.name;
        mEnvironment.setTarget1CardList({mFirst});
        EXPECT_TRUE(card->isActionPlayable(mPlayAction, &mEnvironment, true)) << entry.name;
        // Cleared so that the next card's targets are gathered without a target already chosen.
        mEnvironment.setTarget1CardList({});
    }
    mEnvironment.setCurrentAction(nullptr);
    CardList targets;
    EXPECT_HV_ASSERT(mFirst->getValidTargets(targets, &mEnvironment), "currentAction");
}

TEST_F(VXCardTargetsTest, ADraggedCardNamesTheTargetsOfItsPlayAction)
{
    VXCard* designated = unit(10, {{Card::kKeywordsKey, integerListValue({20065})}});
    mEnvironment.setTarget1CardList({mFirst});
    IntegerList dropTargets;
    ASSERT_TRUE(designated->getValidTargetsFroDragWithEnv(dropTargets, mPlayer, &mEnvironment));
    EXPECT_EQ(dropTargets, IntegerList{mFirst->getElementID()});

    // A price of 6 life is more than the seat's 5. The card cannot be played, so dragging it
    // offers no target even though one is set in the environment.
    VXCard* costly = unit(11, {{VXCard::kLifeKey, integerValue(6)}});
    dropTargets.clear();
    EXPECT_FALSE(costly->getValidTargetsFroDragWithEnv(dropTargets, mPlayer, &mEnvironment));
    EXPECT_TRUE(dropTargets.empty());
}

TEST_F(VXCardTargetsTest, EffectsRunWhateverThePhase)
{
    auto* effect = ConstantTestNode::boolean(true);
    VXAction* action = addAction(800);
    action->setPhase(20031);
    action->setRuleSet(storedTree(effect));
    EXPECT_TRUE(mFirst->getCardActionEffects(action, &mEnvironment));
    // Exactly one evaluation: the effect must run, and must not run twice.
    EXPECT_EQ(effect->mEvaluations, 1);
    action->setRuleSet(storedTree(ConstantTestNode::failing()));
    EXPECT_FALSE(mFirst->getCardActionEffects(action, &mEnvironment));
}

TEST_F(VXCardTargetsTest, AQueuedActionIsAvailableWhateverItsCosts)
{
    VXCard* costly = unit(10, {{VXCard::kLifeKey, integerValue(6)}});
    // The same card with 6 life to pay would not be playable by its costs. The queued entry lists
    // it anyway, even with no environment given.
    costly->addQueuedAction(Card::kDefaultPlayActionID, costly->getElementID());
    VXCard::ActionSources playable;
    VXCard::ActionSources unplayable;
    ASSERT_TRUE(costly->getAvailableActions(playable, unplayable, nullptr));
    EXPECT_EQ(playable, (VXCard::ActionSources{{mPlayAction, costly->getElementID()}}));
    EXPECT_TRUE(unplayable.empty());
}

// The actions a card in play offers now: playable when valid, unplayable
// when not; those of another phase are left out, except in a window for one
// card, which judges every action by its validity alone.
TEST_F(VXCardTargetsTest, AvailableActionsSortByBasicPreconditionsAndValidity)
{
    constexpr int32_t kPhase = 20030;
    // The turn stands at event 5 while the actions carry event 1, and they are offered all the
    // same.
    constexpr int32_t kEveryEvent = 1;
    mGame.getCurrentTurn()->setPhase(kPhase);
    mGame.getCurrentTurn()->setCurrentEvent(5);
    // Number 0 makes an action that is not registered with the fixture. The test has to own it,
    // hence the unique_ptr below.
    const auto offered = [&](int32_t actionID, int32_t phase) {
        VXAction* action = actionID == 0 ? new VXAction : addAction(actionID);
        action->setPhase(phase);
        action->setEvent(kEveryEvent);
        return action;
    };
    // An automatic action appears in neither list, neither here nor in the window for one card.
    VXAction* automatic = offered(701, kPhase);
    automatic->setAutomatic(true);
    const std::unique_ptr<VXAction> unnumbered(offered(0, kPhase));
    VXAction* otherPhase = offered(702, kPhase + 1);
    auto* otherPhaseCheck = new OriginPrecondition(0);
    otherPhase->setTargetRuleSet(storedTree(otherPhaseCheck));
    VXAction* affordable = offered(703, kPhase);
    // Phase 27 does not count as another phase here: the action is judged in phase 20030 and ends
    // up unplayable for its cost of 6 life against 5.
    VXAction* unaffordable = offered(704, 27);
    unaffordable->setTechCost(VXAction::kLifeTech, 6);
    VXAction* lent = offered(705, kPhase);
    lent->setTargetRuleSet(storedTree(new OriginPrecondition(mSecond->getElementID())));
    for (VXAction* action : {automatic, unnumbered.get(), otherPhase, affordable, unaffordable})
        mFirst->installAction(5, kPhase, mFirst, action, mFirst->getElementID());
    // Lent by the second ship: its precondition holds only if the environment names that ship as
    // the origin, so it turns up playable only when the origin given here is passed on.
    mFirst->installAction(5, kPhase, mFirst, lent, mSecond->getElementID());

    // Both lists keep the order in which the actions were installed, so a change to that order
    // changes the expectation.
    const VXCard::ActionSources expectedPlayable = {{affordable, mFirst->getElementID()},
                                                    {lent, mSecond->getElementID()}};
    const VXCard::ActionSources expectedUnplayable = {{unnumbered.get(), mFirst->getElementID()},
                                                      {unaffordable, mFirst->getElementID()}};
    // Set to false beforehand so that the check after the call can tell whether the flag was
    // restored.
    mEnvironment.setTestingPreconditions(false);
    VXCard::ActionSources playable;
    VXCard::ActionSources unplayable;
    ASSERT_TRUE(mFirst->getAvailableActions(playable, unplayable, &mEnvironment));
    EXPECT_EQ(playable, expectedPlayable);
    EXPECT_EQ(unplayable, expectedUnplayable);
    EXPECT_FALSE(otherPhaseCheck->mAskedForOneCard);
    EXPECT_FALSE(mEnvironment.getTestingPreconditions()) << "the caller's flag is put back";

    // In a window for one card the other phase's action is judged too, and
    // so is the card's play action, which in play it otherwise cannot use.
    StateMachine* machine = mGame.getCurrentTurn()->createStateMachine();
    machine->pushState(new OpenOneCardWindow(machine));
    // Both lists are reused, so they are emptied before the second question.
    playable.clear();
    unplayable.clear();
    ASSERT_TRUE(mFirst->getAvailableActions(playable, unplayable, &mEnvironment));
    EXPECT_TRUE(otherPhaseCheck->mAskedForOneCard);
    // The action of the other phase moves to the front because it was installed first; the card's
    // own play action comes after the installed ones.
    EXPECT_EQ(playable, (VXCard::ActionSources{{otherPhase, mFirst->getElementID()},
                                               {affordable, mFirst->getElementID()},
                                               {lent, mSecond->getElementID()},
                                               {mPlayAction, mFirst->getElementID()}}));
    EXPECT_EQ(unplayable, expectedUnplayable);
}
