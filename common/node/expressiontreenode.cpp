/*
 * Provides what nodes share: a map of parameters, its archiving, and the closing of trace levels.
 * evaluate and getValidTargets only assert and fail here, so a concrete node overrides what it
 * supports. The setters store copies that the node owns.
 */
#include "common/node/expressiontreenode.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/rules/evaluationenvironment.h"

bool ExpressionTreeNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    hv_assert(false);
    return false;
}

bool ExpressionTreeNode::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    hv_assert(false);
    return false;
}

bool ExpressionTreeNode::closeLevel(EvaluationEnvironment* environment, bool outcome)
{
    // Each path that follows a traceBegin has to end here, or the trace levels lose their balance;
    // handing the outcome back lets a node close and return in one statement.
    environment->traceEnd(") => %s", outcome ? "true" : "false");
    return outcome;
}

IntValueMap& ExpressionTreeNode::getNodeKeyMap()
{
    return mNodeKeyValueMap;
}

void ExpressionTreeNode::setNodeKeyMap(const IntValueMap& source)
{
    if (&source == &mNodeKeyValueMap)
        return;
    // Built aside and swapped in last, so an exception while copying leaves the old values in
    // place. The source must hold no null values, as each is dereferenced.
    IntValueMap copies;
    for (const auto& [key, value] : source)
        copies.emplace(key, std::make_unique<ValueData>(*value));
    mNodeKeyValueMap.swap(copies);
}

ValueData* ExpressionTreeNode::getNodeValue(int32_t key)
{
    const auto found = mNodeKeyValueMap.find(key);
    return found == mNodeKeyValueMap.end() ? nullptr : found->second.get();
}

void ExpressionTreeNode::setNodeValue(int32_t key, const ValueData& value)
{
    // Replaces the stored object, so a pointer obtained earlier from getNodeValue for this key is
    // no longer valid.
    mNodeKeyValueMap[key] = std::make_unique<ValueData>(value);
}

BinaryStream& ExpressionTreeNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    ContainerWriter<IntValueMap>(stream).write(mNodeKeyValueMap);
    return endWriting(stream);
}

bool ExpressionTreeNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version))
        return false;
    mNodeKeyValueMap.clear();
    if (!ContainerReader<IntValueMap>(stream).read(mNodeKeyValueMap))
        return false;
    return endReading(stream);
}
