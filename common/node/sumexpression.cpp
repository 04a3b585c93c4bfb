/*
 * Adds up one attribute over the cards that collectMatchingCards finds, making each card the
 * environment's target while its attribute is read. The play area and key are saved after the base
 * expression's data.
 */
#include "common/node/sumexpression.h"

#include "common/all/binarystream.h"
#include "common/all/valuedata.h"
#include "common/all/wrappingarithmetic.h"
#include "common/game/card.h"
#include "common/rules/evaluationenvironment.h"

#include <cstdint>

bool SumExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(Sum");
    CardList cards;
    collectMatchingCards(cards, environment);
    // Put back after the loop; without that, later nodes would see the last summed card as the
    // target.
    PlayElement* savedTarget = environment->getTarget();
    // With no matching card the total stays 0 and the sum still succeeds.
    int32_t total = 0;
    for (Card* card : cards) {
        environment->trace("summing %d for card %d", mKey, card->getElementID());
        environment->setTarget(card);
        const int32_t value = card->getAttributeValue(mKey, environment);
        environment->trace("got value: %d", value);
        total = wrappingAdd(total, value);
    }
    result.setInteger(total);
    environment->setTarget(savedTarget);
    return closeLevel(environment, true);
}

BinaryStream& SumExpression::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    Expression::convertComponentToData(stream);
    stream.writeInt(mPlayArea);
    stream.writeInt(mKey);
    return endWriting(stream);
}

bool SumExpression::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !Expression::reconstructComponentFromData(stream))
        return false;
    if (!stream.readInt(mPlayArea) || !stream.readInt(mKey))
        return false;
    return endReading(stream);
}
