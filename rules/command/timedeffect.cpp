/*
 * Reads a duration attribute from the origin card and hands it to the game as a turn count for the
 * command's element, after early returns have ruled out the cases without a timed effect.
 */
#include "rules/command/timedeffect.h"

#include "common/command/commandobject.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/property/action.h"

#include <cstdint>

namespace {

constexpr int32_t kEffectDurationKey = 20735;
// The action durations that end with the card's effect duration.
constexpr int32_t kTimedDurations[] = {22, 23};

} // namespace

void registerTimedEffect(CommandObject& command, EvaluationEnvironment& environment)
{
    Card* origin = environment.getOriginCard();
    const Action* action = environment.getCurrentAction();
    if (!origin || !action)
        return;
    const int32_t turns = origin->getAttributeValue(kEffectDurationKey, &environment);
    if (turns <= 0)
        return;
    const int32_t duration = action->getDuration();
    // An attribute of 3 with an action of duration 22 registers 3 turns; with duration 21 nothing
    // is registered.
    if (duration != kTimedDurations[0] && duration != kTimedDurations[1])
        return;
    environment.trace("Card has effect duration: %d", turns);
    command.getGame()->setEffectDuration(command.getElementID(), turns);
}
