#pragma once

class CommandObject;
class EvaluationEnvironment;

// A keyword or property change of a card whose effect lasts some turns is
// registered with the game under its element id for that many turns: the
// origin card's effect duration, when above 0 and the current action lasts
// until that duration runs out.
void registerTimedEffect(CommandObject& command, EvaluationEnvironment& environment);
