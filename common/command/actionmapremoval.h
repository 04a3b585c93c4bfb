#pragma once

#include <cstdint>

class Action;
class Card;
class Game;

// Takes an action that an installed action map put on a card off again: the
// card leaves the game's list of action-map cards, the card's installed entry
// goes when the card's action of that id is still this very action, and the
// action leaves the card's own actions, the game's installed-action card map
// and the game's installed actions. Whether the game had the entry. Without a
// card (an uninstall built where the environment has no origin card, or a
// stored map command that names none) it logs and answers false instead of
// reaching through the missing card.
bool removeActionMap(Game* game, Card* card, Action* action, int32_t eventID, int32_t phaseID);
