/*
 * Plays cards through effect rules on a loopback match and requires the authority's and the
 * client's games to end alike. Small helpers build expression trees, which the fixture stores as
 * rule sets behind the play actions of freshly made card kinds. Each case then starts a new match,
 * sets up its board and lets a carrier's play node put the card into play separately in both
 * games. Only after the pending messages are delivered are the two games compared and the outcome
 * of the rule checked in each.
 */
#include "battlecards.h"
#include "common/command/commandobject.h"
#include "common/command/commandobject_playcard.h"
#include "common/game/gameturn.h"
#include "common/node/andexpression.h"
#include "common/node/nodetarget.h"
#include "common/property/actiondb.h"
#include "common/property/rulesetdb.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/evaluationstate.h"
#include "common/rules/rulesetdata.h"
#include "rules/command/controlchange.h"
#include "rules/node/gamepiles.h"
#include "rules/node/vxactionnode.h"
#include "rules/node/vxactionplaynode.h"
#include "rules/node/vxmacronode.h"
#include "rules/node/vxpilequerynode.h"
#include "rules/node/vxsetenvironmentnode.h"
#include "rules/property/vxaction.h"
#include "rules/state/allcomponentfactories.h"
#include "rules/state/vxactionplayedstate.h"
#include "testsupport/damagecarddefinition.h"
#include "testsupport/loopbackmatch.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/processstateguard.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/treevalue.h"
#include "testsupport/values.h"
#include "vxactionplayfixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kZapType = 20016;
constexpr int32_t kDoDamageKey = 20011;
constexpr int32_t kKineticDamage = 20002;
constexpr int32_t kDrawCardKey = 49;
constexpr int32_t kCreateTarget = 20266;
constexpr int32_t kTakeNodeTarget = 20271;
constexpr int32_t kTakeControlKey = 20013;
constexpr int32_t kThisLocationTarget = 20063;
constexpr int32_t kEnemyOfMacro = 4;
constexpr int32_t kSecondCardKey = 47;
// Used as a property of a pile query, with a rule set ID as its value, so the query filters cards
// by that rule as well as by plain properties.
constexpr int32_t kMacroRuleKey = 671;
constexpr int32_t kEnemyOfOriginRuleSetID = 8900;
// The first play action of the rule cards; each card has its own.
constexpr int32_t kFirstRuleActionID = 8800;

// An action node on the node target with one key.
std::unique_ptr<VXActionNode> actionNode(int32_t nodeTarget, int32_t key, const ValueData& value)
{
    auto node = std::make_unique<VXActionNode>();
    node->setNodeTarget(nodeTarget);
    // The key map owns a heap copy of the value, so callers may pass a temporary.
    node->getNodeKeyMap()[key] = std::make_unique<ValueData>(value);
    return node;
}

// Packs numbered parameters into one map value, the form in which the rules below hand several
// arguments to a single node key.
ValueData parameterMap(const std::vector<std::pair<int32_t, ValueData>>& entries)
{
    ValueData map;
    for (const auto& [key, value] : entries)
        map.setIntValueMapEntry(key, &value);
    return map;
}

// The rule set of the macro that matches a card whose controller is not the
// played card's.
void defineEnemyOfOrigin()
{
    auto* macro = new VXMacroNode;
    macro->setMacro(kEnemyOfMacro);
    // The macro compares the card being tested with this second card, which is given as a node
    // target and not as a fixed element ID, so one stored rule serves whichever card is played.
    macro->getNodeKeyMap()[kSecondCardKey] = std::make_unique<ValueData>(integerValue(kThisNodeTarget));
    auto* ruleSet = new RuleSetData;
    // The ID is set by hand because the ship query refers to this rule set by number. It must be
    // in the database before a rule using it is evaluated, which is why SetUp defines it.
    ruleSet->setRuleSetID(kEnemyOfOriginRuleSetID);
    ruleSet->setExpressionTree(macro);
    RuleSetDB::instance().addRuleSet(ruleSet);
}

// The rule that hits, for 2, the enemy ship with the highest hull among the
// cards at the played card's system.
std::unique_ptr<ExpressionTreeNode> hitHighestHullRule()
{
    // The rule has two halves that work through the environment: the left one chooses a card and
    // stores it as a target, the right one damages whatever target 1 then is. Swapping them would
    // aim the damage before a choice was made.
    auto choose = std::make_unique<VXSetEnvironmentNode>();
    VXPileQueryNode atSystem;
    atSystem.setPile(GamePiles::kOriginLocationPile);
    atSystem.setPropValue(Card::kCardTypeKey, integerValue(VXCard::kShipType));
    atSystem.setPropValue(kMacroRuleKey, integerValue(kEnemyOfOriginRuleSetID));
    const ValueData hull = integerValue(VXCard::kHullMaxKey);
    ValueData parameters;
    // Entry 0 is the query that gathers the candidates and entry 1 names the property they are
    // ranked by, here the maximum hull and not the current one.
    parameters.setIntValueMapEntry(0, treeValueOf(atSystem).get());
    parameters.setIntValueMapEntry(1, &hull);
    // Any first key outside the environment jobs builds the target.
    choose->getNodeKeyMap()[1] = std::make_unique<ValueData>(parameters);
    choose->setTargetPlayArea(1);
    auto rule = std::make_unique<AndExpression>();
    rule->setLHS(choose.release());
    // Must name the same target slot that the choosing node fills; parameter 1 is the amount of
    // damage, parameter 2 its kind.
    rule->setRHS(actionNode(kTarget1NodeTarget, kDoDamageKey,
                            parameterMap({{1, integerValue(2)}, {2, integerValue(kKineticDamage)}}))
                     .release());
    return rule;
}

// Seats 1 and 2 on the loopback with a carrier of seat 1 at its home system;
// the carrier's rule plays a card of seat 1's hand through the card-play
// state, as a play node does, on both seats.
class VXCardRuleLoopbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProcessStateGuard::keepRegistrations();
        registerAllComponentFactories();
        setTestNetworkDefaults();
        defineDamageCard();
        storeDefaultPlayAction();
        // The fixed kinds take the numbers 820 to 823; rule cards are numbered from 830 up, so the
        // two ranges stay apart.
        mNodeKind = storeBattleCard(1, 820, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
        mPlanetKind = storeBattleCard(1, 821, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                   {Card::kKeywordsKey, integerListValue({VXCard::kPlanetKeyword})}});
        mShipKind = storeBattleCard(1, 822, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}});
        mUnitKind = storeBattleCard(1, 823, {{Card::kCardTypeKey, integerValue(VXCard::kPersonaType)}});
        defineEnemyOfOrigin();
    }

    // A fresh match in its first turn, with the carrier at its home.
    LoopbackMatch& startMatch()
    {
        // Assigning the new match destroys the previous one, so element IDs and card pointers from
        // an earlier case must not be used after this call.
        mMatch = std::make_unique<LoopbackMatch>();
        mMatch->startTurn(1);
        const int32_t home = mMatch->addCard(1, mNodeKind, false);
        // Passing the home's element ID as the third argument places the ship there. Only its ID
        // is kept, because each seat has its own object for the same card.
        mCarrier = mMatch->addCard(1, mShipKind, home)->getElementID();
        return *mMatch;
    }

    // A card kind of the type whose one play action has the rule as its
    // effect.
    int32_t defineRuleCard(int32_t cardType, std::unique_ptr<ExpressionTreeNode> rule)
    {
        auto* ruleSet = new RuleSetData;
        ruleSet->setExpressionTree(rule.release());
        // The same rule set object goes to the database and, below, to the action, so it must not
        // be deleted here.
        RuleSetDB::instance().addRuleSet(ruleSet);
        auto* action = new VXAction;
        // Reads the counter before the card kind below increments it, so both numbers move
        // together: the first rule card gets action 8800 and kind 830, the second 8801 and 831.
        action->setActionID(kFirstRuleActionID + mRuleCards);
        action->setActionType(1);
        action->setDefaultAction(true);
        action->setRuleSet(ruleSet);
        ActionDB::instance().addToCache(action);
        return storeBattleCard(1, 830 + mRuleCards++, {{Card::kCardTypeKey, integerValue(cardType)},
                                           {FormatSpecificData::kPlayActionsKey,
                                            integerListValue({action->getActionID()})}});
    }

    // The carrier's play node plays the card on each seat, onto the target
    // unless that is 0, above a state that waits for the result.
    void playFromCarrier(int32_t cardID, int32_t targetID)
    {
        // The play is started locally in each game with the same IDs, so the two runs must reach
        // the same result on their own or through the messages delivered later.
        for (VXGame* game : {&mMatch->authority(), &mMatch->client()}) {
            EvaluationEnvironment environment;
            environment.setGame(game);
            environment.setPlayer(game->getPlayer(1));
            environment.setOriginCard(dynamic_cast<Card*>(game->getPlayElement(mCarrier)));
            environment.setTarget(game->getPlayElement(cardID));
            environment.setTarget2(targetID != 0 ? game->getPlayElement(targetID) : nullptr);
            // The node is evaluated as an effect, so it leaves a command in the environment, from
            // which the play is taken below.
            environment.setCurrentEvaluationState(kEvaluatingEffects);
            VXActionPlayNode node;
            node.setPlayAreaID(1);
            ValueData result;
            ASSERT_TRUE(node.evaluate(result, &environment));
            CommandObjectList effects;
            environment.getEffectCommandObjects(effects);
            // The list is emptied before the unique pointer takes the command over, so the
            // environment no longer refers to an object that is deleted at the end of the pass.
            environment.clearEffectCommandObjects();
            ASSERT_EQ(effects.size(), 1u);
            const std::unique_ptr<CommandObject> command(effects.front());
            auto* play = dynamic_cast<CommandObject_PlayCard*>(command.get());
            ASSERT_NE(play, nullptr);
            // The command itself is not executed. Its state to push is checked here, and its
            // return value map is moved onto the machine by hand.
            ASSERT_EQ(play->getStateToPush(), VXActionPlayedState::kClassID);
            StateMachine* machine = game->getCurrentTurn()->getCurrentStateMachine();
            // The order matters: the waiting state goes to the bottom, then the map with the
            // play's arguments, and last the state that consumes them. When the play is over, the
            // waiting state is on top again with the result map.
            machine->pushState(new PlayResultState(machine));
            machine->pushReturnValueMap(play->takeReturnValueMap());
            machine->pushState(new VXActionPlayedState(machine));
        }
    }

    // The game's card of the element id.
    static VXCard* cardOf(VXGame& game, int32_t elementID)
    {
        // Gives null if the element is not a VXCard, so callers should pass only IDs of cards that
        // exist in that game.
        return dynamic_cast<VXCard*>(game.getPlayElement(elementID));
    }

    // Declared before the match, so the directory exists first and is removed only after the match
    // is destroyed.
    TemporaryDataDirectory mData;
    std::unique_ptr<LoopbackMatch> mMatch;
    int32_t mNodeKind = 0;
    int32_t mPlanetKind = 0;
    int32_t mShipKind = 0;
    int32_t mUnitKind = 0;
    int32_t mCarrier = 0;
    // Runs on across the matches of one test, because the rule cards of earlier cases stay defined
    // and their numbers must not be reused.
    int32_t mRuleCards = 0;
};

// The cases share one set of definitions but each gets a fresh match, so a board left by one play
// cannot influence the next.
TEST_F(VXCardRuleLoopbackTest, RulePlaysLeaveBothSeatsAlike)
{
    struct Case
    {
        const char* name;
        // Sets the board up; answers the played card and its target.
        std::function<std::pair<int32_t, int32_t>()> prepare;
        // Runs once for the authority's game and once for the client's, so it must look its cards
        // up in the game it is given and must not change anything shared.
        std::function<void(VXGame&)> check;
    };
    // Filled by the prepare functions and read later by the checks, both of which capture them by
    // reference; they therefore live outside the loop over the cases.
    int32_t weak = 0;
    int32_t strong = 0;
    int32_t friendly = 0;
    int32_t planet = 0;
    std::vector<int32_t> deck;
    const Case cases[] = {
        {"hit the enemy ship with the highest hull at the system",
         [&] {
             const int32_t battle = mMatch->addCard(2, mNodeKind, false);
             weak = mMatch->addCard(2, mShipKind, battle)->getElementID();
             strong = mMatch->addCard(2, mShipKind, battle)->getElementID();
             friendly = mMatch->addCard(1, mShipKind, battle)->getElementID();
             // The friendly ship has the highest hull of all, 7, so it would be hit if the macro
             // did not filter out seat 1's cards. Of the enemies with 3 and 5, the one with 5 is
             // chosen.
             for (const auto& [ship, hull] : {std::pair{weak, 3}, {strong, 5}, {friendly, 7}}) {
                 mMatch->setProperty(ship, VXCard::kHullMaxKey, integerValue(hull));
                 // The choice reads the maximum hull and the check reads the current one, so both
                 // are set.
                 mMatch->setProperty(ship, VXCard::kHullCurrentKey, integerValue(hull));
             }
             const int32_t striker = mMatch->addCard(1, defineRuleCard(VXCard::kShipType, hitHighestHullRule()), true);
             return std::pair{striker, battle};
         },
         [&](VXGame& game) {
             // The strong ship drops from 5 to 3 by the 2 damage, while the weak one keeps its 3;
             // a hit on the weak ship would leave 1.
             EXPECT_EQ(cardOf(game, strong)->getIntegerProperty(VXCard::kHullCurrentKey), 3);
             EXPECT_EQ(cardOf(game, weak)->getIntegerProperty(VXCard::kHullCurrentKey), 3);
             EXPECT_EQ(cardOf(game, friendly)->getIntegerProperty(VXCard::kHullCurrentKey), 7);
         }},
        {"create a unit in the hand",
         [&] {
             auto rule = actionNode(kCreateTarget, 0,
                                    parameterMap({{0, integerValue(kThisLocationTarget)},
                                                  {1, integerValue(mUnitKind)},
                                                  {3, booleanValue(true)}}));
             return std::pair{mMatch->addCard(1, defineRuleCard(kZapType, std::move(rule)), true), 0};
         },
         [&](VXGame& game) {
             CardList hand;
             game.getPlayer(1)->getPlayArea()->getHand()->collectAllCards(hand);
             // A single card also shows that the played card has left the hand; the archetype
             // check below tells that the remaining one is the created unit.
             ASSERT_EQ(hand.size(), 1u);
             EXPECT_EQ(hand.front()->getArchetypeID(), mUnitKind);
             EXPECT_EQ(hand.front()->getPlayerID(), 1);
         }},
        {"take a planet",
         [&] {
             planet = mMatch->addCard(2, mPlanetKind, false);
             auto rule = actionNode(kTakeNodeTarget, kTakeControlKey,
                                    parameterMap({{0, integerValue(kThisNodeTarget)},
                                                  {1, integerValue(kThisLocationTarget)}}));
             return std::pair{mMatch->addCard(1, defineRuleCard(VXCard::kShipType, std::move(rule)), true), planet};
         },
         [&](VXGame& game) {
             EXPECT_EQ(realControllerOf(*cardOf(game, planet)), 1);
             EXPECT_EQ(cardOf(game, planet)->getControllerPlayerID(), 1);
             // Taking control changes the controller only: the planet still belongs to seat 2.
             EXPECT_EQ(cardOf(game, planet)->getPlayerID(), 2);
         }},
        {"draw two",
         [&] {
             deck.clear();
             for (int copy = 0; copy < 3; ++copy) {
                 const int32_t card = mMatch->addCard(1, mUnitKind, true);
                 // The cards are moved directly in both games, in the same order, so that the two
                 // draw decks match before the play begins.
                 for (VXGame* game : {&mMatch->authority(), &mMatch->client()})
                     cardOf(*game, card)->moveTo(game->getPlayer(1)->getPlayArea()->getDrawDeck(),
                                                 kPlayAreaContainmentType);
                 deck.push_back(card);
             }
             auto rule = actionNode(kThisNodeTarget, kDrawCardKey, integerValue(2));
             return std::pair{mMatch->addCard(1, defineRuleCard(kZapType, std::move(rule)), true), 0};
         },
         [&](VXGame& game) {
             CardList hand;
             game.getPlayer(1)->getPlayArea()->getHand()->collectAllCards(hand);
             CardList left;
             game.getPlayer(1)->getPlayArea()->getDrawDeck()->collectAllCards(left);
             // Two of the three deck cards are drawn and one is left; the played card does not
             // count, as it is no longer in the hand.
             EXPECT_EQ(hand.size(), 2u);
             EXPECT_EQ(left.size(), 1u);
         }},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        LoopbackMatch& match = startMatch();
        const auto [cardID, targetID] = entry.prepare();
        playFromCarrier(cardID, targetID);
        // The games are comparable only once every queued message has arrived, so a failed
        // delivery ends the test here.
        ASSERT_TRUE(match.deliverAll());
        EXPECT_EQ(match.firstDifference(), "");
        for (VXGame* game : {&match.authority(), &match.client()}) {
            SCOPED_TRACE(game->getGameID());
            StateMachine* machine = game->getCurrentTurn()->getCurrentStateMachine();
            // Just the waiting state and one result map may remain; more would mean that the play
            // had not finished or had left something behind on the machine.
            ASSERT_EQ(machine->getStateCount(), 1u);
            ASSERT_EQ(machine->getReturnValueMapCount(), 1u);
            // Popping hands the map over to the caller, so the unique pointer frees it.
            const std::unique_ptr<ReturnValueMap> result(machine->popReturnValueMap());
            EXPECT_TRUE(result->getBooleanValue(kResultReturn));
            machine->popState();
            entry.check(*game);
        }
    }
}

} // namespace
