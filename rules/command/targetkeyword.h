#pragma once

#include <cstdint>

class EvaluationEnvironment;

// Whether the target card of the environment has the keyword; false without
// a target card.
bool targetHasKeyword(EvaluationEnvironment* environment, int32_t keywordID);
