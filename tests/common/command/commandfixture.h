#pragma once

#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/persistentio.h"
#include "common/client/displayaction.h"
#include "common/command/commandobject.h"
#include "common/command/commandresult.h"
#include "common/game/cardfixture.h"
#include "common/game/validattrmodfilter.h"
#include "common/node/expressiontreenode.h"
#include "common/rules/evaluationenvironment.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"
#include "testsupport/treevalue.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The event and phase under which the tests install actions.
constexpr int32_t kEvent = 6;
constexpr int32_t kPhase = 8;

// A rule leaf that answers the value stored under its node key 1 and counts
// its evaluations; stored trees read it back through the factory.
class FixedValueNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 9210;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "FixedValueNode"; }
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        ++sEvaluations;
        result.copyFrom(*getNodeValue(1));
        return true;
    }

    static inline int sEvaluations = 0;
};

// A card that keeps the ids of the attribute-modifier filters put on it
// where the test sees them.
class FilterRecordingCard : public Card
{
public:
    void addAttrModFilter(const ValidAttrModFilter* filter) override
    {
        Card::addAttrModFilter(filter);
        mFilterIDs.push_back(filter->getElementID());
    }

    std::vector<int32_t> mFilterIDs;
};

// A seated player whose origin card and target card have definitions, and an
// environment for building commands: the game, the player, both cards and the
// store's action 9401 as the current action.
class CommandTest : public CardTest
{
protected:
    static constexpr int32_t kActionID = 9401;
    static constexpr int32_t kGameID = 5;

    void SetUp() override
    {
        CardTest::SetUp();
        mGame.setGameID(kGameID);
        ComponentFactory::registerPersistentClass<FixedValueNode>();
        FixedValueNode::sEvaluations = 0;
        const Archetype* definition = addDefinition(1, "Scout");
        mOrigin = addCard(definition->getArchetypeID());
        mCard = addCard(definition->getArchetypeID());
        mAction = addAction(kActionID, 0, 0);
        mEnvironment.setGame(&mGame);
        mEnvironment.setPlayer(mPlayer);
        mEnvironment.setOriginCard(mOrigin);
        mEnvironment.setTarget(mCard);
        mEnvironment.setCurrentAction(mAction);
    }

    // A tree value that owns a leaf answering the value.
    static std::unique_ptr<ValueData> treeOf(const ValueData& answer)
    {
        FixedValueNode node;
        node.setNodeValue(1, answer);
        return treeValueOf(node);
    }

    // The display actions of the types as (type, integer arguments), taken out
    // of the queue with all others.
    std::vector<std::vector<int32_t>> takeDisplayActionsOf(const std::set<int32_t>& types)
    {
        std::vector<std::vector<int32_t>> taken;
        for (const auto& action : takeDisplayActions()) {
            if (!types.contains(action->getType()))
                continue;
            std::vector<int32_t> entry{action->getType()};
            for (size_t index = 0; index < action->getNumArgs(); ++index)
                entry.push_back(action->getArg(index).getValueAsInteger());
            taken.push_back(entry);
        }
        return taken;
    }

    // The card's integer property, or -1 when it has none.
    static int32_t integerProperty(const Card* card, int32_t key)
    {
        ValueData value;
        if (!card->getProperty(key, value) || !value.isIntegerValue())
            return -1;
        return value.getValueAsInteger();
    }

    static bool run(CommandObject& command)
    {
        CommandResult result;
        return command.doCommand(result);
    }

    Card* mOrigin = nullptr;
    Card* mCard = nullptr;
    Action* mAction = nullptr;
    EvaluationEnvironment mEnvironment;
};
