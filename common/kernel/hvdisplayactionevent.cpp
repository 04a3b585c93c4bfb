/*
 * Holds the event's defaulted destructor, defined out of line.
 */
#include "common/kernel/hvdisplayactionevent.h"

HVDisplayActionEvent::~HVDisplayActionEvent() = default;
