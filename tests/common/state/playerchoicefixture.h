#pragma once

#include "common/all/componentfactory.h"
#include "common/game/card.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/node/expressiontreenode.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "testsupport/logdirectory.h"
#include "testsupport/playerareasturn.h"
#include "testsupport/propertymatchinggame.h"
#include "testsupport/temporaryworkingdirectory.h"
#include "testsupport/testfactories.h"
#include "testsupport/treevalue.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A rule of the choice tests: it notes who acts, who is selected, the target
// and the custom number of each evaluation, and answers the integer property
// of the target card whose key its value 1 holds (nothing for 0).
class NotingTestNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 19961;
    static constexpr int32_t kPropertyKey = 1;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "NotingTestNode"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        const Player* actor = environment->getPlayer();
        const Player* selected = environment->getSelectedPlayer();
        const PlayElement* target = environment->getTarget();
        sNotes.push_back("actor " + std::to_string(actor ? actor->getPlayerID() : 0) + " selected " +
                         std::to_string(selected ? selected->getPlayerID() : 0) + " target " +
                         std::to_string(target ? target->getElementID() : 0) + " number " +
                         std::to_string(environment->getCustomNumber()));
        const ValueData* key = getNodeValue(kPropertyKey);
        auto* card = dynamic_cast<Card*>(environment->getTarget());
        if (key && card) {
            if (const int32_t value = card->getAttributeValue(key->getValueAsInteger(), environment))
                result.setInteger(value);
        }
        return true;
    }

    static std::unique_ptr<ValueData> tree(int32_t propertyKey = 0)
    {
        NotingTestNode node;
        if (propertyKey != 0)
            node.setNodeValue(kPropertyKey, integerValue(propertyKey));
        return treeValueOf(node);
    }

    static inline std::vector<std::string> sNotes;
};

// The bottom of the stack: it keeps an environment for the states above and
// notes when it is uncovered.
class ChoiceBottomState : public StateMachineState
{
public:
    static constexpr int32_t kClassID = 19962;

    ChoiceBottomState() { setStateName("ChoiceBottomState"); }
    explicit ChoiceBottomState(StateMachine* machine) : StateMachineState(machine)
    {
        setStateName("ChoiceBottomState");
    }

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "ChoiceBottomState"; }
    bool enterState() override { return createEnvironment(); }
    bool restoreState() override
    {
        ++sRestored;
        return true;
    }

    static inline int sRestored = 0;
};

class ChoicePhaseTurn : public PlayerAreasTurn
{
public:
    int32_t getCurrentBroadPhaseID() const override { return 20031; }
};

// The map of a pick by the player from the list (a string list or a tree),
// with the origin card, the bounds, the rule, the property and the "no
// automatic action".
inline ReturnValueMap* pickListMap(int32_t playerID, int32_t originCard, const ValueData& list, int32_t lower,
                                   int32_t upper, const ValueData& rule, int32_t propertyKey,
                                   const ValueData& noAutoAction)
{
    auto* map = new ReturnValueMap;
    map->setIntegerValue(kPlayerReturn, playerID);
    map->setIntegerValue(kCardPlayedReturn, originCard);
    map->setIntegerValue(kLowerBoundReturn, lower);
    map->setIntegerValue(kUpperBoundReturn, upper);
    map->setValue(kActionReturn, rule);
    map->setValue(kMultiActionPhaseDialogTextReturn, stringValue("Name a kind."));
    map->setValue(kMultiActionPhaseDialogText2Return, stringValue("Waiting."));
    map->setBooleanValue(kNotClosableReturn, true);
    map->setIntegerValue(kPropertyKeyReturn, propertyKey);
    map->setValue(kStringListReturn, list);
    map->setValue(kNoAutoActionReturn, noAutoAction);
    return map;
}

// Three players of a match, player 1 local and active, with the bottom state
// on the turn's machine.
class PlayerChoiceTest : public ::testing::Test
{
protected:
    // The test classes are known before the fixtures build their rules.
    PlayerChoiceTest()
    {
        registerTestFactories();
        ComponentFactory::registerPersistentClass<NotingTestNode>();
        ComponentFactory::registerPersistentClass<ChoiceBottomState>();
    }

    void SetUp() override
    {
        NotingTestNode::sNotes.clear();
        ChoiceBottomState::sRestored = 0;
        for (int seat = 0; seat < 3; ++seat)
            mGame.addPlayer(new Player);
        mGame.setMyPlayerID(1);
        auto* turn = new ChoicePhaseTurn;
        turn->setGame(&mGame);
        mGame.setCurrentTurn(turn);
        turn->setActivePlayer(mGame.getPlayer(1));
        mMachine = turn->createStateMachine();
        mBottom = new ChoiceBottomState(mMachine);
        mMachine->pushState(mBottom);
    }

    StateMachine* machine() const { return mGame.getCurrentTurn()->findCurrentStateMachine(); }

    TemporaryLogDirectory mLogs;
    TemporaryWorkingDirectory mWorkingDirectory;
    PropertyMatchingGame mGame;
    StateMachine* mMachine = nullptr;
    ChoiceBottomState* mBottom = nullptr;
};
