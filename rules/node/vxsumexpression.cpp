/*
 * Extends the engine's summing expression to the game's piles: GamePiles is asked for the cards
 * first, and SumExpression collects them only when it declines the play area.
 */
#include "rules/node/vxsumexpression.h"

#include "common/all/binarystream.h"
#include "rules/node/gamepiles.h"

BinaryStream& VXSumExpression::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    SumExpression::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXSumExpression::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The reads follow the writing order, and the first failure skips the rest.
    return readHeader(stream, version)
           && SumExpression::reconstructComponentFromData(stream)
           && endReading(stream);
}

void VXSumExpression::getCardList(CardList& cards, EvaluationEnvironment* environment)
{
    environment->trace("VXSumExpression::getCardList");
    if (!GamePiles::collectExpressionPile(getPlayArea(), cards, environment))
        SumExpression::getCardList(cards, environment);
}
