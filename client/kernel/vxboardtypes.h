#pragma once

#include "common/all/valuedata.h"

// The integer kinds that the board's signals carry as the display actions
// gave them: property keys, phase ids, council-vote categories, lane
// directions (0 two-way, 1 one-way forward, 2 one-way back), hint types and
// deployment states (1 blocked, 2 negated).
using ePropertyKey = int;
using ePhaseID = int;
using eVotingCategory = int;
using eEdgeDirection = int;
using eHintType = int;
using eCardDeploymentStatus = int;
