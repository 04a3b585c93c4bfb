/*
 * Adds a pile's own queries to a play area: counting cards by a boolean property and reading the
 * first held element. The cards live in the lists inherited from the play element, so the archive
 * is just a pile header around the complete play-area section.
 */
#include "common/game/pileplayarea.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/game/containmenttype.h"

namespace {

// The containment-type attribute of a pile.
constexpr int32_t kPileOwnContainmentType = 1;

} // namespace

PilePlayArea::PilePlayArea()
{
    // The base constructor has already set 2, which this replaces.
    setContainmentType(kPileOwnContainmentType);
}

int32_t PilePlayArea::countFlaggedCards()
{
    CardList cards;
    collectAllCards(cards);
    int32_t count = 0;
    for (const Card* card : cards) {
        // Declared inside the loop so that no card sees the value read for the one before.
        ValueData flag;
        if (card->getProperty(kCountedFlagKey, flag) && flag.getValueAsBoolean())
            ++count;
    }
    return count;
}

Card* PilePlayArea::getTopCard()
{
    // Asking for the list creates an empty one when the pile has none yet.
    const PlayElementList& elements = getContainedElements(kPlayAreaContainmentType);
    return elements.empty() ? nullptr : dynamic_cast<Card*>(elements.front());
}

bool PilePlayArea::getTopCard(Card*& card)
{
    card = getTopCard();
    return card != nullptr;
}

BinaryStream& PilePlayArea::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    PlayArea::convertComponentToData(stream);
    return endWriting(stream);
}

bool PilePlayArea::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version))
        return false;
    return PlayArea::reconstructComponentFromData(stream) && endReading(stream);
}
