/*
 * Holds a tree of nodes, each with one keyed value and the children it owns in order of position,
 * and converts it to and from nested value maps and a binary stream. Both conversions recurse
 * through the children. Reading a stream must follow the order of writing, with later additions at
 * the end behind version checks.
 */
#include "common/property/argtree.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"

int32_t ArgTree::sNodeCounter = 0;

ArgTree::ArgTree(int32_t nodeID, int32_t position) : mNodeID(nodeID != 0 ? nodeID : nextNodeID()), mPosition(position)
{
    mValue.setInteger(0);
}

// Children are copied recursively, so the two trees share no nodes. The copy keeps the node ids,
// which therefore do not tell a node from its copy.
ArgTree::ArgTree(const ArgTree& other)
    : PersistentComponent(other), mNodeID(other.mNodeID), mPosition(other.mPosition), mValueKey(other.mValueKey),
      mValue(other.mValue), mAux1(other.mAux1), mAux2(other.mAux2), mValueSet(other.mValueSet)
{
    for (const auto& [position, child] : other.mChildren)
        mChildren[position] = std::make_unique<ArgTree>(*child);
}

ArgTree::~ArgTree() = default;

int32_t ArgTree::nextNodeID()
{
    // Counting starts at 1 because the constructor takes 0 as a request for a new id.
    return ++sNodeCounter;
}

std::unique_ptr<ValueData> ArgTree::getValueCopy() const
{
    return std::make_unique<ValueData>(mValue);
}

void ArgTree::setValue(const ValueData* value)
{
    hv_assert(value);
    // The key and mValueSet stay as they were.
    mValue.copyFrom(*value);
}

ArgTree* ArgTree::getChild(int32_t position) const
{
    const auto found = mChildren.find(position);
    return found == mChildren.end() ? nullptr : found->second.get();
}

void ArgTree::setChild(int32_t position, const ArgTree* childNode)
{
    hv_assert(childNode);
    // Replaces a child already at the position. The caller keeps its node, and the copy's own
    // mPosition is not changed to match the key.
    mChildren[position] = std::make_unique<ArgTree>(*childNode);
}

// Each list gives one child per element, numbered on from the children there
// are; any other value becomes the node's own, the last in key order winning.
void ArgTree::buildFromValueMap(const ValueData* val)
{
    hv_assert(val);
    if (!val->isIntValueMapValue())
        return;
    const IntValueMap& entries = val->getValueAsIntValueMap();
    if (entries.empty()) {
        mValueKey = 1;
        mValue.setInteger(0);
        return;
    }
    for (const auto& [key, value] : entries) {
        if (!value)
            continue;
        // On a new node, {3: 5, 10: [{1: 7}, {1: 9}]} gives key 3 with value 5, and children 1 and
        // 2 with values 7 and 9.
        if (!value->isValueDataListValue()) {
            mValueKey = key;
            mValue.copyFrom(*value);
            mValueSet = true;
            continue;
        }
        for (const auto& element : value->getValueAsValueDataList()) {
            if (!element)
                continue;
            const int32_t position = getChildCount() + 1;
            auto child = std::make_unique<ArgTree>(0, position);
            // An element that is not a map still yields a child, which keeps the initial integer
            // 0.
            child->buildFromValueMap(element.get());
            mChildren[position] = std::move(child);
        }
    }
}

std::unique_ptr<ValueData> ArgTree::toValueMap() const
{
    auto map = std::make_unique<ValueData>();
    map->ensureIntValueMap();
    IntValueMap& entries = map->getValueAsIntValueMap();
    entries[mValueKey] = std::make_unique<ValueData>(mValue);
    if (!mChildren.empty()) {
        auto children = std::make_unique<ValueData>();
        children->ensureValueDataList();
        // Positions are not stored in the list, so children at 2 and 5 become 1 and 2 when a new
        // node is built from the map.
        for (const auto& entry : mChildren)
            children->getValueAsValueDataList().push_back(entry.second->toValueMap());
        entries[kChildrenKey] = std::move(children);
    }
    return map;
}

BinaryStream& ArgTree::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    stream.writeInt(mPosition);
    stream.writeInt(mValueKey);
    mValue.convertComponentToData(stream);
    stream.writeInt(static_cast<int32_t>(mChildren.size()));
    for (const auto& [position, child] : mChildren) {
        // The map key is written beside the child because setChild can make it differ from the
        // child's own position.
        stream.writeInt(position);
        writeComponent(stream, *child);
    }
    stream.writeInt(mAux1);
    stream.writeInt(mAux2);
    stream.writeFlag(mValueSet);
    return endWriting(stream);
}

bool ArgTree::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    int32_t count = 0;
    if (!readHeader(stream, version) || !stream.readInt(mPosition) || !stream.readInt(mValueKey)
        || !mValue.reconstructComponentFromData(stream) || !stream.readInt(count))
        hv_assert(false);
    mChildren.clear();
    for (int32_t i = 0; i < count; ++i) {
        int32_t position = 0;
        std::unique_ptr<ArgTree> child;
        if (!stream.readInt(position) || !readComponent(stream, child))
            hv_assert(false);
        mChildren[position] = std::move(child);
    }
    // Fields newer than the stream's version are not read, which keeps the following data aligned.
    if ((version >= 2 && !stream.readInt(mAux1)) || (version >= 3 && !stream.readInt(mAux2))
        || (version >= 4 && !stream.readFlag(mValueSet)))
        hv_assert(false);
    // Older streams lack the flag, so it is derived: key 1 always gives false, while keys 3 and 8
    // give true unless the value contains the integer 0.
    if (version < 4)
        mValueSet = (mValueKey == 3 || mValueKey == 8) && !mValue.containsInteger(0);
    return endReading(stream);
}
