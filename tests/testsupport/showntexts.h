#pragma once

#include "common/client/displayaction.h"
#include "common/game/game.h"

#include <string>
#include <vector>

// The texts the game showed its players (display action 105) since the last
// call. Every display action the game queued is taken out of its queue.
inline std::vector<std::string> takeShownTexts(Game& game)
{
    std::vector<std::string> texts;
    for (DisplayAction* action : game.getDisplayActions()) {
        if (action->getType() == 105)
            texts.push_back(action->getArg(1).getValueAsString());
        delete action;
    }
    game.getDisplayActions().clear();
    return texts;
}
