/*
 * Keeps a map from property key to owned value and narrows card lists with it. filterByProperties
 * passes one list through each property in turn, so a card must meet every applied property to
 * stay. Each value is copied and resolved before the game compares it, which leaves the stored
 * value untouched for the next evaluation. The plain query itself matches nothing; derived nodes
 * supply the answers and reuse the filters and the stream code.
 */
#include "common/node/querynode.h"

#include "common/all/binarystream.h"
#include "common/all/streamelements.h"
#include "common/game/game.h"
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

// Matching cards against properties

void QueryNode::matchProperty(CardList& cards, int32_t key, const ValueData& resolvedValue,
                              EvaluationEnvironment* environment)
{
    // The matches go into a list of their own because the game reads the candidates while it fills
    // them; the swap then hands them back through the same parameter.
    CardList matches;
    environment->getGame()->findCardsWithProperty(cards, key, resolvedValue, matches, environment);
    cards.swap(matches);
}

void QueryNode::filterByProperty(CardList& cards, int32_t key, const ValueData& value,
                                 EvaluationEnvironment* environment)
{
    matchProperty(cards, key, resolvedCopy(value, environment), environment);
}

ValueData QueryNode::resolvedCopy(const ValueData& value, EvaluationEnvironment* environment)
{
    ValueData copy(value);
    copy.resolveExpression(environment);
    return copy;
}

void QueryNode::filterByProperties(CardList& cards, EvaluationEnvironment* environment, bool skipFirst,
                                   bool countTracing) const
{
    for (auto entry = mPropKeyValueMap.begin(); entry != mPropKeyValueMap.end(); ++entry) {
        if (skipFirst && entry == mPropKeyValueMap.begin())
            continue;
        if (countTracing)
            environment->trace("Examining %d cards.", static_cast<int32_t>(cards.size()));
        filterByProperty(cards, entry->first, *entry->second, environment);
    }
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
    // Drops the earlier properties before the read, so they are gone even if it fails.
    mPropKeyValueMap.clear();
    if (!ContainerReader<IntValueMap>(stream).read(mPropKeyValueMap))
        return false;
    return endReading(stream);
}
