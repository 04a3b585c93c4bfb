#pragma once

#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"

#include <string>
#include <vector>

// Each display action the client application queued, as its type and its
// arguments in the given form, separated by spaces. The queue is emptied.
template <typename ArgumentText>
std::vector<std::string> takeQueuedActionTexts(ArgumentText argumentText)
{
    std::vector<std::string> taken;
    ClientApplication* application = ClientApplication::instance();
    for (const DisplayAction* action : application->getDisplayActionQueue()) {
        std::string text = std::to_string(action->getType());
        for (size_t i = 0; i < action->getNumArgs(); ++i)
            text += " " + argumentText(action->getArg(i));
        taken.push_back(text);
    }
    application->clearDisplayActions();
    return taken;
}
