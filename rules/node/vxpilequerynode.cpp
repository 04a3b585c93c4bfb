/*
 * Collects the cards of the pile named by the node's code and appends them to the caller's list.
 * Codes this class knows are answered first, then the shared game piles, and the rest go to the
 * engine node.
 */
#include "rules/node/vxpilequerynode.h"

#include "common/all/binarystream.h"
#include "common/game/card.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/node/gamepiles.h"

BinaryStream& VXPileQueryNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    PileQueryNode::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXPileQueryNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version)
           && PileQueryNode::reconstructComponentFromData(stream)
           && endReading(stream);
}

void VXPileQueryNode::getCards(CardList& cards, EvaluationEnvironment* environment)
{
    environment->trace("VXPileQueryNode::getCards");
    switch (getPile()) {
    case kTarget3Pile:
        GamePiles::collectWithContents(environment->getTarget3(), cards);
        return;
    case kTarget4Pile:
        GamePiles::collectWithContents(environment->getTarget4(), cards);
        return;
    case kQueryIteratorPile:
    case kMacroTargetPile:
        // Both codes read a single card from the environment, differing only in the key; without a
        // card the list stays as it is.
        if (Card* card = environment->getCard(getPile() == kQueryIteratorPile ? kQueryIteratorKey : kMacroTargetKey))
            cards.push_back(card);
        return;
    case kQueryIteratorContentsPile:
        // Adds what the iterator contains, not the iterator itself.
        if (Card* iterator = environment->getQueryIterator())
            iterator->collectContainedCards(cards);
        return;
    default:
        break;
    }
    if (GamePiles::isSharedPile(getPile()))
        GamePiles::collectSharedPile(getPile(), cards, environment);
    else
        PileQueryNode::getCards(cards, environment);
}
