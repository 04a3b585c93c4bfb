/*
 * Evaluates small VXActionNode trees and inspects the commands they leave as effects. The helper
 * node builds a tree from a node target, a key and a value, run evaluates it against the shared
 * mEnvironment, and takeEffects hands over the commands, whose own environment environmentOf
 * exposes. With a target such as 2 the key chooses the command; with the targets 20266 to 20276
 * the target chooses a handler and the value is a map of numbered parameters. Environment and
 * effects are shared within a test, so each step collects its effects before the next one builds
 * more.
 */
#include "common/command/commandobject_drawcard.h"
#include "common/command/commandresult.h"
#include "common/node/actionnode.h"
#include "common/property/archetypedb.h"
#include "common/rules/evaluationstate.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "rules/command/damagecard.h"
#include "rules/command/vxcommandobject_addkeyword.h"
#include "rules/command/vxcommandobject_begindamage.h"
#include "rules/command/vxcommandobject_changeturn.h"
#include "rules/command/vxcommandobject_emitsound.h"
#include "rules/command/vxcommandobject_infobox.h"
#include "rules/command/vxcommandobject_setaimode.h"
#include "rules/command/vxcommandobject_setpatrolpath.h"
#include "rules/command/vxcommandobject_setwarstate.h"
#include "rules/command/vxcommandobject_skipbattlerounds.h"
#include "rules/command/vxcommandobject_createcard.h"
#include "rules/command/vxcommandobject_changesystemtype.h"
#include "rules/command/vxcommandobject_generatedestiny.h"
#include "rules/command/vxcommandobject_joinfleet.h"
#include "rules/command/vxcommandobject_showcardeffect.h"
#include "rules/command/vxcommandobject_takecontrol.h"
#include "rules/command/vxcommandobject_takeownership.h"
#include "rules/command/vxcommandobject_createqueuedcommand.h"
#include "rules/command/vxcommandobject_createtravelgroupcard.h"
#include "rules/command/vxcommandobject_destroy.h"
#include "rules/command/vxcommandobject_losegame.h"
#include "rules/command/vxcommandobject_modifyproperty.h"
#include "rules/command/vxcommandobject_switchjumplane.h"
#include "rules/command/vxcommandobject_voterdrag.h"
#include "rules/command/vxcommandobject_waitfor.h"
#include "rules/node/vxactionnode.h"
#include "rules/node/vxpilequerynode.h"
#include "rules/node/vxvaluenode.h"
#include "testsupport/assertions.h"
#include "testsupport/damagecarddefinition.h"
#include "testsupport/treevalue.h"
#include "testsupport/values.h"
#include "vxnodefixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class VXActionNodeTest : public VXNodeBoardTest
{
protected:
    void SetUp() override
    {
        VXNodeBoardTest::SetUp();
        placeGalaxyAndBlackHole();
        // Seat 1 acts, mUnit is the origin card and mShip the target. The expectations below count
        // on these three, so a test that changes one for a step must set it again before a step
        // that needs it.
        mEnvironment.setPlayer(mSeat1);
        mEnvironment.setOriginCard(mUnit);
        mEnvironment.setTarget(mShip);
        mEnvironment.setCurrentEvaluationState(kEvaluatingEffects);
    }

    // A node of the target with one entry.
    static std::unique_ptr<VXActionNode> node(int32_t nodeTarget, int32_t key, const ValueData& value)
    {
        // The key map owns its values, so the entry is a copy of the argument and one ValueData
        // can serve several nodes.
        auto action = std::make_unique<VXActionNode>();
        action->setNodeTarget(nodeTarget);
        action->getNodeKeyMap()[key] = std::make_unique<ValueData>(value);
        return action;
    }
    // The keys are the parameter numbers of a handler. A caller may leave a gap, as the create
    // test does when it gives 0, 1, 3 and 4 but no owner under 2.
    static ValueData parameterMap(std::vector<std::pair<int32_t, ValueData>> entries)
    {
        ValueData map;
        for (const auto& [key, value] : entries)
            map.setIntValueMapEntry(key, &value);
        return map;
    }
    // Besides handing back the outcome, checks that the result value agrees with it and that the
    // environment's depth is 0 again, so a nested evaluation that was not unwound fails in the
    // step that caused it.
    bool run(VXActionNode& action)
    {
        ValueData result;
        const bool outcome = action.evaluate(result, &mEnvironment);
        EXPECT_EQ(result.getValueAsBoolean(), outcome);
        EXPECT_EQ(mEnvironment.getDepth(), 0);
        return outcome;
    }
};

TEST_F(VXActionNodeTest, GalaxyAndLocationTargets)
{
    // An empty key map builds nothing and keeps the target.
    VXActionNode empty;
    empty.setNodeTarget(20057);
    EXPECT_FALSE(run(empty));
    EXPECT_EQ(mEnvironment.getTarget(), mShip);
    EXPECT_TRUE(takeEffects().empty());

    // Effects at the origin's location act on the location.
    auto atLocation = node(20063, 20012, booleanValue(true));
    EXPECT_TRUE(run(*atLocation));
    // The node's change of target does not reach the caller: mEnvironment still has mShip, while
    // the command carries an environment of its own that names mNode.
    EXPECT_EQ(mEnvironment.getTarget(), mShip);
    Commands effects = takeEffects();
    ASSERT_EQ(effects.size(), 1u);
    EvaluationEnvironment destroying;
    environmentOf(*effects[0], destroying);
    EXPECT_EQ(destroying.getTarget(), mNode);

    // A forced node forces the effects a game target builds.
    mEnvironment.setForce(false);
    auto forced = node(20057, 20012, booleanValue(true));
    forced->setForce(true);
    EXPECT_TRUE(run(*forced));
    effects = takeEffects();
    ASSERT_EQ(effects.size(), 1u);
    // Force was switched off in mEnvironment, so the true found here can only come from the node.
    EvaluationEnvironment forcing;
    environmentOf(*effects[0], forcing);
    EXPECT_EQ(forcing.getTarget(), mGalaxy);
    EXPECT_TRUE(forcing.getForce());

    // An origin card that is no game card.
    startGeneralLog();
    mEnvironment.enableDebugging();
    auto* plain = new Card;
    plain->addCardToGameForPlayer(&mGame, 1);
    mEnvironment.setOriginCard(plain);
    // The same node succeeded above. With a plain card as origin it finds no location, so it
    // returns false and builds nothing instead of falling back on the target mShip.
    EXPECT_FALSE(run(*atLocation));
    EXPECT_NE(takeGeneralLog().find("couldn't get originCard!"), std::string::npos);
    EXPECT_TRUE(takeEffects().empty());
}

TEST_F(VXActionNodeTest, ActionKeysBuildTheirCommands)
{
    // Key 76 marks the target while the rule is evaluated; undoing the
    // destruction leaves the mark.
    auto remove = node(2, 76, booleanValue(true));
    EXPECT_FALSE(mShip->hasKeyword(20150));
    EXPECT_TRUE(run(*remove));
    EXPECT_TRUE(mShip->hasKeyword(20150));
    Commands effects = takeEffects();
    ASSERT_EQ(effects.size(), 1u);
    ASSERT_NE(dynamic_cast<VXCommandObject_Destroy*>(effects[0].get()), nullptr);
    EXPECT_TRUE(effects[0]->undoCommand());
    EXPECT_TRUE(mShip->hasKeyword(20150));

    // A draw whose number is text draws nothing.
    auto draw = node(2, 49, stringValue("three"));
    EXPECT_TRUE(run(*draw));
    // The unusable number does not suppress the command: one draw is still built, with 0 as its
    // number, and the evaluation counts as successful.
    effects = takeEffects();
    ASSERT_EQ(effects.size(), 1u);
    auto* drawing = dynamic_cast<CommandObject_DrawCard*>(effects[0].get());
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->getNumberToDraw(), 0);
    EXPECT_EQ(drawing->getCardSource(), 6);
    // A draw aimed at a player's card is that player's; at any other card
    // the acting player draws.
    for (const auto& [target, drawer] : {std::pair<Card*, Player*>{mSeat2->getHolderCard(), mSeat2},
                                         std::pair<Card*, Player*>{mShip, mSeat1}}) {
        // Element IDs tell the two passes apart in a failure message.
        SCOPED_TRACE(target->getElementID());
        mEnvironment.setTarget(target);
        auto twoCards = node(2, 49, integerValue(2));
        EXPECT_TRUE(run(*twoCards));
        effects = takeEffects();
        ASSERT_EQ(effects.size(), 1u);
        auto* drawn = dynamic_cast<CommandObject_DrawCard*>(effects[0].get());
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->getPlayer(), drawer);
        EXPECT_EQ(drawn->getNumberToDraw(), 2);
        EXPECT_EQ(drawn->getDrawPosition(), 1);
        EXPECT_EQ(drawn->getDisposition(), 1);
    }
    // The loop moved the target, and the loss and modifier nodes below are meant for mShip again.
    mEnvironment.setTarget(mShip);

    // A loss whose type is text keeps the default type.
    const int32_t defaultLoss = VXCommandObject_LoseGame(&mEnvironment).getLossType();
    // Clears whatever building that command may have left, so the counts of one below include just
    // the nodes' own effects.
    takeEffects();
    for (const auto& [value, lossType] : {std::pair{stringValue("badly"), defaultLoss}, std::pair{integerValue(3), 3}}) {
        auto lose = node(2, 20022, value);
        EXPECT_TRUE(run(*lose));
        effects = takeEffects();
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(static_cast<VXCommandObject_LoseGame*>(effects[0].get())->getLossType(), lossType);
    }

    // A modifier with a plain value; a map of three entries is a rule-data error.
    VXAction* modifying = addAction(30017);
    modifying->setValue4(kStaticAttributeModifierType);
    mEnvironment.setCurrentAction(modifying);
    auto modify = node(2, 17, integerValue(2));
    modify->setPropertyKey(VXCard::kInfluenceKey);
    EXPECT_TRUE(run(*modify));
    effects = takeEffects();
    ASSERT_EQ(effects.size(), 1u);
    auto* plainModifier = dynamic_cast<VXCommandObject_ModifyProperty*>(effects[0].get());
    ASSERT_NE(plainModifier, nullptr);
    // Values are compared by their text, so a difference in type shows as well as one in number;
    // the absent second value must read like an empty ValueData.
    EXPECT_EQ(plainModifier->getValue().toString(), integerValue(2).toString());
    EXPECT_EQ(plainModifier->getMappedMod().toString(), ValueData().toString()) << "no second value";
    // A map of two entries gives the value and the holder the modifier is mapped to.
    const int32_t holder = mSeat2->getHolderCard()->getElementID();
    auto mapped = node(2, 17, parameterMap({{1, integerValue(3)}, {2, integerValue(holder)}}));
    mapped->setPropertyKey(VXCard::kInfluenceKey);
    EXPECT_TRUE(run(*mapped));
    effects = takeEffects();
    ASSERT_EQ(effects.size(), 1u);
    auto* modifier = dynamic_cast<VXCommandObject_ModifyProperty*>(effects[0].get());
    ASSERT_NE(modifier, nullptr);
    EXPECT_EQ(modifier->getValue().getValueAsInteger(), 3);
    EXPECT_EQ(modifier->getMappedMod().getValueAsInteger(), holder);
    // The size must be exactly two. Entries 1 and 2 are well formed here, but the third makes the
    // map ambiguous, and the assertion stops the rule before a command is left behind.
    auto broken = node(2, 17, parameterMap({{1, integerValue(1)}, {2, integerValue(2)}, {3, integerValue(3)}}));
    EXPECT_HV_ASSERT(run(*broken), "intValueMap->size() == 2");
    EXPECT_TRUE(takeEffects().empty());
}

// Each game key builds its own command, set up from the key's value.
TEST_F(VXActionNodeTest, EachGameKeyBuildsItsCommand)
{
    using Detail = std::function<std::string(CommandObject&)>;
    // For commands that take nothing from the value but the request itself; its empty text matches
    // the empty expectation in their rows.
    const Detail none = [](CommandObject&) { return std::string(); };
    // A patrol path is a list of element IDs, so the two nodes are named by ID and not by pointer.
    const ValueData path = integerListValue({mNode->getElementID(), mOtherNode->getElementID()});
    const ValueData rounds = integerListValue({1, 3});
    const ValueData box = parameterMap({{1, stringValue("Look out")}});
    // Each detail casts to the class its row names without checking, so a new row must keep
    // className and the cast in step. Flags go through to_string and therefore read "1" rather
    // than "true".
    const struct {
        int32_t key;
        ValueData value;
        const char* className;
        Detail detail;
        std::string expected;
    } cases[] = {
        {5, integerValue(20085), "VXCommandObject_AddKeyword",
         [](CommandObject& c) { return static_cast<VXCommandObject_AddKeyword&>(c).getKeyword().toString(); },
         integerValue(20085).toString()},
        {20001, integerValue(20103), "VXCommandObject_EmitSound",
         [](CommandObject& c) { return std::to_string(static_cast<VXCommandObject_EmitSound&>(c).getSoundID()); },
         "20103"},
        {20008, integerValue(1), "VXCommandObject_SetWarState",
         [](CommandObject& c) { return std::to_string(static_cast<VXCommandObject_SetWarState&>(c).isAtWar()); },
         "1"},
        {20014, booleanValue(true), "VXCommandObject_Withdraw", none, ""},
        {20015, booleanValue(true), "VXCommandObject_EnterBattle", none, ""},
        {20016, booleanValue(true), "VXCommandObject_GiveEdge", none, ""},
        {20019, booleanValue(true), "VXCommandObject_ReverseDirection", none, ""},
        {20023, box, "VXCommandObject_InfoBox",
         [](CommandObject& c) { return static_cast<VXCommandObject_InfoBox&>(c).getValue().toString(); },
         box.toString()},
        {20025, booleanValue(true), "VXCommandObject_ShowObject", none, ""},
        {20026, integerValue(7), "VXCommandObject_ChangeTurn",
         [](CommandObject& c) { return std::to_string(static_cast<VXCommandObject_ChangeTurn&>(c).getTurnNumber()); },
         "7"},
        {20027, booleanValue(true), "VXCommandObject_JoinAllFleets", none, ""},
        {20028, integerValue(1), "VXCommandObject_SetAIMode",
         [](CommandObject& c) { return std::to_string(static_cast<VXCommandObject_SetAIMode&>(c).getAIMode()); },
         "1"},
        {20029, path, "VXCommandObject_SetPatrolPath",
         [](CommandObject& c) { return static_cast<VXCommandObject_SetPatrolPath&>(c).getPatrolPath().toString(); },
         path.toString()},
        {20030, booleanValue(true), "VXCommandObject_EndPatrol", none, ""},
        {24042, rounds, "VXCommandObject_SkipBattleRounds",
         [](CommandObject& c) { return static_cast<VXCommandObject_SkipBattleRounds&>(c).getRoundData().toString(); },
         rounds.toString()},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.key);
        auto action = node(2, entry.key, entry.value);
        EXPECT_TRUE(run(*action));
        Commands effects = takeEffects();
        ASSERT_EQ(effects.size(), 1u);
        // The class name is checked before the detail, so a wrong command is reported by name
        // ahead of any odd value.
        EXPECT_EQ(effects[0]->getClassName(), entry.className);
        EXPECT_EQ(entry.detail(*effects[0]), entry.expected);
    }
}

// DoDamage: amount and type, the source a node target names in place of
// the origin card, and the flag that leaves out the pauses, which must be a
// boolean.
TEST_F(VXActionNodeTest, DamageTakesItsSourceAndPauseFlag)
{
    // The command refers to a damage card in the game, and its definition has to exist before the
    // first damage node is evaluated.
    defineDamageCard();
    // The amount a rule reads from the origin card when the effect is built.
    VXValueNode originsInfluence;
    // Node target 1 is the origin card, so this reads the influence of mUnit and not of mShip, the
    // target being damaged.
    originsInfluence.setNodeTarget(1);
    originsInfluence.setProperty(VXCard::kInfluenceKey);
    const std::unique_ptr<ValueData> influence = treeValueOf(originsInfluence);
    // Set after the value node was wrapped, so the expected 6 can only be found if the amount is
    // worked out when the effect is built.
    mUnit->setProperty(VXCard::kInfluenceKey, integerValue(6));
    // Parameter 1 is the amount, 2 the type, 3 the source and 4 the flag. Without 3 the source is
    // the origin card mUnit, and without 4 the pauses stay; the second row gives 20057 and true,
    // so the galaxy is the source and isNoPauses holds.
    const struct {
        const char* name;
        std::vector<std::pair<int32_t, ValueData>> parameters;
        const Card* source;
        bool noPauses;
        int32_t amount, type;
    } cases[] = {
        {"amount and type", {{1, integerValue(2)}, {2, integerValue(3)}}, mUnit, false, 2, 3},
        {"the galaxy's, without pauses",
         {{1, integerValue(2)}, {2, integerValue(3)}, {3, integerValue(20057)}, {4, booleanValue(true)}},
         mGalaxy,
         true, 2, 3},
        // Evaluated as the effect is built; a type that is no number is 0.
        {"an amount of the rule's, a type of text", {{1, ValueData(*influence)}, {2, stringValue("beam")}}, mUnit,
         false, 6, 0},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        auto damage = node(2, 20011, parameterMap(entry.parameters));
        EXPECT_TRUE(run(*damage));
        Commands effects = takeEffects();
        ASSERT_EQ(effects.size(), 1u);
        auto* beginning = dynamic_cast<VXCommandObject_BeginDamage*>(effects[0].get());
        ASSERT_NE(beginning, nullptr);
        EXPECT_EQ(beginning->isNoPauses(), entry.noPauses);
        // Amount, type, source and target are not in the command itself but on the damage card it
        // names; source and target are kept there as element IDs.
        const auto* damageCard = dynamic_cast<Card*>(mGame.getPlayElement(beginning->getDamageCardID()));
        ASSERT_NE(damageCard, nullptr);
        EXPECT_EQ(damageCard->getIntegerProperty(damagecard::kAmountKey), entry.amount);
        EXPECT_EQ(damageCard->getIntegerProperty(damagecard::kTypeKey), entry.type);
        EXPECT_EQ(damageCard->getIntegerProperty(damagecard::kSourceKey), entry.source->getElementID());
        EXPECT_EQ(damageCard->getIntegerProperty(damagecard::kTargetKey), mShip->getElementID());
    }
    // An integer 1 is not taken for true. The flag's type is asserted, unlike the damage type,
    // where a text is accepted and becomes 0.
    auto notAFlag =
        node(2, 20011, parameterMap({{1, integerValue(2)}, {2, integerValue(3)}, {4, integerValue(1)}}));
    EXPECT_HV_ASSERT(run(*notAFlag), "mTypeID == kBooleanTypeID");
    EXPECT_TRUE(takeEffects().empty());
}

// Key 20024 builds the tutorial's wait with its map; any other value stops
// the rule as it is built.
TEST_F(VXActionNodeTest, AWaitIsBuiltWithItsMap)
{
    // The two entries have no special role in this test; the map must reach the command unchanged.
    const ValueData wanted = parameterMap({{0, integerValue(4)}, {1, integerValue(7)}});
    auto wait = node(2, 20024, wanted);
    EXPECT_TRUE(run(*wait));
    Commands effects = takeEffects();
    ASSERT_EQ(effects.size(), 1u);
    auto* waiting = dynamic_cast<VXCommandObject_WaitFor*>(effects[0].get());
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->getValue().toString(), wanted.toString());

    auto notAMap = node(2, 20024, integerValue(4));
    ValueData result;
    // Evaluated directly, because run's checks on result and depth concern an evaluation that
    // comes to its end.
    EXPECT_HV_ASSERT(notAMap->evaluate(result, &mEnvironment), "this->mValue.isIntValueMapValue()");
    EXPECT_TRUE(takeEffects().empty());
}

// A key the game leaves alone is built as the engine builds it.
TEST_F(VXActionNodeTest, OtherKeysAreTheEngines)
{
    // Serves as the yardstick: nothing about key 20009 is fixed here except that both node classes
    // give the same outcome and the same commands.
    ActionNode engine;
    engine.setNodeTarget(2);
    engine.getNodeKeyMap()[20009] = std::make_unique<ValueData>(integerValue(1));
    ValueData result;
    const bool engineOutcome = engine.evaluate(result, &mEnvironment);
    // Taken before the game's node is evaluated, or the engine's commands would be counted among
    // the game's.
    Commands engineEffects = takeEffects();
    auto game = node(2, 20009, integerValue(1));
    ValueData gameResult;
    EXPECT_EQ(game->evaluate(gameResult, &mEnvironment), engineOutcome);
    Commands effects = takeEffects();
    // A fatal check, since the loop below indexes both lists by the length of the first.
    ASSERT_EQ(effects.size(), engineEffects.size());
    for (size_t index = 0; index < effects.size(); ++index)
        EXPECT_EQ(effects[index]->getClassID(), engineEffects[index]->getClassID());
}

// The create target hands its archetype on as it is: an archetype map picks
// the first stored archetype that has its values. A card for the hand or the
// draw deck (the hand when both are asked) comes without events.
TEST_F(VXActionNodeTest, CreateGoesToTheHandWithoutEvents)
{
    // Two archetypes differ in title, so the last case shows that the map is matched by its value:
    // a search that ignored the title could come back with Lancer.
    const int32_t scout = define(2, 12, {{Card::kTitleKey, stringValue("Scout")}});
    define(2, 11, {{Card::kTitleKey, stringValue("Lancer")}});
    // The archetype map is looked up among the stored archetypes, so both new definitions are
    // saved before any node is evaluated.
    ASSERT_TRUE(ArchetypeDB::instance().save());
    PlayElement* hand = mSeat1->getPlayArea()->getHand();
    PlayElement* deck = mSeat1->getPlayArea()->getDrawDeck();
    // The second case sets both flags and must end in the hand, so the hand flag outranks the deck
    // flag.
    const struct {
        bool toHand;
        bool toDeck;
        ValueData archetype;
        int32_t created;
        PlayElement* pile;
    } cases[] = {
        {true, false, integerValue(mPlainType), mPlainType, hand},
        {true, true, integerValue(mPlainType), mPlainType, hand},
        {false, true, integerValue(mPlainType), mPlainType, deck},
        {true, false, parameterMap({{Card::kTitleKey, stringValue("Scout")}}), scout, hand},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.archetype.toString() + (test.toHand ? ", to the hand" : "") +
                     (test.toDeck ? ", to the deck" : ""));
        // Parameter 0 names the origin's location, yet the pile wins: with a flag set, the
        // command's target is the hand or the deck and not mNode.
        auto create = node(20266, 0,
                           parameterMap({{0, integerValue(20063)},
                                         {1, test.archetype},
                                         {3, booleanValue(test.toHand)},
                                         {4, booleanValue(test.toDeck)}}));
        EXPECT_TRUE(run(*create));
        Commands effects = takeEffects();
        ASSERT_EQ(effects.size(), 1u);
        auto* card = dynamic_cast<VXCommandObject_CreateCard*>(effects[0].get());
        ASSERT_NE(card, nullptr);
        // Both the event and the event before it are 0 here, in contrast to 20122 for a card
        // created at a location.
        EXPECT_EQ(card->getEmittedEvent(), 0);
        EXPECT_EQ(card->getEmittedPreEvent(), 0);
        EvaluationEnvironment creating;
        environmentOf(*card, creating);
        EXPECT_EQ(creating.getTarget(), test.pile);
        EXPECT_EQ(creating.getPlayer(), mSeat1);
        // The test has not executed the command, yet its card can already be looked up in the game
        // by the ID the command carries.
        auto* made = dynamic_cast<VXCard*>(mGame.getPlayElement(card->getNewCardID()));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getArchetypeID(), test.created);
    }
}

TEST_F(VXActionNodeTest, CreateWithoutFlagsGoesToTheLocationForTheChosenOwner)
{
    // Parameter 2 chooses the macro target, a card of seat 2.
    VXPileQueryNode macroTarget;
    macroTarget.setPile(VXPileQueryNode::kMacroTargetPile);
    const std::unique_ptr<ValueData> chosenOwner = treeValueOf(macroTarget);
    // The macro target is found through this key in the environment, so it must hold a card ID
    // before the owner in parameter 2 is worked out.
    mEnvironment.setInt(kMacroTargetKey, mHand2a->getElementID());
    mUnit->setProperty(VXCard::kControllerKey, integerValue(holderID(2)));
    // The rows rise in precedence. With no origin card the acting seat 1 gets the card; mUnit's
    // controller, seat 2, overrides that; and in the last row the chosen owner, seat 2, overrides
    // seat 1, which controls mShip.
    const struct {
        const char* name;
        VXCard* origin;
        bool ownerChosen;
        Player* player;
    } cases[] = {
        {"no origin card", nullptr, false, mSeat1},
        {"an origin card seat 2 controls", mUnit, false, mSeat2},
        {"an owner chosen over the origin's controller", mShip, true, mSeat2},
    };
    // Makes the last row telling: were the chosen owner ignored, the card would go to seat 1.
    mShip->setProperty(VXCard::kControllerKey, integerValue(holderID(1)));
    // Without an origin card of its own the rule asks the turn for the card
    // being played: none.
    StateMachine* machine = mGame.getCurrentTurn()->createStateMachine();
    machine->pushState(new StateMachineState(machine));
    startGeneralLog();
    mEnvironment.enableDebugging();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        mEnvironment.setOriginCard(test.origin);
        // Removes the ID stored by the previous row, so the check at the end of the loop cannot
        // pass on a stale one.
        mEnvironment.removeKey(VXCommandObject_CreateCard::kNewCardKey);
        std::vector<std::pair<int32_t, ValueData>> entries = {{0, integerValue(20057)},
                                                              {1, integerValue(mPlainType)}};
        if (test.ownerChosen)
            entries.emplace_back(2, *chosenOwner);
        auto create = node(20266, 0, parameterMap(entries));
        EXPECT_TRUE(run(*create));
        // The message must appear for the row that chooses an owner and be absent from the others,
        // so a default owner is not reported as a choice.
        EXPECT_EQ(takeGeneralLog().find("found non-default owner: ") != std::string::npos, test.ownerChosen);
        Commands effects = takeEffects();
        ASSERT_EQ(effects.size(), 1u);
        auto* card = dynamic_cast<VXCommandObject_CreateCard*>(effects[0].get());
        ASSERT_NE(card, nullptr);
        // With neither flag set, parameter 0 decides: 20057 is the galaxy, and the card is created
        // there with its event.
        EXPECT_EQ(card->getTarget(), mGalaxy);
        EXPECT_EQ(card->getEmittedEvent(), 20122);
        EvaluationEnvironment creating;
        environmentOf(*card, creating);
        EXPECT_EQ(creating.getPlayer(), test.player);
        const PlayElement* made = mGame.getPlayElement(card->getNewCardID());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getPlayerID(), test.player->getPlayerID());
        // Later nodes of the action find the new card under the key.
        EXPECT_EQ(mEnvironment.getInt(VXCommandObject_CreateCard::kNewCardKey), card->getNewCardID());
    }
}

TEST_F(VXActionNodeTest, ParameterHandlers)
{
    // Taking under another key builds nothing.
    auto take = node(20271, 20014, parameterMap({{0, integerValue(2)}, {1, integerValue(2)}}));
    EXPECT_TRUE(run(*take));
    EXPECT_TRUE(takeEffects().empty());

    // A queued card play of card 7 on 9.
    VXCard* played = addCard(1, mPlainType);
    // Handlers turn a text into an element ID through the game options. "seat" stands for mUnit in
    // the rest of this test, both as the card whose owner gives the order and as an argument.
    mGame.setGameOption("seat", mUnit->getElementID());
    auto order = node(20273, 0,
                      parameterMap({{0, stringValue("seat")},
                                    {1, integerValue(20023)},
                                    {2, parameterMap({{0, integerValue(played->getElementID())}, {1, integerValue(9)}})}}));
    EXPECT_TRUE(run(*order));
    Commands effects = takeEffects();
    ASSERT_EQ(effects.size(), 1u);
    auto* queued = dynamic_cast<VXCommandObject_CreateQueuedCommand*>(effects[0].get());
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->getQueuedClassID(), 20023);
    const int32_t cardID = played->getElementID();
    // Order class 20023 gets a fixed layout. Argument 0, the card, appears under 1 and 7 and
    // argument 1, the 9, under 3; the card's default action fills 2 and its archetype 5, while 4
    // and 6 stay 0.
    EXPECT_EQ(queued->getParameters().getValueAsIntIntMap(),
              (IntIntMap{{1, cardID}, {2, played->getDefaultAction()->getActionID()}, {3, 9}, {4, 0},
                         {5, mPlainType}, {6, 0}, {7, cardID}}));

    // Another order class keeps the arguments under their keys plus one.
    auto production = node(20273, 0,
                           parameterMap({{0, stringValue("seat")},
                                         {1, integerValue(20021)},
                                         {2, parameterMap({{0, integerValue(4)}, {1, stringValue("seat")}})}}));
    EXPECT_TRUE(run(*production));
    effects = takeEffects();
    ASSERT_EQ(effects.size(), 1u);
    // Argument 0 moves to key 1 with its 4, and argument 1 moves to key 2. Its text "seat" is
    // replaced by mUnit's element ID, so the command holds integers only.
    EXPECT_EQ(static_cast<VXCommandObject_CreateQueuedCommand*>(effects[0].get())->getParameters().getValueAsIntIntMap(),
              (IntIntMap{{1, 4}, {2, mUnit->getElementID()}}));

    // Names the game does not know switch the lane between nodes 0 and 0.
    auto lane = node(20276, 0, parameterMap({{0, stringValue("nowhere")}, {1, stringValue("elsewhere")}}));
    EXPECT_TRUE(run(*lane));
    effects = takeEffects();
    ASSERT_EQ(effects.size(), 1u);
    auto* switching = dynamic_cast<VXCommandObject_SwitchJumpLane*>(effects[0].get());
    ASSERT_NE(switching, nullptr);
    EXPECT_EQ(switching->getNodeA(), 0);
    EXPECT_EQ(switching->getNodeB(), 0);

    // An entity given as an integer is dragged as it is, by the owner of
    // the named card.
    auto drag = node(20274, 0,
                     parameterMap({{0, stringValue("seat")}, {1, integerValue(42)}, {2, integerValue(1)}, {3, integerValue(2)}}));
    EXPECT_TRUE(run(*drag));
    effects = takeEffects();
    ASSERT_EQ(effects.size(), 1u);
    auto* dragging = dynamic_cast<VXCommandObject_VoterDrag*>(effects[0].get());
    ASSERT_NE(dragging, nullptr);
    // The integer 42 is not looked up, although no element was made for it here. The player comes
    // from parameter 0: "seat" is mUnit, which belongs to player 1.
    EXPECT_EQ(dragging->getEntityID(), 42);
    EXPECT_EQ(dragging->getFromCategory(), 1);
    EXPECT_EQ(dragging->getToCategory(), 2);
    EXPECT_EQ(dragging->getPlayerID(), 1);

    // So is a travel group, made for the owner of the named card between the
    // named nodes.
    mGame.setGameOption("from", mNode->getElementID());
    mGame.setGameOption("to", mOtherNode->getElementID());
    // Parameter 1 is the exception among the texts: "group" is the name for the result and is
    // passed on as text instead of being resolved to an ID.
    auto group = node(20275, 0,
                      parameterMap({{0, stringValue("seat")}, {1, stringValue("group")}, {2, stringValue("from")},
                                    {3, stringValue("to")}, {4, integerValue(3)}, {5, integerValue(2)}}));
    EXPECT_TRUE(run(*group));
    effects = takeEffects();
    ASSERT_EQ(effects.size(), 1u);
    auto* creating = dynamic_cast<VXCommandObject_CreateTravelGroupCard*>(effects[0].get());
    ASSERT_NE(creating, nullptr);
    EXPECT_EQ(creating->getPlayerID(), 1);
    EXPECT_EQ(creating->getOriginID(), mNode->getElementID());
    EXPECT_EQ(creating->getDestinationID(), mOtherNode->getElementID());
    EXPECT_EQ(creating->getResultName(), "group");
    EXPECT_EQ(creating->getDistance(), 3);
    EXPECT_EQ(creating->getJumpFactor(), 2);

    // A handler without a parameter map is a rule-data error, and so is one
    // without any entry.
    auto missing = node(20276, 0, integerValue(1));
    EXPECT_HV_ASSERT(run(*missing), "value->isIntValueMapValue()");
    // An empty key map is harmless for an ordinary target such as 20057, which just returns false,
    // but a handler needs its entry and asserts.
    VXActionNode empty;
    empty.setNodeTarget(20276);
    EXPECT_HV_ASSERT(run(empty), "value");
    EXPECT_TRUE(takeEffects().empty());
}

// The handlers of destiny, system type, mapped modifiers, card effects,
// taking and fleets: each prepares its command's environment and fields
// from its parameters.
TEST_F(VXActionNodeTest, TheOtherParameterHandlersPrepareTheirCommands)
{
    constexpr int32_t kOrigin = 1;
    constexpr int32_t kTarget1 = 2;
    constexpr int32_t kOriginLocation = 20063;
    // The node and the ship get different controllers, so a player found in a command shows which
    // of the two cards the handler asked.
    mNode->setProperty(VXCard::kControllerKey, integerValue(holderID(1)));
    mShip->setProperty(VXCard::kControllerKey, integerValue(holderID(2)));
    // Runs the handler and hands back its one command and that command's
    // environment.
    std::unique_ptr<EvaluationEnvironment> built;
    const auto one = [&](VXActionNode& handler) -> std::unique_ptr<CommandObject> {
        EXPECT_TRUE(run(handler));
        Commands effects = takeEffects();
        // A fatal assertion needs a function without a return value, so the failure is added by
        // hand and null is returned. The callers' casts then also give null and stop at their own
        // ASSERT_NE.
        if (effects.size() != 1u) {
            ADD_FAILURE() << effects.size() << " commands";
            return nullptr;
        }
        built = std::make_unique<EvaluationEnvironment>();
        // Must be read before the command is moved out of the vector on the way back.
        environmentOf(*effects[0], *built);
        return std::move(effects[0]);
    };

    // Destiny at the node for its controller, or for the controller of the
    // card parameter 2 names.
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named);
        // Parameter 0 is the place and 1 the amount. Without 2 the node's controller, seat 1, is
        // the player; with 2 naming mShip it is seat 2, while the origin card stays mNode in both
        // passes.
        std::vector<std::pair<int32_t, ValueData>> parameters{{0, integerValue(kOriginLocation)}, {1, integerValue(4)}};
        if (named)
            parameters.emplace_back(2, integerValue(kTarget1));
        auto destiny = node(20267, 0, parameterMap(parameters));
        const auto command = one(*destiny);
        auto* generating = dynamic_cast<VXCommandObject_GenerateDestiny*>(command.get());
        ASSERT_NE(generating, nullptr);
        EXPECT_EQ(generating->getAmount(), 4);
        EXPECT_EQ(built->getOriginCard(), mNode);
        EXPECT_EQ(built->getPlayer(), named ? mSeat2 : mSeat1);
    }

    auto systemType = node(20268, 0, parameterMap({{0, integerValue(kOriginLocation)}, {1, integerValue(555)}}));
    auto command = one(*systemType);
    auto* changing = dynamic_cast<VXCommandObject_ChangeSystemType*>(command.get());
    ASSERT_NE(changing, nullptr);
    EXPECT_EQ(changing->getNodeID(), mNode->getElementID());
    // The archetype is kept as a value and not turned into an integer, so it is compared by its
    // text.
    EXPECT_EQ(changing->getArchetype().toString(), integerValue(555).toString());

    VXAction* modifying = addAction(30018);
    modifying->setValue4(kStaticAttributeModifierType);
    mEnvironment.setCurrentAction(modifying);
    // Like a two-entry map under key 17, this gives a value and a mapped element, but parameter 0
    // names the target first, so value and element stand under 1 and 2 behind it.
    auto mapped = node(20269, 0,
                       parameterMap({{0, integerValue(kTarget1)}, {1, integerValue(3)},
                                     {2, integerValue(mNode->getElementID())}}));
    mapped->setPropertyKey(VXCard::kInfluenceKey);
    command = one(*mapped);
    auto* modify = dynamic_cast<VXCommandObject_ModifyProperty*>(command.get());
    ASSERT_NE(modify, nullptr);
    EXPECT_EQ(built->getTarget(), mShip);
    EXPECT_EQ(modify->getPropertyKey(), VXCard::kInfluenceKey);
    EXPECT_EQ(modify->getValue().toString(), integerValue(3).toString());
    // The ID in parameter 2 is the second value of the modifier; the command's target remains
    // mShip from parameter 0.
    EXPECT_EQ(modify->getMappedMod().toString(), integerValue(mNode->getElementID()).toString());

    // The effect is shown from parameter 0 on parameter 1, quickly or not.
    for (const bool quick : {true, false}) {
        SCOPED_TRACE(quick);
        auto effect = node(20270, 0,
                           parameterMap({{0, integerValue(kOrigin)}, {1, integerValue(kTarget1)}, {2, booleanValue(quick)}}));
        command = one(*effect);
        auto* showing = dynamic_cast<VXCommandObject_ShowCardEffect*>(command.get());
        ASSERT_NE(showing, nullptr);
        EXPECT_EQ(showing->isQuickShow(), quick);
        // Parameter 0 becomes the origin card and 1 the target, which here are the same cards that
        // mEnvironment started with.
        EXPECT_EQ(built->getOriginCard(), mUnit);
        EXPECT_EQ(built->getTarget(), mShip);
    }

    // Control or ownership of parameter 1's element for the owner of
    // parameter 0's.
    for (const auto& [key, className] : {std::pair{20013, "VXCommandObject_TakeControl"},
                                         std::pair{20018, "VXCommandObject_TakeOwnership"}}) {
        SCOPED_TRACE(key);
        auto take = node(20271, key, parameterMap({{0, integerValue(kTarget1)}, {1, integerValue(kOriginLocation)}}));
        command = one(*take);
        // Fatal, because the class name is read through the pointer on the next line and one
        // returns null after a failure.
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getClassName(), className);
        // mShip from parameter 0 is controlled by seat 2, so seat 2 takes the node even though
        // seat 1 is acting.
        EXPECT_EQ(built->getPlayer(), mSeat2);
        EXPECT_EQ(built->getTarget(), mNode);
    }

    // The named unit joins the fleet of the other named card.
    const int32_t fleetID = mGame.addEnittyToNewFleet(mShip, mOtherNode, 2, true);
    mShip->setProperty(VXCard::kFleetKey, integerValue(fleetID));
    mGame.setGameOption("joiner", mUnit->getElementID());
    mGame.setGameOption("fleet holder", mShip->getElementID());
    auto join = node(20272, 0, parameterMap({{0, stringValue("joiner")}, {1, stringValue("fleet holder")}}));
    command = one(*join);
    ASSERT_NE(dynamic_cast<VXCommandObject_JoinFleet*>(command.get()), nullptr);
    EXPECT_EQ(built->getOriginCard(), mUnit);
    ASSERT_NE(built->getTarget(), nullptr);
    // The target is the fleet and not the ship that was named: "fleet holder" leads to mShip, and
    // the ship's fleet key leads on to fleetID.
    EXPECT_EQ(built->getTarget()->getElementID(), fleetID);

    // A card effect's flag that is no boolean is a rule-data error.
    auto notAFlag =
        node(20270, 0, parameterMap({{0, integerValue(kOrigin)}, {1, integerValue(kTarget1)}, {2, integerValue(1)}}));
    // As with the pause flag for damage, an integer 1 does not pass for a boolean; the rule stops
    // and leaves no command.
    EXPECT_HV_ASSERT(run(*notAFlag), "finder->second->isBooleanValue()");
    EXPECT_TRUE(takeEffects().empty());
}

} // namespace
