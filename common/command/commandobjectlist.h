#pragma once

#include <vector>

class CommandObject;

// Command objects an evaluation produced, as the environment hands them out.
// The list does not own them: the game does, by element id.
using CommandObjectList = std::vector<CommandObject*>;
