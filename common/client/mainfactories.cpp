/*
 * Does nothing when called, so calling it early or repeatedly changes nothing.
 */
#include "common/client/mainfactories.h"

void registerMainFactories() {}
