#pragma once

#include <vector>

class PlayElement;

// Play elements in held order. The list does not own them.
using PlayElementList = std::vector<PlayElement*>;
