#pragma once

#include <vector>

class PlayArea;

// Play areas of a match. The list does not own them.
using PlayAreaList = std::vector<PlayArea*>;
