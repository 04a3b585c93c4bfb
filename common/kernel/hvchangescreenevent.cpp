#include "common/kernel/hvchangescreenevent.h"

HVChangeScreenEvent::~HVChangeScreenEvent() = default;
