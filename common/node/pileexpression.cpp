/*
 * Finds the cards a play-area code names and narrows them by property criteria. A table pairs each
 * shared code with a trace label and a collector function; getCardList looks the code up there and
 * passes an unlisted one to the subclass. collectMatchingCards starts from that list and filters
 * it once for each criterion. Target filtering only runs the subclass's evaluation.
 */
#include "common/node/pileexpression.h"

#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/node/nodetarget.h"
#include "common/rules/evaluationenvironment.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

using PileCollector = void (*)(CardList& cards, EvaluationEnvironment* environment);

// One row of the shared table: a play-area code, its trace wording and the function that appends
// its cards.
struct PileSource
{
    int32_t code;
    const char* label;
    // The label follows the node's "... node targeting pile: " prefix.
    bool prefixed;
    // A plain function pointer, so the lambdas in the table must not capture anything; what they
    // need comes through the environment.
    PileCollector collect;
};

// Accepts null, which lets the table pass on an environment slot that may be unset without testing
// it first.
void collectPileElement(PlayElement* element, CardList& cards)
{
    if (element)
        element->collectAllCards(cards);
}

// The pile getter is a template argument rather than a parameter, so each instantiation has the
// plain PileCollector signature. Without an acting player or a play area, nothing is added.
template <PilePlayArea* (PlayerPlayArea::*Pile)() const>
void collectActingPile(CardList& cards, EvaluationEnvironment* environment)
{
    const Player* player = environment->getPlayer();
    const PlayerPlayArea* area = player ? player->getPlayArea() : nullptr;
    collectPileElement(area ? (area->*Pile)() : nullptr, cards);
}

// Falls back to the game's cards when there are no revealed ones. The test looks at the whole
// list, so the fallback relies on the caller passing an empty one.
void collectRevealedOrActive(CardList& cards, EvaluationEnvironment* environment)
{
    environment->getRevealedCards(cards);
    if (cards.empty())
        environment->getGame()->collectAllCards(cards);
}

// Takes only the cards the target bears directly; cards held by those are not followed, and borne
// elements that are not cards are skipped.
void collectBorneByTarget(CardList& cards, EvaluationEnvironment* environment)
{
    PlayElement* target = environment->getTarget();
    if (!target)
        return;
    for (PlayElement* element : target->getContainedElements(kBorneContainmentType)) {
        if (auto* card = dynamic_cast<Card*>(element))
            cards.push_back(card);
    }
}

// The lookup takes the first row whose code matches, so a code should appear once. Code 0, the
// default of mPlayArea, has a row as well and thus never reaches getOtherCardList.
const PileSource kPileSources[] = {
    {0, "invalid play area", false, collectRevealedOrActive},
    {kThisNodeTarget, "this", false, [](CardList& c, EvaluationEnvironment* e) { collectPileElement(e->getOriginCard(), c); }},
    {kTarget1NodeTarget, "Target1", true,
     [](CardList& c, EvaluationEnvironment* e) { collectPileElement(e->getTargetCard(), c); }},
    {kTarget2NodeTarget, "Target2", true,
     [](CardList& c, EvaluationEnvironment* e) { collectPileElement(e->getTarget2Card(), c); }},
    {kLastPlayedCardNodeTarget, "LastPlayedCard", true,
     [](CardList& c, EvaluationEnvironment* e) { collectPileElement(e->getLastPlayedCard(), c); }},
    {kOwnerNodeTarget, "owner", false, collectBorneByTarget},
    {kDrawDeckNodeTarget, "DrawDeck", false, collectActingPile<&PlayerPlayArea::getDrawDeck>},
    {kRevealNodeTarget, "reveal", false, [](CardList& c, EvaluationEnvironment* e) { e->getRevealedCards(c); }},
    {kDiscardPileNodeTarget, "DiscardPile", false, collectActingPile<&PlayerPlayArea::getDiscardPile>},
    {kHandNodeTarget, "HandPile", false, collectActingPile<&PlayerPlayArea::getHand>},
    {kDynamicCardNodeTarget, "Dynamiccard", true,
     [](CardList& c, EvaluationEnvironment* e) { collectPileElement(e->getDynamicCard(), c); }},
    {kDynamicCard2NodeTarget, "Dynamiccard2", true,
     [](CardList& c, EvaluationEnvironment* e) { collectPileElement(e->getDynamicCard2(), c); }},
    {kAllCardsNodeTarget, "allcards", false,
     [](CardList& c, EvaluationEnvironment* e) { e->getGame()->collectPlayerAreaCards(c); }},
    {kForcedActiveCardsNodeTarget, "activecards", false,
     [](CardList& c, EvaluationEnvironment* e) { e->getGame()->collectAllCards(c); }},
    {kCustomCardListNodeTarget, "customcardlist", false,
     [](CardList& c, EvaluationEnvironment* e) { e->getCustomCardList(c); }},
    {kOriginObjNodeTarget, "Origin Obj", false,
     [](CardList& c, EvaluationEnvironment* e) { collectPileElement(e->getOriginObject(), c); }},
    {kTarget3NodeTarget, "Target3", false,
     [](CardList& c, EvaluationEnvironment* e) { collectPileElement(e->getTarget3(), c); }},
    {kTarget4NodeTarget, "Target4", false,
     [](CardList& c, EvaluationEnvironment* e) { collectPileElement(e->getTarget4(), c); }},
    {kQueryIterNodeTarget, "QueryIterator", false,
     [](CardList& c, EvaluationEnvironment* e) { collectPileElement(e->getQueryIterator(), c); }},
    {kActivePlayerNodeTarget, "ActivePlayer", false,
     [](CardList& c, EvaluationEnvironment* e) {
         // Only the holder card itself is added, not the cards it contains, unlike the rows that
         // use collectPileElement.
         if (const Player* player = e->getPlayer(); player && player->getHolderCard())
             c.push_back(player->getHolderCard());
     }},
};

} // namespace

void PileExpression::getCardList(CardList& cards, EvaluationEnvironment* environment)
{
    // The engine's own line, also under a game layer's subclass, which
    // writes its own before it hands a code on.
    environment->trace("%sExpression::getCardList", traceName());
    const auto source = std::find_if(std::begin(kPileSources), std::end(kPileSources),
                                     [this](const PileSource& entry) { return entry.code == mPlayArea; });
    if (source == std::end(kPileSources)) {
        environment->trace("getByEnum %d", mPlayArea);
        getOtherCardList(cards, environment);
        return;
    }
    if (source->prefixed)
        environment->trace("%s node targeting pile: %s", traceName(), source->label);
    else
        environment->trace("%s", source->label);
    source->collect(cards, environment);
}

// The evaluated value is dropped; only success or failure reaches the caller.
bool PileExpression::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt: %s", lowerTraceName());
    environment->trace("executing %s node....", lowerTraceName());
    ValueData value;
    return closeLevel(environment, evaluate(value, environment));
}

// The criteria combine as a logical and. If 5 cards start, 3 meet the first criterion and 1 of
// those meets the second, that 1 card is left.
void PileExpression::collectMatchingCards(CardList& cards, EvaluationEnvironment* environment)
{
    getCardList(cards, environment);
    environment->traceCardList("initialcards: ", cards);
    for (const auto& [key, value] : mPropKeyValueMap) {
        // Resolving works on a copy, so the node's stored criterion is still unresolved for the
        // next evaluation, which may run in another environment.
        ValueData criterion(*value);
        criterion.resolveExpression(environment);
        CardList matching;
        environment->getGame()->findCardsWithProperty(cards, key, criterion, matching, environment);
        // The matches become the input of the next round, while the former list is discarded with
        // the local one.
        cards.swap(matching);
    }
}
