/*
 * Turns numeric pile codes into cards for rule evaluation, finding each source through the
 * environment's game, target card, origin card or query iterator. collectExpressionPile traces the
 * pile's name and hands the code to collectSharedPile, which chooses the source. A missing link on
 * the way becomes a null card or pile, and the collecting helpers turn that null into no cards.
 */
#include "rules/node/gamepiles.h"

#include "common/game/card.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

namespace GamePiles {

namespace {

// The hand or the draw deck of the player who owns the environment's target.
void collectTargetOwnerPile(bool hand, CardList& cards, EvaluationEnvironment* environment)
{
    // Each step passes null on to the next, so a missing target, owner, play area or pile ends at
    // the single check below.
    const Card* target = environment->getTargetCard();
    const Player* owner = target ? environment->getGame()->getPlayer(target->getPlayerID()) : nullptr;
    const PlayerPlayArea* area = owner ? owner->getPlayArea() : nullptr;
    PilePlayArea* pile = area ? (hand ? area->getHand() : area->getDrawDeck()) : nullptr;
    if (pile)
        pile->collectAllCards(cards);
}

// The location of the card and everything at it.
void collectLocationOf(Card* card, CardList& cards)
{
    // The cast also gives null for a null card, so an absent query iterator lists nothing.
    auto* gameCard = dynamic_cast<VXCard*>(card);
    collectWithContents(gameCard ? gameCard->getLocationCard() : nullptr, cards);
}

} // namespace

bool isSharedPile(int32_t code)
{
    // Code 56 is left out on purpose of this set: isSharedPile(56) is false, although
    // collectExpressionPile(56) answers true.
    switch (code) {
    case kGalaxyPile:
    case kTargetHandPile:
    case kTargetDrawDeckPile:
    case kBlackHolePile:
    case kQueryIteratorLocationPile:
    case kOriginLocationPile:
        return true;
    default:
        return false;
    }
}

void collectSharedPile(int32_t code, CardList& cards, EvaluationEnvironment* environment)
{
    switch (code) {
    case kGalaxyPile:
        // Adds the galaxy card alone, without its contents, unlike the black hole and the
        // locations.
        if (Card* galaxy = galaxyOf(environment))
            cards.push_back(galaxy);
        break;
    case kTargetHandPile:
    case kTargetDrawDeckPile:
        collectTargetOwnerPile(code == kTargetHandPile, cards, environment);
        break;
    case kBlackHolePile:
        collectWithContents(blackHoleOf(environment), cards);
        break;
    case kQueryIteratorLocationPile:
        collectLocationOf(environment->getQueryIterator(), cards);
        break;
    case kOriginLocationPile:
        collectWithContents(originLocationOf(environment), cards);
        break;
    default:
        break;
    }
}

bool collectExpressionPile(int32_t code, CardList& cards, EvaluationEnvironment* environment)
{
    const char* label = nullptr;
    switch (code) {
    case kOriginPlayerPile: label = "Origin Player"; break;
    case kGalaxyPile: label = "Target Galaxy"; break;
    case kTargetHandPile: label = "target_handpile"; break;
    case kTargetDrawDeckPile: label = "target_drawDeckPile"; break;
    case kBlackHolePile: label = "black HolePile"; break;
    case kQueryIteratorLocationPile: label = "QIterLocalPile"; break;
    case kOriginLocationPile: label = "LocalPile"; break;
    // Leaves before the trace, so a code for the engine adds neither a line nor a card.
    default: return false;
    }
    environment->trace("%s", label);
    // For code 56 this reaches the default branch and adds nothing, yet the answer is still true.
    collectSharedPile(code, cards, environment);
    return true;
}

void collectWithContents(Card* card, CardList& cards)
{
    if (card)
        card->collectAllCards(cards);
}

VXCard* galaxyOf(EvaluationEnvironment* environment)
{
    const auto* game = dynamic_cast<VXGame*>(environment->getGame());
    return game ? game->getGalaxy() : nullptr;
}

VXCard* blackHoleOf(EvaluationEnvironment* environment)
{
    const auto* game = dynamic_cast<VXGame*>(environment->getGame());
    return game ? game->getBlackHole() : nullptr;
}

VXCard* originLocationOf(EvaluationEnvironment* environment)
{
    auto* origin = dynamic_cast<VXCard*>(environment->getOriginCard());
    return origin ? origin->getLocationCard() : nullptr;
}

} // namespace GamePiles
