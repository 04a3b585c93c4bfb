/*
 * Gathers the cards of one pile, filters them by the node's properties and compares how many are
 * left with a stored value. evaluate and getValidTargets share getCards and the property filter,
 * but only evaluate looks at the count; getValidTargets hands back the cards themselves. Equality
 * has its own method because it also handles strings and cards unknown to a client, while the
 * other comparisons share a table.
 */
#include "common/node/pilequerynode.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/node/nodetarget.h"
#include "common/rules/evaluationenvironment.h"

#include <algorithm>

namespace {

// A card and the cards it holds, or nothing for no card.
void pileQueryCollect(Card* card, CardList& cards)
{
    if (card)
        card->collectAllCards(cards);
}

// Null when there is no card or when its container is not a card, as for a card lying directly in
// a play area.
Card* pileQueryHolderOf(const Card* card)
{
    return card ? dynamic_cast<Card*>(card->getContainingElement()) : nullptr;
}

// The signed 32-bit form suits both the %d trace formats and the comparison with an integer value.
int32_t pileQueryCount(const CardList& cards)
{
    return static_cast<int32_t>(cards.size());
}

} // namespace

void PileQueryNode::setValue(const ValueData& value)
{
    mValue.copyFrom(value);
}

// Prefers the acting player. Without one, the player is looked up through the origin card's player
// ID, so the environment must then hold an origin card whose ID the game knows.
Player* PileQueryNode::pilePlayer(EvaluationEnvironment* environment) const
{
    Player* player = environment->getPlayer();
    if (player)
        return player;
    hv_assert(environment->getOriginCard());
    player = environment->getGame()->getPlayer(environment->getOriginCard()->getPlayerID());
    hv_assert(player);
    return player;
}

// Appends to the list without clearing it, so callers pass an empty one. An unset source or an
// unknown code adds nothing and is not reported as an error.
void PileQueryNode::getCards(CardList& cards, EvaluationEnvironment* environment)
{
    environment->trace("PileQueryNode::getCards");
    switch (mPile) {
    case kThisNodeTarget:
        environment->trace("pile: This");
        pileQueryCollect(environment->getOriginCard(), cards);
        break;
    case kTarget1NodeTarget:
        environment->trace("pile: Target1 (targetwithborne)");
        pileQueryCollect(environment->getTargetCard(), cards);
        break;
    case kTarget2NodeTarget:
        environment->trace("pile: Target2 (target2withborne)");
        pileQueryCollect(environment->getTarget2Card(), cards);
        break;
    case kOwnerNodeTarget:
        environment->trace("pile: Owner");
        pileQueryCollect(pileQueryHolderOf(environment->getOriginCard()), cards);
        break;
    case kRevealNodeTarget:
        environment->trace("pile: Revealed Cards");
        environment->getRevealedCards(cards);
        break;
    // These three piles belong to a player, so they share the lookup through the player's play
    // area and differ only in the trace text and the code passed on.
    case kDiscardPileNodeTarget:
    case kHandNodeTarget:
    case kAllCardsNodeTarget: {
        environment->trace(mPile == kDiscardPileNodeTarget ? "pile: discard pile"
                           : mPile == kHandNodeTarget      ? "pile: Hand"
                                                           : "pile: ALL cards");
        PlayerPlayArea* area = pilePlayer(environment)->getPlayArea();
        PilePlayArea* pile = area ? area->getNodeTargetPlayArea(mPile, environment) : nullptr;
        if (pile)
            pile->collectAllCards(cards);
        break;
    }
    case kDynamicCardNodeTarget:
        environment->trace("pile: DynamicCard");
        pileQueryCollect(environment->getDynamicCard(), cards);
        break;
    case kForcedActiveCardsNodeTarget:
        environment->trace("pile: Forced Active Cards");
        environment->getGame()->collectAllCards(cards);
        break;
    case kCustomCardListNodeTarget:
        environment->trace("pile: CustomCardList");
        environment->getCustomCardList(cards);
        break;
    case kTarget3NodeTarget:
        pileQueryCollect(environment->getTarget3(), cards);
        break;
    case kTarget4NodeTarget:
        pileQueryCollect(environment->getTarget4(), cards);
        break;
    case kQueryIterNodeTarget:
        // The iterated card is added alone, without the cards it holds; the macro target below is
        // treated the same way.
        if (Card* iterated = environment->getQueryIterator())
            cards.push_back(iterated);
        break;
    case kMacroTargetHolderNodeTarget:
        if (Card* macroTarget = environment->getMacroTarget())
            cards.push_back(macroTarget);
        break;
    default:
        environment->trace("pile: unknown");
        break;
    }
}

// Except for a count query, the result is written only on success, as true; a failed comparison
// leaves it as it came.
bool PileQueryNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(Pile Query Node");
    // Only the first criterion's value is traced, although the filter works with the node's
    // properties as a whole.
    if (!mPropKeyValueMap.empty())
        environment->traceValue("value: ", *mPropKeyValueMap.begin()->second);
    CardList cards;
    getCards(cards, environment);
    filterByProperties(cards, environment, false, false);

    const int32_t count = pileQueryCount(cards);
    // A value of false is settled before the comparison is looked at: with 2 cards left the query
    // succeeds, whichever comparison is set. Count queries are exempt because they must return the
    // number.
    if (mValue.isBooleanValue() && !mValue.getValueAsBoolean() && count > 0 && mComparison != kCount) {
        environment->trace("totalCards.size == %d", count);
        result.setBoolean(true);
        return closeLevel(environment, true);
    }
    bool matched = false;
    switch (mComparison) {
    case kEqualTo:
        matched = countEquals(cards, environment);
        break;
    case kLessThan:
    case kGreaterThan:
    case kNotEqualTo:
    case kLessThanOrEqualTo:
    case kGreaterThanOrEqualTo:
        matched = compareCount(count, environment);
        break;
    // A count query succeeds even with no cards, giving 0, and ignores mValue.
    case kCount:
        environment->trace("count %d", count);
        result.setInteger(count);
        return closeLevel(environment, true);
    default:
        hv_assert(!"Unhandled case in comparison in PileQueryNode::evaluate()");
    }
    if (!matched) {
        environment->trace("Query failed in PileQueryNode.evaluate, unknown reason");
        return closeLevel(environment, false);
    }
    result.setBoolean(true);
    return closeLevel(environment, true);
}

// Takes the list by mutable reference because it may drop cards before counting. An integer value
// must equal the count exactly; a string value matches as soon as one card is left.
bool PileQueryNode::countEquals(CardList& cards, EvaluationEnvironment* environment) const
{
    environment->trace("%s equal <something>", mValue.toString().c_str());
    Game* game = environment->getGame();
    Player* acting = environment->getPlayer();
    // A client knows the cards of another player only once they were
    // introduced; asking that player for none must not count the others.
    if (mValue.isIntegerValue() && mValue.getValueAsInteger() == 0 && !game->isServerMode() && acting
        && acting->getPlayerID() != game->getMyPlayerID()) {
        // A card without instance data counts as not introduced. If 4 cards are found and 3 lack
        // it, the count becomes 1 and a query for 0 still fails; if all 4 lack it, the query
        // succeeds.
        std::erase_if(cards, [](const Card* card) { return !card->getInstanceData(); });
        game->log("In a not node for the other player, removing all non-introduced cards.");
    }
    // Counted again here, since the removal above may have made the caller's count too high.
    const int32_t count = pileQueryCount(cards);
    if ((mValue.isIntegerValue() && mValue.getValueAsInteger() == count) || (mValue.isStringValue() && count > 0)) {
        environment->trace("totalCards.size == %d", count);
        return true;
    }
    if (mValue.isStringValue())
        environment->trace("Comparison not equal to. totalCards.size() = %d", count);
    else
        environment->trace("Comparison not equal to value in PileQueryNode");
    return false;
}

// Expects mComparison to be one of the five ordering or inequality codes, which the switch in
// evaluate ensures.
bool PileQueryNode::compareCount(int32_t count, EvaluationEnvironment* environment) const
{
    // A value that is not an integer is compared as 0, so "greater than" then means at least one
    // card.
    const int32_t value = mValue.isIntegerValue() ? mValue.getValueAsInteger() : 0;
    struct CountComparison {
        const char* trace;
        const char* failure;
        bool holds;
    };
    // The row order must match the numbering of the comparison codes, starting at kLessThan. All
    // five conditions are computed, and one row is picked afterwards.
    const CountComparison comparisons[] = {
        {"%d less than %d", "Comparison not less than in PileQueryNode", count < value},
        {"%d greater than %d", "Comparison not Greater than in PileQueryNode", count > value},
        {"%d not equal %d", "Comparison not NotEqualTo in PileQueryNode", count != value},
        {"%d less than or equal %d", "Comparison not Less than or Equalto in PileQueryNode", count <= value},
        {"%d greater than or equal %d", "Comparison not Greater than or equal to in PileQueryNode", count >= value},
    };
    // The code's distance from kLessThan is the row, so kLessThan itself picks row 0. With count 2
    // and value 3 that row holds, as 2 < 3.
    const CountComparison& comparison = comparisons[mComparison - kLessThan];
    environment->trace(comparison.trace, count, value);
    if (!comparison.holds)
        environment->trace("%s", comparison.failure);
    return comparison.holds;
}

// Replaces the incoming candidates with the pile's matching cards instead of narrowing them, and
// succeeds even when none match.
bool PileQueryNode::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt:PileQueryNode");
    targets.clear();
    getCards(targets, environment);
    environment->trace("Going to examine %d properties, starting with %d cards.",
                       static_cast<int32_t>(mPropKeyValueMap.size()) - 1, pileQueryCount(targets));
    filterByProperties(targets, environment, false, true);
    environment->traceCardList("Matched: ", targets);
    return closeLevel(environment, true);
}

// Writes the inherited query data first, then pile, comparison and value; the reader depends on
// this order.
BinaryStream& PileQueryNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    QueryNode::convertComponentToData(stream);
    stream.writeInt(mPile);
    stream.writeInt(mComparison);
    mValue.convertComponentToData(stream);
    return endWriting(stream);
}

// Stops at the first read that fails, so fields read before it already hold new values when false
// is returned.
bool PileQueryNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !QueryNode::reconstructComponentFromData(stream)
        || !stream.readInt(mPile) || !stream.readInt(mComparison) || !mValue.reconstructComponentFromData(stream))
        return false;
    return endReading(stream);
}
