#pragma once

#include "common/all/valuedata.h"

#include <cstdint>
#include <utility>
#include <vector>

class Game;

// The list key of the power-play choice.
constexpr int32_t kPowerPlayListKey = -1;
// The display action that closes the local player's technology choice.
constexpr int32_t kCloseTechChoiceAction = 20074;

// The list choices of several players, as the list states keep them: int-to-
// value maps from player id to list key to the values offered (the lists)
// or to the value chosen (the choices). A player entry that is no map is the
// assertion of its expression.

// The player's lists or choices; null when the player has none.
const IntValueMap* findPlayerLists(const ValueData& maps, int32_t playerID);
// Records the player's value for the list, replacing an earlier one.
void recordListChoice(ValueData& choices, int32_t playerID, int32_t listKey, int32_t value);
// True for a player without lists, otherwise whether he has answered each
// of his lists.
bool hasChoiceForEveryList(const ValueData& lists, const ValueData& choices, int32_t playerID);
// Closes the local player's technology choice, answered elsewhere.
void closeTechChoiceDialog(Game* game);

// (list key, value) choices made for a player.
using DefaultChoices = std::vector<std::pair<int32_t, int32_t>>;
// The first value offered by a technology list, 0 for an empty one; a list
// that is no integer list is the assertion.
int32_t firstOfferedValue(const ValueData& list);
// Makes the choices for the player whose time ran out: each is sent to him
// and applied here as a choice from the network.
void applyDefaultChoices(Game* game, int32_t playerID, const DefaultChoices& choices);
