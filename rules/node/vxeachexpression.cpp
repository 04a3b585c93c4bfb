/*
 * Evaluates the engine's each-expression over a card list that may also come from one of the
 * game's own piles, and stores the node under its own header.
 */
#include "rules/node/vxeachexpression.h"

#include "common/all/binarystream.h"
#include "rules/node/gamepiles.h"

BinaryStream& VXEachExpression::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    EachExpression::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXEachExpression::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version)
           && EachExpression::reconstructComponentFromData(stream)
           && endReading(stream);
}

void VXEachExpression::getCardList(CardList& cards, EvaluationEnvironment* environment)
{
    environment->trace("VXEachExpression::getCardList");
    // collectExpressionPile says whether it took the play area code; the engine fills the list
    // only after a false, so the two do not both handle one code.
    if (!GamePiles::collectExpressionPile(getPlayArea(), cards, environment))
        EachExpression::getCardList(cards, environment);
}
