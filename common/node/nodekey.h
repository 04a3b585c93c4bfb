#pragma once

#include <cstdint>

// The keys of a node's parameters that carry names. Every node class reads
// its own keys from this one numbering. Key 34, the phase of a phase push,
// is ActionNode::kPhaseKey: the action record's values have a kPhaseKey of
// their own.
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
    kCustomCommandsKey = 32,
    kTextMessageKey = 33,
    kButton1TextKey = 35,
    kButton2TextKey = 36,
    // One more dialog text of a custom choice, passed after the second button's.
    kButton3TextKey = 37,
};
