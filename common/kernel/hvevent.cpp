/*
 * Defines the event's destructor, which leaves the payload's target untouched.
 */
#include "common/kernel/hvevent.h"

HVEvent::~HVEvent() = default;
