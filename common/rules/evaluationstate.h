#pragma once

#include <cstdint>

// Where the command objects that an evaluation builds are filed: costs, or
// effects. Evaluating all collects effects and lets an if-then expression
// evaluate both of its branches.
enum EvaluationState : int32_t {
    kNoEvaluationState = 0,
    kEvaluatingCosts = 1,
    kEvaluatingEffects = 2,
    kEvaluatingAll = 3,
};
