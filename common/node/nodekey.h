#pragma once

#include <cstdint>

// The keys of a node's parameters that carry names. Every node class reads
// its own keys from this one numbering.
enum NodeKey : int32_t {
    kDiscardKey = 4,
    kNumActionsKey = 22,
    kTargetTextKey = 23,
    kRandomKey = 24,
    kGetTargetKey = 25,
    kAltPlayAreaKey = 26,
    kShowAllKey = 27,
    kValueDataListKey = 28,
    kCommandObjectKey = 29,
    kValidTargetsKey = 30,
    kValidateNumActionKey = 31,
    kTextMessageKey = 33,
    kPhaseKey = 34,
    kButton1TextKey = 35,
    kButton2TextKey = 36,
};
