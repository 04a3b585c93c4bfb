#pragma once

#include "common/game/cardlist.h"

#include <cstdint>

class Card;
class EvaluationEnvironment;
class VXCard;

// The game's named piles that the pile query and the pile expressions share.
// Each appends to the list and never clears it; a missing source appends
// nothing.
namespace GamePiles {

enum Code : int32_t {
    kOriginPlayerPile = 56,
    kGalaxyPile = 20057,
    kTargetHandPile = 20161,
    kTargetDrawDeckPile = 20162,
    kBlackHolePile = 20163,
    kQueryIteratorLocationPile = 20164,
    kOriginLocationPile = 20165,
};

// Whether the code is one of the shared codes above.
bool isSharedPile(int32_t code);
// Appends the cards of a shared pile.
void collectSharedPile(int32_t code, CardList& cards, EvaluationEnvironment* environment);

// The pile expressions' answer to their code: for the shared codes and 56
// (the origin player, which lists nothing) the trace line of the pile's
// name, then its cards; false for a code the game leaves to the engine.
bool collectExpressionPile(int32_t code, CardList& cards, EvaluationEnvironment* environment);

// The card followed by everything it holds, recursively.
void collectWithContents(Card* card, CardList& cards);

// The galaxy and the black hole of the environment's game; null outside a
// game of these rules or when the game has none.
VXCard* galaxyOf(EvaluationEnvironment* environment);
VXCard* blackHoleOf(EvaluationEnvironment* environment);
// The location of the environment's origin card; null when the origin is no
// game card or is nowhere.
VXCard* originLocationOf(EvaluationEnvironment* environment);

} // namespace GamePiles
