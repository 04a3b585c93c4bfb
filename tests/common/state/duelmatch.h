#pragma once

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/playarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/messages/messagedb.h"
#include "common/node/actionnode.h"
#include "common/node/eplayarea.h"
#include "common/node/nodetarget.h"
#include "common/node/targetquerynode.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/property/rulesetdb.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/rulesetdata.h"
#include "common/state/playcardstate.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "testsupport/logdirectory.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/playerareasturn.h"
#include "testsupport/propertymatchinggame.h"
#include "testsupport/testfactories.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A small two-player card game on the generic engine. Spells carry charges
// as tokens; units lie in play on the board and take damage as tokens; a
// card's kind is a property of its own.
namespace duel {

constexpr int32_t kMainPhase = 20031;
// The event id that matches every event.
constexpr int32_t kAnyEvent = 1;

constexpr int32_t kChargeProperty = 9501;
constexpr int32_t kDamageProperty = 9502;
constexpr int32_t kShieldProperty = 9503;
constexpr int32_t kKindProperty = 9504;

constexpr int32_t kSpellKind = 1;
constexpr int32_t kUnitKind = 2;
constexpr int32_t kTrickKind = 3;

// The actions of the cards.
constexpr int32_t kBoltActionID = 9311;
constexpr int32_t kWardActionID = 9312;

constexpr int32_t kBoltCost = 2;
constexpr int32_t kBoltDamage = 3;
constexpr int32_t kStartingCharges = 5;

// The main phase of a turn. The turn's play areas are the players' areas,
// with their piles, and the board, where the cards in play lie.
class Turn : public PlayerAreasTurn
{
public:
    explicit Turn(PlayArea* board) : mBoard(board) {}

    int32_t getCurrentBroadPhaseID() const override { return kMainPhase; }
    bool getPlayAreas(PlayAreaList& playAreas) override
    {
        PlayerAreasTurn::getPlayAreas(playAreas);
        playAreas.push_back(mBoard);
        return true;
    }

private:
    PlayArea* mBoard;
};

// The game's rule for card actions: only the card's owner plays them, and
// only while the action's precondition (its target rule, which may ask the
// player for a target) holds.
class DuelCard : public Card
{
public:
    bool isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag) override
    {
        const Player* actor = environment->getPlayer();
        if (!actor || actor->getPlayerID() != getPlayerID())
            return false;
        RuleSetData* precondition = action->getTargetRuleSet();
        if (!precondition)
            return true;
        ValueData result;
        return precondition->evaluate(result, environment) && !(result.isBooleanValue() && !result.getValueAsBoolean());
    }
};

// The match. Cards match a query when their property equals its value; a
// player's abilities answer whatever is going on, so a player can respond
// while one of his cards may use its ability now. Unlike the rule tests'
// game, the states of the machine answer what the play in progress has
// chosen.
class Match : public PropertyMatchingGame
{
public:
    GameTurn* createGameTurn() override { return new Turn(getBoard()); }

    // An element of the match, made on first use.
    PlayArea* getBoard()
    {
        if (!mBoard) {
            mBoard = new PlayArea;
            mBoard->addToGame(this);
        }
        return mBoard;
    }

    bool updateHintsForPlayer(Player* player) override
    {
        Game::updateHintsForPlayer(player);
        CardList cards;
        CardList ready;
        collectAllCards(cards);
        checkInstalledActions(player->getPlayerID(), kMainPhase, kAnyEvent, ready, cards, this, false);
        return !ready.empty();
    }

    int32_t getCurrentActionCardID() override { return Game::getCurrentActionCardID(); }
    int32_t getWhatCardSelected() override { return Game::getWhatCardSelected(); }
    int32_t getWhatCardSelectedWithText(int32_t text) override { return Game::getWhatCardSelectedWithText(text); }
    int32_t getWhatCardSelected2() override { return Game::getWhatCardSelected2(); }
    int32_t getWhatCardSelected2WithText(int32_t text) override { return Game::getWhatCardSelected2WithText(text); }

private:
    PlayArea* mBoard = nullptr;
};

// The main phase at the bottom of the turn's stack. Its environment lets the
// rules ask the players for their choices; entering it opens the active
// player's play window, and the phase is over once the window has closed.
class MainPhaseState : public StateMachineState
{
public:
    // A state to be read back.
    MainPhaseState() = default;
    explicit MainPhaseState(StateMachine* machine) : StateMachineState(machine)
    {
        setStateName("MainPhaseState");
        setPhaseName("Main");
        setPhaseDialogText("Play cards, then press Done.");
        setButton1Text("done");
        setWaitDialogText("Waiting for %1 to play.");
    }

    bool enterState() override
    {
        createEnvironment();
        mEnvironment->setWithEnterState(true);
        return mMachine->pushState(new PlayCardState(mMachine));
    }
    bool restoreState() override
    {
        mOver = true;
        return true;
    }

    bool isOver() const { return mOver; }

private:
    bool mOver = false;
};

// Rule data of the match's cards, kept by the stores.

inline ValueData tokens(int32_t propertyKey, int32_t count)
{
    ValueData map;
    map.setType(kIntValueMapTypeID);
    map.getValueAsIntValueMap()[propertyKey] = std::make_unique<ValueData>(integerValue(count));
    return map;
}

inline Action* newAction(int32_t actionID)
{
    auto* action = new Action;
    action->setActionID(actionID);
    action->setPhase(kMainPhase);
    ActionDB::instance().addToCache(action);
    return action;
}

inline RuleSetData* storedRuleSet(ExpressionTreeNode* tree)
{
    auto* ruleSet = new RuleSetData;
    ruleSet->setExpressionTree(tree);
    RuleSetDB::instance().addRuleSet(ruleSet);
    return ruleSet;
}

// The definition of card 1000000 + number, kept by the store, with the
// play actions.
inline const Archetype* defineCard(int32_t cardNumber, const std::string& title, const ActionList& playActions)
{
    auto definition = std::make_unique<Archetype>();
    auto data = std::make_unique<FormatSpecificData>();
    data->setProperty(Archetype::kSetKey, integerValue(1));
    data->setProperty(Archetype::kCardNumberKey, integerValue(cardNumber));
    data->setProperty(Archetype::kTitleKey, stringValue(title));
    for (Action* action : playActions)
        data->addPlayAction(action);
    definition->setFormatSpecificData(std::move(data));
    definition->computeArchetypeID();
    EXPECT_TRUE(ArchetypeDB::instance().addToCache(definition.get()));
    return definition.release();
}

// Bolt: a spell whose target is a unit in play; playing it uses up
// charges of the Bolt and deals damage to the target.
inline Action* boltAction()
{
    auto* target = new TargetQueryNode;
    target->setPile(kTargetPlayArea);
    target->setPropValue(kKindProperty, integerValue(kUnitKind));
    auto* cost = new ActionNode;
    cost->setNodeTarget(kThisNodeTarget);
    cost->setNodeValue(ActionNode::kRemoveTokenKeyword, tokens(kChargeProperty, kBoltCost));
    auto* effect = new ActionNode;
    effect->setNodeTarget(kTarget1NodeTarget);
    effect->setNodeValue(ActionNode::kAddTokenKeyword, tokens(kDamageProperty, kBoltDamage));
    Action* action = newAction(kBoltActionID);
    action->setTargetRuleSet(storedRuleSet(target));
    action->setCostRuleSet(storedRuleSet(cost));
    action->setRuleSet(storedRuleSet(effect));
    return action;
}

// Ward: a trick in play whose ability, usable while the Ward has no
// shield, shields it.
inline Action* wardAction()
{
    auto* unshielded = new TargetQueryNode;
    unshielded->setPile(kThisPlayArea);
    unshielded->setPropValue(kShieldProperty, integerValue(0));
    auto* effect = new ActionNode;
    effect->setNodeTarget(kThisNodeTarget);
    effect->setNodeValue(ActionNode::kAddTokenKeyword, tokens(kShieldProperty, 1));
    Action* action = newAction(kWardActionID);
    action->setEvent(kAnyEvent);
    action->setTargetRuleSet(storedRuleSet(unshielded));
    action->setRuleSet(storedRuleSet(effect));
    return action;
}

// A set-up match of two seated players, Ann (player 1, the local player and
// the active one) and Bo (player 2), run as a standalone game, in which this
// side is the authority. Ann holds a Bolt, which deals damage to a unit for
// charges; Bo has two units in play and a Ward.
class DuelTest : public ::testing::Test
{
protected:
    static constexpr int32_t kAnnAccount = 501;
    static constexpr int32_t kBoAccount = 502;

    void SetUp() override
    {
        registerTestFactories();
        setTestNetworkDefaults();
        AccountRegistry::instance()->findOrCreate(kAnnAccount)->setName("Ann");
        AccountRegistry::instance()->findOrCreate(kBoAccount)->setName("Bo");
        mGame.setPlayerCount(2);
        mGame.setOrderedAccountIDs({kAnnAccount, kBoAccount});
        mGame.setPlayerOrderData({1, 2});
        mGame.setServerMode(true);
        mGame.setStandaloneGame(true);
        ASSERT_TRUE(mGame.setup(7));
        ASSERT_TRUE(mGame.advanceTurn());
        mAnn = mGame.getPlayer(1);
        mBo = mGame.getPlayer(2);
        mGame.getCurrentTurn()->setActivePlayer(mAnn);
        mMachine = mGame.getCurrentTurn()->getCurrentStateMachine();

        dealCards();
        mMain = new MainPhaseState(mMachine);
        ASSERT_TRUE(mMachine->pushState(mMain));
        mGame.generalLog(true);
    }

    void TearDown() override
    {
        AccountRegistry::instance()->remove(kAnnAccount);
        AccountRegistry::instance()->remove(kBoAccount);
        ArchetypeDB::destroyInstance();
        ActionDB::destroyInstance();
        RuleSetDB::destroyInstance();
        MessageDB::destroyInstance();
    }

    void dealCards()
    {
        mBolt = addCard(mAnn, defineCard(1, "Bolt", {boltAction()}), kSpellKind);
        mBolt->setProperty(kChargeProperty, integerValue(kStartingCharges));
        mBolt->moveTo(mAnn->getPlayArea()->getHand(), kPlayAreaContainmentType);
        const Archetype* grunt = defineCard(2, "Grunt", {});
        for (Card*& unit : mUnits) {
            unit = addCard(mBo, grunt, kUnitKind);
            putInPlay(unit);
        }
        Action* ward = wardAction();
        mWard = addCard(mBo, defineCard(3, "Ward", {}), kTrickKind);
        putInPlay(mWard);
        mWard->installAction(kAnyEvent, kMainPhase, mWard, ward, mWard->getElementID());
        ASSERT_TRUE(mGame.addInstalledActionsFromCard(mWard));
    }

    // A card of the player, bound to the definition, of the kind.
    DuelCard* addCard(Player* player, const Archetype* definition, int32_t kind)
    {
        auto* card = new DuelCard;
        card->addCardToGameForPlayer(&mGame, player->getPlayerID());
        card->setArchetypeID(definition->getArchetypeID());
        card->setProperty(kKindProperty, integerValue(kind));
        return card;
    }

    void putInPlay(Card* card)
    {
        card->moveTo(mGame.getBoard(), kPlayAreaContainmentType);
        card->setInPlay(true);
    }

    int32_t property(const PlayElement* element, int32_t key) const
    {
        ValueData value;
        return element->getProperty(key, value) && value.isIntegerValue() ? value.getValueAsInteger() : 0;
    }


    template <class State>
    State* currentStateAs() const
    {
        return dynamic_cast<State*>(mMachine->getCurrentState());
    }

    int32_t activePlayerID() const
    {
        const Player* active = mGame.getCurrentTurn()->getActivePlayer();
        return active ? active->getPlayerID() : 0;
    }

    TemporaryLogDirectory mLogs;
    Match mGame;
    Player* mAnn = nullptr;
    Player* mBo = nullptr;
    StateMachine* mMachine = nullptr;
    MainPhaseState* mMain = nullptr;
    Card* mBolt = nullptr;
    Card* mUnits[2] = {nullptr, nullptr};
    Card* mWard = nullptr;
};

} // namespace duel
