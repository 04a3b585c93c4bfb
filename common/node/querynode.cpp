#include "common/node/querynode.h"

#include "common/all/binarystream.h"
#include "common/all/streamelements.h"
#include "common/rules/evaluationenvironment.h"

bool QueryNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    return false;
}

bool QueryNode::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt:QueryNode");
    environment->traceEnd(") => false");
    return false;
}

ValueData* QueryNode::getPropValue(int32_t key)
{
    const auto found = mPropKeyValueMap.find(key);
    return found == mPropKeyValueMap.end() ? nullptr : found->second.get();
}

void QueryNode::setPropValue(int32_t key, const ValueData& value)
{
    mPropKeyValueMap[key] = std::make_unique<ValueData>(value);
}

BinaryStream& QueryNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    ExpressionTreeNode::convertComponentToData(stream);
    ContainerWriter<IntValueMap>(stream).write(mPropKeyValueMap);
    return endWriting(stream);
}

bool QueryNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !ExpressionTreeNode::reconstructComponentFromData(stream))
        return false;
    mPropKeyValueMap.clear();
    if (!ContainerReader<IntValueMap>(stream).read(mPropKeyValueMap))
        return false;
    return endReading(stream);
}
