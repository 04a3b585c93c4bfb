#pragma once

#include <cstdint>
#include <vector>

class Action;
class Card;

// One action installed on a card so that it answers an event during a phase,
// on behalf of the element that installed it. A record whose fields are all
// null or 0 is blank: it keeps its place in its list and every search skips
// it. Nothing here is owned.
struct InstalledAction
{
    Card* card = nullptr;
    Action* action = nullptr;
    int32_t originElementID = 0;

    bool isBlank() const { return !card && !action && originElementID == 0; }
    bool operator==(const InstalledAction&) const = default;
};

// Installed actions in installation order.
using InstalledActionList = std::vector<InstalledAction>;
