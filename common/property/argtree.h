#pragma once

#include "common/all/persistentcomponent.h"
#include "common/all/valuedata.h"

#include <cstdint>
#include <map>
#include <memory>

// A persistent tree of keyed values: each node holds one value under its value
// key and any number of children in numbered positions (1, 2, ...). Its map
// form is an int-to-value map in which the value key holds the node's value
// and key -1 the list of the children's maps.
class ArgTree : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 359;
    static constexpr int32_t kChildrenKey = -1;

    // A node id of 0 takes the next process-wide serial number.
    explicit ArgTree(int32_t nodeID = 0, int32_t position = 0);
    // A deep copy with the same node ids.
    ArgTree(const ArgTree& other);
    ArgTree& operator=(const ArgTree&) = delete;
    ~ArgTree() override;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 4; }
    // Strict: a read that fails fails the assertion "false".
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "ArgTree"; }

    // Takes the node's value and children from an int-to-value map; any other
    // value changes nothing. Asserts a value.
    virtual void buildFromValueMap(const ValueData* val);

    int32_t getNodeID() const { return mNodeID; }
    void setNodeID(int32_t nodeID) { mNodeID = nodeID; }
    int32_t getPosition() const { return mPosition; }
    void setPosition(int32_t position) { mPosition = position; }
    int32_t getValueKey() const { return mValueKey; }
    void setValueKey(int32_t valueKey) { mValueKey = valueKey; }
    int32_t getAux1() const { return mAux1; }
    void setAux1(int32_t aux1) { mAux1 = aux1; }
    int32_t getAux2() const { return mAux2; }
    void setAux2(int32_t aux2) { mAux2 = aux2; }
    bool isValueSet() const { return mValueSet; }
    void setValueSet(bool valueSet) { mValueSet = valueSet; }
    // A copy owned by the caller.
    std::unique_ptr<ValueData> getValueCopy() const;
    // Copies the value; asserts one.
    void setValue(const ValueData* value);

    // The child at the position, or null.
    ArgTree* getChild(int32_t position) const;
    int32_t getChildCount() const { return static_cast<int32_t>(mChildren.size()); }
    // Replaces the child at the position by a copy of the node, which the
    // caller keeps; asserts a node.
    void setChild(int32_t position, const ArgTree* childNode);

    // The map form, owned by the caller.
    std::unique_ptr<ValueData> toValueMap() const;

private:
    static int32_t nextNodeID();

    int32_t mNodeID = 0;
    int32_t mPosition = 0;
    int32_t mValueKey = 0;
    ValueData mValue;
    std::map<int32_t, std::unique_ptr<ArgTree>> mChildren;
    int32_t mAux1 = 0;
    int32_t mAux2 = 0;
    bool mValueSet = false;

    static int32_t sNodeCounter;
};
