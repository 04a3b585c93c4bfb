#pragma once

#include <vector>

class Card;

// The cards a rule works on: candidates and chosen targets, pile contents.
// The list does not own its cards.
using CardList = std::vector<Card*>;
