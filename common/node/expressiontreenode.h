#pragma once

#include "common/all/persistentcomponent.h"
#include "common/all/valuedata.h"
#include "common/game/cardlist.h"

#include <cstdint>

class EvaluationEnvironment;

// The base of every node of a card rule. A node reads its parameters from its
// node key map, evaluates against an environment into a value, and narrows a
// list of candidate cards to its valid targets. Every level of the node
// hierarchy archives its own header (carrying the concrete class's id and
// version) before its fields.
class ExpressionTreeNode : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 39;

    ExpressionTreeNode() = default;
    ExpressionTreeNode(const ExpressionTreeNode&) = delete;
    ExpressionTreeNode& operator=(const ExpressionTreeNode&) = delete;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "ExpressionTreeNode"; }

    // A plain node can do neither: both fail the assertion "false".
    virtual bool evaluate(ValueData& result, EvaluationEnvironment* environment);
    virtual bool getValidTargets(CardList& targets, EvaluationEnvironment* environment);

    virtual IntValueMap& getNodeKeyMap();
    // Replaces the node's values by copies of the source's.
    virtual void setNodeKeyMap(const IntValueMap& source);
    // The value stored under the key, still owned by the node, or null.
    virtual ValueData* getNodeValue(int32_t key);
    // Stores a copy of the value under the key, replacing the earlier one.
    virtual void setNodeValue(int32_t key, const ValueData& value);

protected:
    // Closes the node's trace level with its outcome and answers it.
    static bool closeLevel(EvaluationEnvironment* environment, bool outcome);

    IntValueMap mNodeKeyValueMap;
};
