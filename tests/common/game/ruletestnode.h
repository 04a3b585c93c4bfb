#pragma once

#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/node/expressiontreenode.h"
#include "common/rules/evaluationenvironment.h"
#include "testsupport/treevalue.h"

#include <cstdint>
#include <memory>

// A rule for the tests of modifiers and filters, carried in its node values:
// it answers the value under key 1, or the integer property (key 3) of the
// card whose element id key 2 holds, or with key 5 set the environment's
// custom number 2 times 10 plus its modifier flag, or with key 6 the integer
// property of that key of the environment's origin card; with key 4 set the
// evaluation fails all the same. It counts its evaluations and notes what
// the environment held during the last one.
class RuleTestNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 19991;
    static constexpr int32_t kResultKey = 1;
    static constexpr int32_t kCardKey = 2;
    static constexpr int32_t kPropertyKey = 3;
    static constexpr int32_t kFailsKey = 4;
    static constexpr int32_t kInheritedKey = 5;
    static constexpr int32_t kOriginPropertyKey = 6;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "RuleTestNode"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        ++sEvaluations;
        sSeenActionSource = environment->getInt(kOriginObjectKey);
        sSeenTarget = environment->getTarget();
        sSeenOrigin = environment->getOriginCard();
        sSeenDynamicCard = environment->getDynamicCard();
        sSeenEvaluationState = environment->getCurrentEvaluationState();
        sSeenCurrentAction = environment->getCurrentAction();
        sSeenPlayer = environment->getPlayer();
        sSeenTestingPreconditions = environment->getTestingPreconditions();
        sSeenWithEnterState = environment->getWithEnterState();
        if (getNodeValue(kInheritedKey))
            result.setInteger(environment->getCustomNumber2() * 10 + (environment->getModifierFlag() ? 1 : 0));
        if (const ValueData* fixed = getNodeValue(kResultKey))
            result.copyFrom(*fixed);
        if (const ValueData* cardID = getNodeValue(kCardKey)) {
            const auto* card = dynamic_cast<Card*>(environment->getGame()->getPlayElement(cardID->getValueAsInteger()));
            ValueData property;
            card->getProperty(getNodeValue(kPropertyKey)->getValueAsInteger(), property);
            result.copyFrom(property);
        }
        if (const ValueData* key = getNodeValue(kOriginPropertyKey)) {
            ValueData property;
            environment->getOriginCard()->getProperty(key->getValueAsInteger(), property);
            result.copyFrom(property);
        }
        return getNodeValue(kFailsKey) == nullptr;
    }

    // A tree value owning a node that answers the value.
    static std::unique_ptr<ValueData> answering(const ValueData& answer, bool fails = false)
    {
        RuleTestNode node;
        node.setNodeValue(kResultKey, answer);
        if (fails)
            node.setNodeValue(kFailsKey, answer);
        return treeValueOf(node);
    }

    // A tree value owning a node that reads the card's property.
    static std::unique_ptr<ValueData> readingProperty(const Card* card, int32_t key)
    {
        RuleTestNode node;
        ValueData number;
        number.setInteger(card->getElementID());
        node.setNodeValue(kCardKey, number);
        number.setInteger(key);
        node.setNodeValue(kPropertyKey, number);
        return treeValueOf(node);
    }

    // A tree value owning a node that reads the origin card's property.
    static std::unique_ptr<ValueData> readingOriginProperty(int32_t key)
    {
        RuleTestNode node;
        ValueData number;
        number.setInteger(key);
        node.setNodeValue(kOriginPropertyKey, number);
        return treeValueOf(node);
    }

    // A tree value owning a node that answers the inherited values.
    static std::unique_ptr<ValueData> readingInheritedValues()
    {
        RuleTestNode node;
        node.setNodeValue(kInheritedKey, ValueData());
        return treeValueOf(node);
    }

    static inline int sEvaluations = 0;
    static inline int32_t sSeenActionSource = 0;
    static inline PlayElement* sSeenTarget = nullptr;
    static inline Card* sSeenOrigin = nullptr;
    static inline Card* sSeenDynamicCard = nullptr;
    static inline int32_t sSeenEvaluationState = 0;
    static inline Action* sSeenCurrentAction = nullptr;
    static inline Player* sSeenPlayer = nullptr;
    static inline bool sSeenTestingPreconditions = false;
    static inline bool sSeenWithEnterState = false;
};
