#pragma once

// Registers the persistent classes of the state machine (the machine and the
// base state) with the component factory. Called once at start-up, before
// anything is read.
void registerGenericStateFactories();
